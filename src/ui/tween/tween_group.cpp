#include "ui/tween/tween_group.h"

namespace tavoril {

void TweenGroup::Awake() {
  sequence = engine::anim::NewSequence();
  sequence->SetAutoKill(false).SetIgnoreTimeScale(true);
}

void TweenGroup::OnEnable() {
  if (!sequence) return;
  sequence->Restart(true);
  sequence->OnPause(nullptr);
}

void TweenGroup::OnDestroy() {
  if (sequence) sequence->Kill();
}

void TweenGroup::Play() {
  if (sequence) sequence->Play();
}

void TweenGroup::Reverse(std::function<void()>) {
  if (!sequence) return;
  engine::Handle<engine::Object> self = GetObject().GetHandle();
  sequence->OnPause([self] {
    if (self) self->SetActive(false);
  });
  sequence->PlayBackwards();
}

}  // namespace tavoril
