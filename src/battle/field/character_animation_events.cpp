// What the clip events show: effects at the model's anchors or on the target, bullets, hits and
// sounds. The death lives in character_death_effect.cpp.
#include "battle/field/character_animation_events.h"

#include <memory>
#include <utility>

#include "app/pool/object_pool_manager.h"
#include "app/sound/sound_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/effect_unit.h"
#include "battle/field/effects/bullet.h"
#include "battle/field/effects/skill_effects.h"

namespace tavoril {

namespace {

using engine::anim::AnimationEvent;

// A model without an audio source or an assigned clip stays silent.
void PlayClip(const engine::Handle<engine::anim::AudioSource>& source,
              const std::shared_ptr<engine::anim::AudioClip>& clip) {
  if (engine::anim::AudioSource* audio = source.get(); audio && clip) audio->PlayOneShot(clip);
}

// Where a hit or targeting effect goes on the target: its hit point or its bottom.
engine::Object* TargetPoint(const BattleCharacter& target, bool bottom) {
  // Null when the target has no such anchor, so callers check it or hand on an empty handle.
  return (bottom ? target.FX_Bottom : target.FX_Hit).get();
}

}  // namespace

void AttackEvent::Awake() {
  character = engine::HandleOf(GetObject().GetComponentInParent<BattleCharacter>());
  audioSource = engine::HandleOf(GetObject().GetComponent<engine::anim::AudioSource>());
  // The names must match the events written in the clips. Binding is grouped by signature, and
  // each group's lambda unpacks just the event parameters its methods take.
  auto bindNone = [this](const char* name, void (AttackEvent::*op)()) {
    BindAnimationEvent(name, [this, op](const AnimationEvent&) { (this->*op)(); });
  };
  bindNone("AttackGunEffect", &AttackEvent::AttackGunEffect);
  bindNone("Attack01Event", &AttackEvent::Attack01Event);
  bindNone("Attack02Event", &AttackEvent::Attack02Event);
  bindNone("OnEffect", &AttackEvent::OnEffect);
  bindNone("OffEffect", &AttackEvent::OffEffect);
  bindNone("AttackSound", &AttackEvent::AttackSound);
  using Placed = void (AttackEvent::*)(const std::string&, int32_t, float);
  for (auto [name, op] : {std::pair<const char*, Placed>{"PlayWorldEffect", &AttackEvent::PlayWorldEffect},
                          {"PlayLocalEffect", &AttackEvent::PlayLocalEffect},
                          {"TargettingEffect", &AttackEvent::TargettingEffect}})
    BindAnimationEvent(name, [this, op](const AnimationEvent& e) {
      (this->*op)(e.stringParameter, e.intParameter, e.floatParameter);
    });
  using Named = void (AttackEvent::*)(const std::string&, int32_t);
  for (auto [name, op] : {std::pair<const char*, Named>{"BulletEffect", &AttackEvent::BulletEffect},
                          {"SpecialBullet", &AttackEvent::SpecialBullet},
                          {"AttackDamage", &AttackEvent::AttackDamage},
                          {"SpecialDamage", &AttackEvent::SpecialDamage},
                          {"SkillDamage", &AttackEvent::SkillDamage},
                          {"SkillHit", &AttackEvent::SkillHit},
                          {"DeathEffect", &AttackEvent::DeathEffect},
                          {"Death", &AttackEvent::Death}})
    BindAnimationEvent(name, [this, op](const AnimationEvent& e) { (this->*op)(e.stringParameter, e.intParameter); });
  BindAnimationEvent("Sound", [this](const AnimationEvent& e) { Sound(e.intParameter); });
}

engine::Object* AttackEvent::Anchor(int32_t i) const {
  const BattleCharacter* c = character.get();
  // With three anchors, 0 to 2 are valid, while -1 and 3 give none. A missing character gives none
  // as well, which FireBullet and PlayAtAnchor must expect.
  if (!c || i < 0 || static_cast<size_t>(i) >= c->EffectDummyTransform.size()) return nullptr;
  return c->EffectDummyTransform[static_cast<size_t>(i)].get();
}

ManagedPrefab* AttackEvent::TakeCharacterEffect(const std::string& s, float f) const {
  ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(s, 0);
  // The effect learns its character here, at the moment it is taken; a float of 0 does not tie it
  // to the skill, 0.5 or 1 does.
  if (effect) effect->SetActiveChecker(character.get(), f > 0);
  return effect;
}

void AttackEvent::AttackGunEffect() {
  const BattleCharacter* c = character.get();
  GunEffect* gun = gunEffect.get();
  const BattleCharacter* target = c ? c->Target.get() : nullptr;
  // The shot needs both a gun and a living handle to the target; without either nothing happens.
  if (gun && target) gun->GunShot(engine::HandleOf(&target->GetObject()));
}

void AttackEvent::PlayAtAnchor(const std::string& s, int32_t i, float f, bool local) {
  BattleCharacter* c = character.get();
  // Without a character nothing is taken from the pool, so there is nothing to give back.
  ManagedPrefab* effect = c ? TakeCharacterEffect(s, f) : nullptr;
  if (!effect) return;
  engine::Object& object = effect->GetObject();
  engine::Object* anchor = Anchor(i);
  if (!anchor) {
    // Only the position is set in this case; parent, rotation and scale stay as the pool handed
    // them out.
    if (const engine::Object* hit = c->FX_Hit.get()) object.SetPosition(hit->Position());
  } else if (local) {
    // Attached first, because the local position and rotation set next are relative to the anchor:
    // zero and identity put the effect exactly on it.
    object.SetParent(anchor);
    object.GetTransform().localPosition = {};
    object.GetTransform().localRotation = engine::Quat::Identity();
    object.GetTransform().localScale = object.LossyScale();
  } else {
    // Detached first, so that the effect does not follow a parent and its scale of one is not
    // multiplied by a parent's.
    object.SetParent(nullptr);
    object.SetPosition(anchor->Position());
    // The facing comes from the character, not from the anchor, whose own rotation may follow the
    // animation.
    object.SetRotation(c->GetObject().Rotation());
    object.GetTransform().localScale = engine::Vec3::One();
  }
}

void AttackEvent::TargettingEffect(const std::string& s, int32_t i, float f) {
  BattleCharacter* c = character.get();
  ManagedPrefab* effect = c ? TakeCharacterEffect(s, f) : nullptr;
  if (!effect) return;
  const BattleCharacter* target = c->Target.get();
  if (!target) {
    // The effect was taken before the target was checked, so it has to go back to the pool here or
    // it would stay out.
    effect->ReturnObj();
    return;
  }
  // Any other index, or an effect without an EffectUnit, follows nothing and only gets its scale
  // reset.
  if (i == 0 || i == 1)
    if (auto* unit = effect->GetObject().GetComponent<EffectUnit>())
      unit->SetPosUpdate(engine::HandleOf(TargetPoint(*target, i == 1)));
  effect->GetObject().GetTransform().localScale = engine::Vec3::One();
}

void AttackEvent::FireBullet(const std::string& s, int32_t i) {
  BattleCharacter* c = character.get();
  engine::Object* muzzle = Anchor(i);
  // Checked before the pool is asked, so this exit leaves no effect behind.
  if (!c || !muzzle) return;
  ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(s, 0);
  if (!effect) return;
  effect->GetObject().SetPosition(muzzle->Position());
  auto* bullet = effect->GetObject().GetComponent<Bullet>();
  if (!bullet) {
    // No shot, and nothing else would give the effect back.
    effect->ReturnObj();
    return;
  }
  // Speed and target are handed over before the bullet is fired; 0 means it starts at the muzzle
  // with no time already flown.
  bullet->SetShot(bullet->Speed, c->Target);
  bullet->SetFire(0);
}

void AttackEvent::PlaceHit(const std::string& s, int32_t i) {
  const BattleCharacter* c = character.get();
  ManagedPrefab* effect = c ? ObjectPoolManager::Instance()->GetEffectObj(s, 0) : nullptr;
  if (!effect) return;
  const BattleCharacter* target = c->Target.get();
  if (!target) {
    effect->ReturnObj();
    return;
  }
  engine::Object& object = effect->GetObject();
  // For example 3 puts the effect at the target's bottom and turns it, 0 puts it at the hit point
  // unturned, and 5 leaves its place and rotation alone.
  if (i >= 0 && i <= 3) {
    if (const engine::Object* point = TargetPoint(*target, i == 1 || i == 3)) object.SetPosition(point->Position());
    // GetObject() is the model that carries this receiver, so the effect faces as the attacker
    // does, not the target.
    if (i >= 2) object.SetRotation(GetObject().Rotation());
  }
  object.GetTransform().localScale = engine::Vec3::One();
}

void AttackEvent::Sound(int32_t i) { SoundManager::Instance()->PlaySound(i); }

void AttackEvent::AttackSound() { PlayClip(audioSource, NormalAttack); }

void AttackEvent::Death(const std::string& s, int32_t i) {
  DeathEffect(s, i);
  // Deactivation comes last, after the effect had its chance to read the character. When the
  // object is enabled again, OnEnable clears deathShown_ for the next death.
  if (BattleCharacter* c = character.get()) c->GetObject().SetActive(false);
}

void SkillEvent::Awake() {
  audioSource = engine::HandleOf(GetObject().GetComponent<engine::anim::AudioSource>());
  BindAnimationEvent("SkillSound", [this](const AnimationEvent& e) { SkillSound(e.stringParameter); });
  // Kept for the clips that call them; SkillEffectCheck's table look-up showed nothing either.
  for (const char* name : {"SkillEffectCheck", "MiriumSkill", "SionSkill", "NoaSkill", "HaruSkill", "SkillEffect",
                           "TargetEffect", "OurTeamEffect", "EnemyTeamEffect"})
    BindAnimationEvent(name, [](const AnimationEvent&) {});
}

void SkillEvent::Start() {
  const engine::Object* parent = GetObject().Parent();
  // Looks at the direct parent alone, so the model must sit right under its character; with no
  // parent, or none of that type on it, the handle is empty.
  Character = engine::HandleOf(parent ? parent->GetComponent<BattleCharacter>() : nullptr);
}

// The event's string is ignored; the sound is the clip assigned to this component.
void SkillEvent::SkillSound(const std::string&) { PlayClip(audioSource, SkillAttack); }

}  // namespace tavoril
