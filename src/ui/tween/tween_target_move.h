#pragma once
// Moves the object's anchored position from the local position of the object `To` to that of the
// object `From` (read when the tween is built).
#include "ui/tween/tween.h"

namespace tavoril {

class TweenTargetMove final : public FromToTween<AnchoredTween, engine::Handle<engine::Object>> {
 public:
  void SetTween() override;
  void ResetTo() override;
};

}  // namespace tavoril
