#pragma once
// The patch download screen: a bar and a percentage that follow the patch manager's progress.
#include <functional>
#include <optional>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace tavoril {

class DownloadUI final : public engine::Component {
 public:
  // The patch manager's total progress (0..1) while it has a progress record; it installs this.
  static inline std::function<std::optional<float>()> progressSource;

  void ShowProgress(float totalProgress);

  engine::Handle<engine::ui::Image> ProgressBar;
  engine::Handle<engine::ui::Text> ProgressText;
  engine::Handle<engine::ui::Image> BG;

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace tavoril
