/*
 * Sends pooled skill effects back once their time is up or their character is gone, and fires the
 * particle systems of a gun. The laser has two ways back: a routine started on activation that
 * waits out the particle duration, and a check on each fixed step. The tornado has no timer here;
 * events of its animation, bound by name in Awake, drive it. Both judge their character through
 * one helper.
 */
#include "battle/field/effects/skill_effects.h"

#include "battle/field/battle_character.h"
#include "scene/scene_change_manager.h"

namespace tavoril {

namespace {
bool SceneLoading() { return SceneChangeManager::Instance()->IsLoading(); }
// Whether the handle was given a target, alive or gone since.
bool WasSet(const engine::Handle<BattleCharacter>& character) {
  // An expired weak pointer still has its control block, so owner_before tells it from an empty
  // one. Testing for expiry alone would treat a character that was never set like one that is
  // gone.
  const std::weak_ptr<BattleCharacter> none;
  return character.Weak().owner_before(none) || none.owner_before(character.Weak());
}
bool Ended(const engine::Handle<BattleCharacter>& character) {
  if (!WasSet(character)) return false;  // none set: nothing to end with
  const BattleCharacter* c = character.get();
  // A character whose object is gone has ended too, not only a dead or hidden one.
  return !c || !c->Live || !c->GetObject().ActiveInHierarchy();
}
}  // namespace

void SkillLaser::PreLoad() {
  if (GetObject().ChildCount() > 0)
    if (auto* ps = GetObject().Child(0)->GetComponent<engine::anim::ParticleSystem>()) PS = engine::HandleOf(ps);
  GetObject().SetActive(SceneLoading());
}

void SkillLaser::SetActive(float) {
  if (engine::anim::ParticleSystem* ps = PS.get()) StartRoutine(ReturnAfter(ps->main.duration));
}

engine::Routine SkillLaser::ReturnAfter(float seconds) {
  co_await engine::Seconds(seconds);
  ReturnObj();
}

float SkillLaser::GetEffectTime() {
  const engine::anim::ParticleSystem* ps = PS.get();
  return ps ? ps->Time() : 0;
}

void SkillLaser::FixedUpdate() {
  if (Ended(Character)) ReturnObj();
}

void SkillTornado::PreLoad() {
  if (!SceneLoading()) GetObject().SetActive(false);
}

void SkillTornado::Awake() {
  BindAnimationEvent("DestroyTornado", [this](const engine::anim::AnimationEvent&) { DestroyTornado(); });
  BindAnimationEvent("TornadoActive", [this](const engine::anim::AnimationEvent&) { TornadoActive(); });
}

void SkillTornado::TornadoActive() {
  if (Ended(Character)) ReturnObj();
}

void GunEffect::GunShot(engine::Handle<engine::Object> target) {
  engine::Object* aim = target.get();
  // The target is set before the emission below, so the new projectile already has it to trigger
  // on.
  if (engine::anim::ParticleSystem* projectile = ProjectilePs.get()) projectile->trigger.SetCollider(0, target);
  if (aim) {
    const engine::Vec3 to = aim->Position() - GetObject().Position();
    // A zero vector gives no direction to look along, so a gun standing exactly on its target
    // keeps its rotation.
    if (to.SqrMagnitude() > 0) GetObject().SetRotation(engine::Quat::LookRotation(to));
  }
  if (engine::anim::ParticleSystem* projectile = ProjectilePs.get()) projectile->Emit(1);
  if (engine::anim::ParticleSystem* shell = SleevesPs.get()) shell->Emit(1);
  if (engine::anim::ParticleSystem* flash = MuzzleFlashPs.get()) flash->Play();
}

}  // namespace tavoril
