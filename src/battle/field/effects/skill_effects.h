#pragma once
// The skill effects that end with their character (the laser, the tornado) and the gun burst of
// a model.
#include "app/pool/managed_prefab.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/routine.h"

namespace tavoril {

class SkillLaser final : public ManagedPrefab {
 public:
  engine::Handle<BattleCharacter> Character;  // set on the template
  engine::Handle<engine::anim::ParticleSystem> PS;

  // Takes its first child's particle system; active exactly while a scene load is under way.
  void PreLoad() override;
  // Goes back to its pool after its particle system's main duration.
  void SetActive(float t) override;
  float GetEffectTime() override;

 protected:
  void FixedUpdate() override;

 private:
  engine::Routine ReturnAfter(float seconds);
};

class SkillTornado final : public ManagedPrefab, public engine::anim::AnimationEventReceiver {
 public:
  engine::Handle<BattleCharacter> Character;  // set on the template

  void PreLoad() override;
  // Both are called by the tornado's own animation.
  void DestroyTornado() { ReturnObj(); }
  void TornadoActive();

 protected:
  void Awake() override;
};

class GunEffect final : public engine::Component {
 public:
  engine::Handle<engine::anim::ParticleSystem> ProjectilePs, MuzzleFlashPs, SleevesPs;

  void GunShot(engine::Handle<engine::Object> target);
  void HitEffect(engine::Vec3) {}
};

}  // namespace tavoril
