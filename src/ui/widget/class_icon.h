#pragma once
// A card class's symbol with its stars.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace tavoril {

class ClassIcon final : public engine::Component {
 public:
  // Shows the picture and only the star object of that count; the effect path is not drawn.
  void SetClassIcon(const std::string& imagePath, const std::string& effectPath, int starCount);
  void OnClick() {}

  engine::Handle<engine::ui::Image> IconImage;
  std::vector<engine::Handle<engine::Object>> starObj;
  engine::Handle<engine::Object> EffectPos;
};

}  // namespace tavoril
