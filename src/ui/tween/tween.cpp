#include "ui/tween/tween.h"

namespace tavoril {

void Tween::Awake() {
  if (auto* rt = GetObject().GetComponent<engine::ui::RectTransform>())
    rectTransform = rt->GetHandle<engine::ui::RectTransform>();
}

void Tween::OnEnable() {
  if (tw) return;
  if (ResetToValue) ResetTo();
  SetTween();
}

void Tween::KillTween() {
  if (tw) tw->Kill();
  tw.reset();
}

void TweenKind::Configure(const std::shared_ptr<engine::anim::Tween>& tween, bool loops) {
  // Interface animation keeps its pace whatever the battle speed.
  tween->SetDelay(delay).SetEase(animationCurve).SetAutoKill(AutoKill).SetIgnoreTimeScale(true);
  tw = tween;
  if (loops) tween->SetLoops(loop, type);
  if (auto* g = group.get(); g && g->sequence) g->sequence->Join(tween);
}

namespace {
// A tween the engine has discarded (completed with auto-kill) has nothing left to play: the
// caller's action runs at once.
bool RanBecauseSpent(const std::shared_ptr<engine::anim::Tween>& tween, const Tween::Action& action) {
  if (tween->IsActive()) return false;
  if (action) action();
  return true;
}
}  // namespace

void ReversibleTween::DeActive() {
  engine::Handle<engine::Object> self = GetObject().GetHandle();
  // A spent tween (completed and discarded) has nothing to play back: hide at once.
  if (!isDisableReverse || !tw || !tw->IsActive()) {
    GetObject().SetActive(false);
    return;
  }
  Reverse([self] {
    if (self) self->SetActive(false);
  });
}

void ReversibleTween::Reverse(Action action) {
  if (!tw || RanBecauseSpent(tw, action)) return;
  tw->PlayBackwards();
  if (action) tw->OnStepComplete(std::move(action));
}

void ReversibleTween::Forward(Action action) {
  if (!tw || RanBecauseSpent(tw, action)) return;
  tw->Restart(true);
  if (action) tw->OnStepComplete(std::move(action));
}

void AnchoredTween::Reverse(Action action) {
  if (!tw || !isDisableReverse || RanBecauseSpent(tw, action)) return;
  tw->PlayBackwards();
  tw->OnPause([action] {
    if (action) action();
  });
}

}  // namespace tavoril
