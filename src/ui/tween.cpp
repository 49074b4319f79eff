/*
 * Runs the life of a UI tween: enabling builds it, Configure applies the shared settings, and the
 * reversible kinds play it back before hiding. The handle tw is the common state, and KillTween
 * must clear it before enabling can build a new tween.
 */
#include "ui/tween.h"

namespace tavoril {

void Tween::Awake() {
  if (auto* rt = GetObject().GetComponent<engine::ui::RectTransform>())
    rectTransform = rt->GetHandle<engine::ui::RectTransform>();
}

void Tween::OnEnable() {
  // An existing tween ends the call, so enabling again neither resets the values nor builds a
  // second one.
  if (tw) return;
  if (ResetToValue) ResetTo();
  SetTween();
}

void Tween::KillTween() {
  if (tw) tw->Kill();
  tw.reset();
}

void TweenKind::Configure(const std::shared_ptr<engine::anim::Tween>& tween, bool loops) {
  tween->SetDelay(delay).SetEase(animationCurve).SetAutoKill(AutoKill);
  tw = tween;
  if (loops) tween->SetLoops(loop, type);
  // A tween in a group also joins that group's sequence, if the sequence already exists.
  if (auto* g = group.get(); g && g->sequence) g->sequence->Join(tween);
}

void ReversibleTween::DeActive() {
  // The hiding happens later, in a tween callback, so it goes through a handle that may have
  // become empty.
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
  // With no tween the action is dropped, not run.
  if (!tw) return;
  tw->PlayBackwards();
  if (action) tw->OnStepComplete(std::move(action));
}

void ReversibleTween::Forward(Action action) {
  if (!tw) return;
  tw->Restart(true);
  if (action) tw->OnStepComplete(std::move(action));
}

void AnchoredTween::Reverse(Action action) {
  if (!tw || !isDisableReverse) return;
  tw->PlayBackwards();
  // Here the action hangs on the pause event rather than on a completed step, unlike the base
  // version.
  tw->OnPause([action] {
    if (action) action();
  });
}

}  // namespace tavoril
