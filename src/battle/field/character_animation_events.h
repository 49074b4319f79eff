#pragma once
// The two receivers a character model carries for the events of its clips. Nothing calls them
// but the clips, by name, with a string (as a rule a pooled effect's name), an integer (an anchor
// index or a placement kind) and a float (above 0: the effect ends with the character's skill).
// They only show; the one fighting value they touch is the dead character's soul points, which
// reach the receiving player when their flight lands on a soul stone.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/audio_source.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace tavoril {

class BattleCharacter;
class GunEffect;
class ManagedPrefab;

// Normal attacks, hits and death.
class AttackEvent final : public engine::Component, public engine::anim::AnimationEventReceiver {
 public:
  // The effects a death may show besides the character's own.
  static constexpr const char* kLastAllianceDeathEffect = "Common_Die_Force_02";
  static constexpr const char* kCoinDropEffect = "FX_DropCoin_001";
  static constexpr const char* kPawnDropEffect = "FX_DropPawn_001";
  // Seconds from a drop to the counter it feeds.
  static constexpr float kDropCountDelay = 1;

  engine::Handle<BattleCharacter> character;
  engine::Handle<engine::anim::AudioSource> audioSource;
  std::shared_ptr<engine::anim::AudioClip> NormalAttack;
  engine::Handle<engine::Object> AttackEffect;  // not used
  engine::Handle<GunEffect> gunEffect;

  void AttackGunEffect();
  void Attack01Event() {}
  void Attack02Event() {}
  void OnEffect() {}
  void OffEffect() {}
  // Stays where it started while the character moves.
  void PlayWorldEffect(const std::string& s, int32_t i, float f) { PlayAtAnchor(s, i, f, false); }
  // Moves with the model.
  void PlayLocalEffect(const std::string& s, int32_t i, float f) { PlayAtAnchor(s, i, f, true); }
  // Follows the target's hit point (0) or bottom (1).
  void TargettingEffect(const std::string& s, int32_t i, float f);
  void BulletEffect(const std::string& s, int32_t i) { FireBullet(s, i); }
  void SpecialBullet(const std::string& s, int32_t i) { FireBullet(s, i); }
  // One hit effect under four names; i: 0 hit point, 1 bottom, 2 and 3 the same turned like the
  // attacking model.
  void AttackDamage(const std::string& s, int32_t i) { PlaceHit(s, i); }
  void SpecialDamage(const std::string& s, int32_t i) { PlaceHit(s, i); }
  void SkillDamage(const std::string& s, int32_t i) { PlaceHit(s, i); }
  void SkillHit(const std::string& s, int32_t i) { PlaceHit(s, i); }
  void Sound(int32_t i);
  void AttackSound();
  // The death effect and the flight of the soul points to a stone; an empty s takes the side's
  // death effect name.
  void DeathEffect(const std::string& s, int32_t i);
  // The death effect, unless this death's clip showed it already, then the character leaves the
  // field.
  void Death(const std::string& s, int32_t i);

 protected:
  void Awake() override;
  // The model comes back with its character for another life.
  void OnEnable() override { deathShown_ = false; }

 private:
  // The character's effect anchor i, else none.
  engine::Object* Anchor(int32_t i) const;
  // A pooled effect told its character and whether it ends with the character's skill.
  ManagedPrefab* TakeCharacterEffect(const std::string& s, float f) const;
  // Without anchor i the effect shows at the character's hit point.
  void PlayAtAnchor(const std::string& s, int32_t i, float f, bool local);
  void FireBullet(const std::string& s, int32_t i);
  void PlaceHit(const std::string& s, int32_t i);
  void OwnDeath(BattleCharacter& dead, const std::string& s);
  void EnemyDeath(BattleCharacter& dead, const std::string& s, engine::Vec3 anchor);
  // The last enemy's coin (the effect of this death, or null) and pawn drops.
  ManagedPrefab* DropRoundReward(engine::Vec3 anchor);

  // A death clip may call both DeathEffect and Death: the effect, its drops and its soul points
  // go once a death.
  bool deathShown_ = false;
};

// Skill clips: their sound; the other calls exist so that the clips find a receiver.
class SkillEvent final : public engine::Component, public engine::anim::AnimationEventReceiver {
 public:
  enum class SKILL_ACTIVE_EFFECT_POS : int32_t { NONE = 0, ACTIVE_TRANSFORM = 1, ACTIVE_TARGET_CENTER = 2, ACTIVE_TARGET = 3 };

  engine::Handle<BattleCharacter> Character;
  engine::Handle<engine::anim::AudioSource> audioSource;
  std::shared_ptr<engine::anim::AudioClip> SkillAttack;
  bool SpellEffect = false;                                            // not read
  SKILL_ACTIVE_EFFECT_POS skillEffectPos = SKILL_ACTIVE_EFFECT_POS::NONE;  // not read

  void SkillSound(const std::string& s);

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace tavoril
