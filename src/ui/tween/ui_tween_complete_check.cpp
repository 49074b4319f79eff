#include "ui/tween/ui_tween_complete_check.h"

#include "ui/tween/tween_image_color.h"
#include "ui/tween/tween_position.h"
#include "ui/tween/tween_scale.h"

namespace tavoril {

namespace {
template <typename T>
bool AnyPlaying(const engine::Object& root) {
  for (T* t : root.GetComponentsInChildren<T>(false))
    if (t->tw && t->tw->IsPlaying()) return true;
  return false;
}
}  // namespace

bool UITweenCompleteCheck::CheckTweenComplete() {
  if (CurrentWaitDelayTime) return false;
  if (auto* root = CheckObject.get()) {
    if (AnyPlaying<TweenPosition>(*root) || AnyPlaying<TweenImageColor>(*root) ||
        AnyPlaying<TweenScale>(*root)) {
      CurrentWaitDelayTime = false;
      return false;
    }
  }
  CurrentWaitDelayTime = true;
  return true;
}

}  // namespace tavoril
