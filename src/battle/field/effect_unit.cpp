/*
 * Runs a pooled particle effect from its activation to its return. Activation either leaves an
 * endless effect playing or starts a timer that hands a timed one back, while a second routine can
 * watch the character's skill state. Following a point is separate: a flag and a handle that the
 * frame update reads and the timed return clears.
 */
#include "battle/field/effect_unit.h"

#include "app/sound/sound_manager.h"
#include "battle/field/battle_character.h"

namespace tavoril {

void EffectUnit::Awake() {
  if (!PS)
    if (auto* ps = GetObject().GetComponentInChildren<engine::anim::ParticleSystem>(true)) PS = engine::HandleOf(ps);
}

void EffectUnit::SetActive(float) {
  if (engine::anim::ParticleSystem* ps = PS.get()) {
    if (NonDuration) {
      if (GetObject().ActiveSelf())
        ps->Play();
      else
        GetObject().SetActive(true);
    } else {
      // A new activation restarts the countdown; an older timer left running would return the
      // effect too early.
      StopRoutine(coroutine);
      coroutine = StartRoutine(ReturnAfter(ps->main.duration));
    }
  }
  if (SoundID != 0) SoundManager::Instance()->PlaySound(SoundID);
}

engine::Routine EffectUnit::ReturnAfter(float seconds) {
  co_await engine::Seconds(seconds);
  // This also ends the skill watcher, which would otherwise run on into the object's next use.
  StopAllRoutines();
  ReturnObj();
  posUpdate = false;
  Target.reset();
}

void EffectUnit::SetCharacter(BattleCharacter* character, bool liveCheck) {
  if (!character) return;
  battleCharacter = engine::HandleOf(character);
  if (!EffectObjList.empty()) {
    if (const BattleCharacter* target = character->Target.get()) {
      const float d = engine::Vec3::Distance(character->GetObject().Position(), target->GetObject().Position());
      // At 5 units, 5 / 2.3 is 2.17, so index 2 is shown and the others are hidden. Beyond the
      // last variant nothing is switched.
      const size_t chosen = static_cast<size_t>(d / kVariantSpacing);
      if (chosen < EffectObjList.size())
        for (size_t i = 0; i < EffectObjList.size(); ++i)
          if (engine::Object* variant = EffectObjList[i].get()) variant->SetActive(i == chosen);
    }
  }
  if (liveCheck) {
    StopRoutine(LiveChacker);
    LiveChacker = StartRoutine(WatchSkillState());
  }
}

engine::Routine EffectUnit::WatchSkillState() {
  while (true) {
    const BattleCharacter* character = battleCharacter.get();
    if (!character) co_return;
    if (!character->IsSkillEffectOnState()) {
      if (engine::anim::ParticleSystem* ps = PS.get()) ps->Stop(true, engine::anim::StopBehavior::StopEmitting);
      co_return;
    }
    co_await engine::FixedStep();
  }
}

void EffectUnit::SetPosUpdate(engine::Handle<engine::Object> target) {
  Target = std::move(target);
  posUpdate = true;
  GetObject().SetParent(nullptr);
}

void EffectUnit::Update() {
  if (!posUpdate) return;
  // Once the followed object is gone, the effect stays at its last position.
  if (const engine::Object* target = Target.get()) GetObject().SetPosition(target->Position());
}

}  // namespace tavoril
