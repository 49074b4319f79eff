/*
 * Plays an emoticon's clip through animator triggers and reports its end through FinishPlay. Begin
 * clears the flag, fires the trigger and starts the sound; the clip's OnPlayEnd event, bound in
 * Awake, leads to the flag being set after kFinishDelay.
 */
#include "battle/screen/emoticon_ani.h"

#include "app/coroutine_ex.h"
#include "app/sound/sound_manager.h"

namespace tavoril {

void EmoticonAni::Awake() {
  BindAnimationEvent("OnPlayEnd", [this](const engine::anim::AnimationEvent&) { OnPlayEnd(); });
}

void EmoticonAni::Begin(const char* trigger) {
  FinishPlay = false;
  if (auto* a = animator.get()) a->SetTrigger(trigger);
  if (SoundID > 0) SoundManager::Instance()->PlaySound(SoundID);
}

void EmoticonAni::SetInGamePlay() { Begin("InGamePlay"); }
void EmoticonAni::SetPlay() { Begin("PlayAni"); }

void EmoticonAni::SetStop() {
  if (auto* a = animator.get()) a->SetTrigger("Stop");
}

void EmoticonAni::Refresh() {
  auto* a = animator.get();
  if (!a) return;
  a->SetBool("IsHave", info && info->IsHaved);
  // Triggers still pending from an earlier call are cleared first, so that Stop alone is left to
  // act.
  for (const char* trigger : {"Stop", "PlayAni", "InGamePlay"}) a->ResetTrigger(trigger);
  a->SetTrigger("Stop");
}

// The delay runs on the application's host, so it reaches the emoticon only while it still exists.
void EmoticonAni::OnPlayEnd() {
  CoroutineEx::StartWaitThenCallback(kFinishDelay, [self = GetHandle<EmoticonAni>()] {
    if (auto* e = self.get()) e->FinishPlay = true;
  });
}

}  // namespace tavoril
