#include "ui/tween/tween_rotation.h"

namespace tavoril {

void TweenRotation::SetTween() {
  // Always from To, whatever the rotation was.
  Configure(engine::anim::DoLocalRotate(&GetObject(), To, From, duration), loop > 0 || loop == -1);
  GetObject().GetTransform().localRotation = engine::Quat::Euler(To);
}

void TweenRotation::ResetTo() { GetObject().GetTransform().localRotation = engine::Quat::Euler(To); }

}  // namespace tavoril
