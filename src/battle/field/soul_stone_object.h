#pragma once
// A soul stone at one end of the field, with the platform character standing on it, as the battle
// flow drives it: charge gems, the stone's skill and the character's reactions. The stone
// component implements it and registers itself with the battle's manager.
#include <cstdint>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace tavoril {

class SoulStoneObject : public engine::Component {
 public:
  int32_t CurrentChargeCount = 0;  // the charge the gems show

  virtual bool IsCurrentPlayChargeAnimation() const = 0;
  // A lower count shows at once; a higher one once the charge animation has played.
  virtual void UpdateSoulStoneCharge(int32_t count) = 0;
  // The stone's skill with the charge left at `resetCount`; ends once the skill animation has
  // ended, at once on an empty stone.
  virtual engine::Routine PlaySoulStonSkill(int32_t resetCount) = 0;
  // The platform character's hit point, where soul flights land; empty without a character.
  virtual engine::Handle<engine::Object> HitTransform() const = 0;

  virtual void PlayPlatformCharacterHit() = 0;
  virtual void PlayPlatformCharacterHitDown() = 0;
  virtual void PlayPlatformCharacterRoundResult(bool isWin, bool isBattleRound) = 0;
  virtual void PlayPlatformCharacterBattleResult(bool isWin) = 0;
  // A co-op soul give flying to `destStone`; its landing credits the points.
  virtual void PlayPlatformCharacterSoulGive(int32_t fromUAID, int32_t value, SoulStoneObject* destStone,
                                             const std::string& effectName) = 0;
  virtual void ShowPlatformCharacterEffect(const std::string& effectName, bool atHitPoint) = 0;
};

}  // namespace tavoril
