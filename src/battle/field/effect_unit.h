#pragma once
// The general pooled particle effect: timed (back to its pool after its main duration) or
// endless (buff effects, returned by their owner), optionally following a point, choosing one of
// its distance variants, and stopping its emission when its character's skill state ends.
#include <cstdint>
#include <vector>

#include "app/pool/managed_prefab.h"
#include "engine/core/routine.h"
#include "engine/anim/particle_system.h"

namespace tavoril {

class EffectUnit : public ManagedPrefab {
 public:
  // One variant per this many units between a character and its target.
  static constexpr float kVariantSpacing = 2.3f;

  bool NonDuration = false;
  engine::Handle<engine::anim::ParticleSystem> PS;
  engine::RoutineHandle coroutine;
  engine::Handle<BattleCharacter> battleCharacter;
  engine::RoutineHandle LiveChacker;
  engine::Handle<engine::Object> Target;
  bool posUpdate = false;
  int32_t SoundID = 0;
  std::vector<engine::Handle<engine::Object>> EffectObjList;

  void PreLoad() override {}
  void SetActive(float t) override;
  void SetActiveChecker(BattleCharacter* bc, bool liveCheck) override { SetCharacter(bc, liveCheck); }
  void SetCharacter(BattleCharacter* character, bool liveCheck);
  // Leaves its parent and stays on `target` every frame.
  void SetPosUpdate(engine::Handle<engine::Object> target);
  void SetStopAllCoroutines() { StopAllRoutines(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Routine ReturnAfter(float seconds);
  engine::Routine WatchSkillState();
};

}  // namespace tavoril
