#pragma once
// The kinds of effect records that a character model carries; the records' own fields come with
// the animation events.
#include <cstdint>

namespace tavoril {

struct CharacterEffect {
  enum class CH_EFFECT_TYPE : int32_t {
    NomalAttack = 0,
    SkillHit = 1,
    SkillEffect = 2,
    SkillDamageHit = 3,
    DamageHit = 4,
    Aura = 5,
    Bullet = 6,
    Summons = 7,
    Death = 8,
    Death_Enemy = 9,
    SpecialBullet = 10,
    SpecialAttack = 11,
    None = 12,
  };
};

struct CharacterEffectData {
  enum class EFFECT_ACTIVE_TYPE : int32_t {
    None = 0,
    Bullet_1 = 1,
    Bullet_2 = 2,
    SpecialBullet = 3,
    SkillBullet = 4,
    AttackDamageHit_1 = 5,
    AttackDamageHit_2 = 6,
    SpecialDamageHit = 7,
    SkillDamageHit = 8,
    SkillHit = 9,
    Death = 10,
    TargettingEffect = 11,
    Sound = 12,
  };
  enum class DAMAGE_EFFECT_POS : int32_t {
    FX_Hit = 0,
    FX_Bottom = 1,
    FX_HIT_LOOKAT_ATTACKER_FOWARD = 2,
    FX_Bottom_LOOKAT_ATTACKER_FOWARD = 3,
  };
};

}  // namespace tavoril
