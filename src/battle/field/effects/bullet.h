#pragma once
// The bullet a character fires: it flies at its target, re-aiming every frame, and shows a hit
// where it touches the target's own collider. A shot replayed late catches up first, and one
// that would already have arrived hits at once.
#include <cstdint>
#include <memory>

#include "app/pool/managed_prefab.h"
#include "battle/field/bullet_shot.h"
#include "engine/assets/pack.h"
#include "engine/core/math.h"
#include "engine/physics/physics.h"

namespace tavoril {

class Bullet final : public ManagedPrefab, public IBulletShot, public engine::physics::TriggerListener {
 public:
  enum class TargetPos : int32_t { Center = 0, Bottom = 1 };
  enum class HitPos : int32_t { Collider = 0, Center = 1, Bottom = 2 };
  // The physics layer of character colliders.
  static constexpr int kCharacterLayer = 11;

  float Speed = 30;
  int32_t AttackDamage = 10;  // not read
  engine::Handle<BattleCharacter> Target;
  std::shared_ptr<engine::assets::Asset> Hit, Flash;  // effect templates, pooled by name
  TargetPos targetPos = TargetPos::Center;
  HitPos hitPos = HitPos::Collider;
  int32_t SoundID = 0;

  void PreLoad() override;
  void TestLoad();
  void SetShot(float speed, engine::Handle<BattleCharacter> target) override;
  void SetFire(float late) override;
  void OnTriggerEnter(engine::physics::Collider& other) override;

 protected:
  void Update() override;

 private:
  // The target while it is still the user the shot was aimed at: null once its character went
  // back to its pool, even if the pool has handed it out again.
  BattleCharacter* ShotTarget() const;
  engine::Vec3 AimPoint() const;
  void ShowHit(engine::Vec3 at, engine::Vec3 flight);
  void AddPools(bool preload);

  uint32_t targetGeneration_ = 0;
};

// Places a pooled effect of the template; null without a template or an instance.
ManagedPrefab* PlacePooledEffect(const std::shared_ptr<engine::assets::Asset>& prefab, engine::Vec3 position,
                                 engine::Quat rotation);

}  // namespace tavoril
