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
  // The application patch manager's total progress (0..1); none before it exists.
  static std::optional<float> PatchManagerProgress();
  // Where the screen reads its progress from.
  static inline std::function<std::optional<float>()> progressSource = &PatchManagerProgress;

  void ShowProgress(float totalProgress);

  engine::Handle<engine::ui::Image> ProgressBar;
  engine::Handle<engine::ui::Text> ProgressText;
  engine::Handle<engine::ui::Image> BG;

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace tavoril
