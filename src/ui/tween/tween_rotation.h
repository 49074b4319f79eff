#pragma once
// Turns the object from the Euler angles `To` to `From`, through the whole difference (beyond
// 360 degrees too).
#include "ui/tween/tween.h"

namespace tavoril {

class TweenRotation final : public FromToTween<ReversibleTween, engine::Vec3> {
 public:
  void SetTween() override;
  void ResetTo() override;
};

}  // namespace tavoril
