#pragma once
// One reward card of the trophy road: what it gives and at which milestone, and whether it is
// locked, receivable or collected.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace tavoril {

class ClassProgressCard final : public engine::Component {
 public:
  static constexpr const char* kTemplate = "ClassProgressCard";

  int32_t ID = 0;
  int32_t Trophy = 0;
  engine::Handle<engine::ui::Image> CardBG;
  engine::Handle<engine::ui::Image> CardImage;
  engine::Handle<engine::ui::Text> CardCount;
  engine::Handle<engine::Object> ReceiveObj;
  engine::Handle<engine::Object> ReceiveComplete;
  engine::Handle<engine::Object> Lock;

  void SetCard(int32_t id, int32_t ItemID, int32_t ItemCount, int32_t trophy);
  // Collected when its id is in the list, receivable once the trophies pass its milestone.
  void SetState(const std::vector<int32_t>& received, int32_t trophies);
  // Sends the collection only while receivable and no other collection awaits its reply.
  void OnClick();
};

}  // namespace tavoril
