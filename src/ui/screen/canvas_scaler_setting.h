#pragma once
// On a canvas: matches the canvas to the screen's width on tall screens and to its height on
// squat ones, re-applied whenever the safe area changes.
#include <functional>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event.h"
#include "engine/ui/screen.h"

namespace tavoril {

class CanvasScalerSetting final : public engine::Component {
 public:
  using SetResolution = engine::ui::Event<>;

  // 0 (match the width) when the area is taller than 1.6 times its width, else 1 (the height).
  static float MatchFor(const engine::ui::Rect& safeArea);

  void SetScale();
  void AddResolutionCheck(std::function<void()> action) { resolution.AddListener(std::move(action)); }

  engine::Handle<engine::ui::CanvasScaler> scaler;
  SetResolution resolution;
  engine::ui::Rect safeRect;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace tavoril
