#include "ui/tween/tween_scale.h"

namespace tavoril {

void TweenScale::SetTween() {
  Configure(engine::anim::DoScale(&GetObject(), From, duration), loop > 0 || loop == -1);
}

void TweenScale::ResetTo() { GetObject().GetTransform().localScale = To; }

}  // namespace tavoril
