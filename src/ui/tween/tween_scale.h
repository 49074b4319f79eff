#pragma once
// Scales the object from `To` to `From`.
#include "ui/tween/tween.h"

namespace tavoril {

class TweenScale final : public FromToTween<ReversibleTween, engine::Vec3> {
 public:
  void SetTween() override;
  void ResetTo() override;
};

}  // namespace tavoril
