/*
 * Flies a pooled shot from its launch to its hit or its loss. The target and speed must be set
 * before firing, because firing already uses both to catch up on lateness. After that the frame
 * update moves the bullet, and the trigger callback ends it on contact. Each of these steps asks
 * again whether the target is still the same user, and each ending clears the target before the
 * bullet returns to its pool.
 */
#include "battle/field/effects/bullet.h"

#include "app/pool/object_pool_manager.h"
#include "app/sound/sound_manager.h"
#include "battle/field/battle_character.h"
#include "engine/core/world.h"

namespace tavoril {

namespace {
// The aim falls back to the character itself, so that a model without the anchor is still
// reached; a hit placed at a missing anchor is not shown.
engine::Vec3 AimAt(const engine::Handle<engine::Object>& anchor, const BattleCharacter& c) {
  const engine::Object* o = anchor.get();
  return o ? o->Position() : c.GetObject().Position();
}
// Seen from a character that is gone, dead or hidden, a shot has nothing left to hit.
bool Lost(const BattleCharacter* c) { return !c || !c->Live || !c->GetObject().ActiveInHierarchy(); }
}  // namespace

ManagedPrefab* PlacePooledEffect(const std::shared_ptr<engine::assets::Asset>& prefab, engine::Vec3 position,
                                 engine::Quat rotation) {
  if (!prefab) return nullptr;
  ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(ObjectPoolManager::TemplateName(*prefab), 0);
  if (!effect) return nullptr;
  effect->GetObject().SetPosition(position);
  effect->GetObject().SetRotation(rotation);
  return effect;
}

void Bullet::AddPools(bool preload) {
  for (auto* prefab : {&Hit, &Flash})
    if (*prefab) ObjectPoolManager::Instance()->AddEffectPool(*prefab, preload);
}

void Bullet::PreLoad() { AddPools(true); }
void Bullet::TestLoad() { AddPools(false); }

void Bullet::SetShot(float speed, engine::Handle<BattleCharacter> target) {
  Speed = speed;
  Target = std::move(target);
  // Remembers which use of the pooled character was aimed at; a later reuse changes the match and
  // the shot counts as having no target.
  if (BattleCharacter* c = Target.get()) targetGeneration_ = c->PoolGeneration;
}

BattleCharacter* Bullet::ShotTarget() const {
  BattleCharacter* c = Target.get();
  return c && c->PoolGeneration == targetGeneration_ ? c : nullptr;
}

engine::Vec3 Bullet::AimPoint() const {
  BattleCharacter* target = ShotTarget();
  // Without a target the bullet's own position is the aim, which gives a zero direction and no
  // movement.
  if (!target) return GetObject().Position();
  return AimAt(targetPos == TargetPos::Bottom ? target->FX_Bottom : target->Center, *target);
}

void Bullet::ShowHit(engine::Vec3 at, engine::Vec3 flight) {
  // The hit faces back along the flight: its up axis points where the bullet came from.
  PlacePooledEffect(Hit, at, engine::Quat::FromToRotation(engine::Vec3::Up(), flight * -1.0f));
}

void Bullet::SetFire(float late) {
  engine::Object& self = GetObject();
  BattleCharacter* target = ShotTarget();
  // A late shot covers the missed distance at once. At speed 30 and 0.2 seconds late it travels 6
  // units: a contact 5 units away is hit immediately, while with one 8 units away the bullet
  // starts 6 units along. Such a shot shows no muzzle flash.
  if (late > 0 && target) {
    const engine::Vec3 from = self.Position();
    const engine::Vec3 aim = AimPoint();
    const engine::Vec3 dir = (aim - from).Normalized();
    if (dir.SqrMagnitude() > 0) self.SetRotation(engine::Quat::LookRotation(dir));
    const engine::Vec3 travel = dir * (Speed * late);
    const float reach = engine::Vec3::Distance(from, AimAt(target->Center, *target));
    // The aim point stands in for the contact when the ray meets no collider of the target. Other
    // characters on the same layer are passed over.
    engine::Vec3 contact = aim;
    for (auto& hit : engine::physics::RaycastAll(from, dir, reach, engine::physics::LayerMask(kCharacterLayer)))
      if (hit.collider && hit.collider->GetObject().GetComponentInParent<BattleCharacter>() == target) {
        contact = hit.point;
        break;
      }
    if (travel.Magnitude() >= engine::Vec3::Distance(from, contact)) {
      ShowHit(contact, dir);
      // With the target cleared, a trigger that still arrives finds nothing to hit and cannot show
      // a second effect.
      Target.reset();
      if (SoundID != 0) SoundManager::Instance()->PlaySound(SoundID);
      ReturnObj();
      return;
    }
    self.SetPosition(from + travel);
  } else if (late <= 0 && Flash) {
    if (ManagedPrefab* flash = PlacePooledEffect(Flash, self.Position(), engine::Quat::Identity()))
      flash->GetObject().SetRotation(engine::Quat::LookRotation(self.Rotation() * engine::Vec3::Forward()));
  }
  if (SoundID != 0) SoundManager::Instance()->PlaySound(SoundID);
}

void Bullet::Update() {
  if (Lost(ShotTarget())) {
    Target.reset();
    ReturnObj();
    return;
  }
  // A bullet with zero speed stays where it is, yet the check above still returns it when its
  // target is lost.
  if (Speed == 0) return;
  engine::Object& self = GetObject();
  const engine::Vec3 aim = AimPoint();
  const engine::Vec3 to = aim - self.Position();
  if (to.SqrMagnitude() > 0) self.SetRotation(engine::Quat::LookRotation(to));
  // The step is capped at the aim point, so a long frame cannot carry the bullet past it.
  self.SetPosition(engine::Vec3::MoveTowards(self.Position(), aim, Speed * engine::Time().deltaTime));
}

void Bullet::OnTriggerEnter(engine::physics::Collider& other) {
  BattleCharacter* target = ShotTarget();
  // Colliders of other characters are ignored, so the bullet passes through them.
  if (!target || other.GetObject().GetComponentInParent<BattleCharacter>() != target) return;
  engine::Object& self = GetObject();
  const engine::Vec3 flight = self.Rotation() * engine::Vec3::Forward();
  // The collider setting uses the bullet's own position at the moment of contact. A missing anchor
  // drops only the hit effect; the bullet still returns to its pool.
  engine::Object* anchor = hitPos == HitPos::Bottom   ? target->FX_Bottom.get()
                           : hitPos == HitPos::Center ? target->Center.get()
                                                      : &self;
  if (anchor) ShowHit(anchor->Position(), flight);
  Target.reset();
  ReturnObj();
}

}  // namespace tavoril
