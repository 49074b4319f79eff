#pragma once
// The effect records that a character model carries, from which the character builds its maps of
// pooled effect names. The battle reads only a few fields; the rest is authoring data.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/pack.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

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
  enum class EFFECT_ACTIVE_TYPE : int32_t {
    None = 0,
    Bullet = 1,
    SpecialBullet = 2,
    SkillBullet = 3,
    AttackDamageHit = 4,
    SkillDamageHit = 5,
    SkillHit = 6,
  };

  CH_EFFECT_TYPE effectType = CH_EFFECT_TYPE::None;
  EFFECT_ACTIVE_TYPE effectActiveType = EFFECT_ACTIVE_TYPE::None;
  std::shared_ptr<engine::assets::Asset> obj;  // the effect's template; its name is the pool's
  engine::Handle<engine::Object> dummyTransform;
  float frame = 0;
  std::string parentObjName, objName, prefabPath, prefabFullPath, prefabHitEffectFullPath, prefabHitEffectPath;
  bool Local = false;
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

  EFFECT_ACTIVE_TYPE effectActiveType = EFFECT_ACTIVE_TYPE::None;
  DAMAGE_EFFECT_POS damageEffectPos = DAMAGE_EFFECT_POS::FX_Hit;
  engine::Handle<engine::Object> obj;
  engine::Handle<engine::Object> dummyTransform;
  float frame = 0;
  std::string parentObjName;  // the pooled effect name of this type
  std::string objName;
  std::string prefabPath;  // preloaded
  std::string prefabFullPath;
  std::string dummyPath;  // the muzzle point under the model
  bool Local = false;
  bool parentLive = false;
  int32_t SoundID = 0;
};

// The effects of one clip.
struct CharacterAnimationEffect {
  enum class ANIMATON_TYPE : int32_t { IDLE = 0, FOLLOW = 1, ATTACK_1 = 2, ATTACK_2 = 3, SKILL = 4, JUMP = 5, DIE = 6, WIN = 7 };
  std::string animationClipName;
  ANIMATON_TYPE effectType = ANIMATON_TYPE::IDLE;
  std::vector<CharacterEffectData> EffectList;
};

struct AniClipEventData {
  engine::Handle<engine::Object> obj;
  std::string dummy;
};

}  // namespace tavoril
