#pragma once
// What scene changes read of the player and the battle zone, and the effect names that the
// battle preload leaves for the battle. The game side implements it; the scene changer sees
// nothing else of those managers.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/messages.h"

namespace tavoril {

// The battle's own effects, named before it starts.
struct BattleEffectNames {
  std::string SoulPointEffectName;
  std::string SoulPointHitEffectName;
  std::string CardReloadEffectName;
  std::string SoulAttackEffectName;
  std::string SoulAttackHitEffectName;
  std::string BattleRoundSoulAttackEffectName;
};

class ISceneChangeContext {
 public:
  virtual ~ISceneChangeContext() = default;

  // The player.
  virtual std::vector<int32_t>& BattleMatchCardList() = 0;
  virtual bool IsMazeTutorialEnd() const = 0;
  // The card ids of the current deck, empty slots left out.
  virtual std::vector<int32_t> CurrentDeckCardIds() const = 0;
  virtual int32_t FixedFrameOption() const = 0;

  // The battle zone.
  virtual NetworkTavoril::BattleZoneType BattleZoneType() const = 0;
  virtual int32_t BattleMapID() const = 0;

  // The battle's records.
  virtual void SetSupportEffectName(int32_t cardId, const std::string& name) = 0;
  virtual void SetUtilEffectName(int32_t cardId, const std::string& name) = 0;
  virtual void SetBattleEffectNames(const BattleEffectNames& names) = 0;
};

}  // namespace tavoril
