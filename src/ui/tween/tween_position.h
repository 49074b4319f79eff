#pragma once
// Moves the object's anchored position from `To` to `From` (x and y).
#include "ui/tween/tween.h"

namespace tavoril {

class TweenPosition final : public FromToTween<AnchoredTween, engine::Vec3> {
 public:
  void SetTween() override;
  void ResetTo() override;
};

}  // namespace tavoril
