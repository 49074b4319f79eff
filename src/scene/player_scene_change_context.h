#pragma once
// The scene changer's view of the player's state and the network manager's battle zone. Until
// the battle manager takes them, the effect names of the last preload stay here.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "scene/scene_change_context.h"

namespace tavoril {

class PlayerSceneChangeContext final : public ISceneChangeContext {
 public:
  std::vector<int32_t>& BattleMatchCardList() override;
  bool IsMazeTutorialEnd() const override;
  std::vector<int32_t> CurrentDeckCardIds() const override;
  int32_t FixedFrameOption() const override;
  NetworkTavoril::BattleZoneType BattleZoneType() const override;
  int32_t BattleMapID() const override;
  void SetSupportEffectName(int32_t cardId, const std::string& name) override { m_SupportEffectName[cardId] = name; }
  void SetUtilEffectName(int32_t cardId, const std::string& name) override { m_UtilEffectName[cardId] = name; }
  void SetBattleEffectNames(const BattleEffectNames& names) override { effectNames = names; }

  std::map<int32_t, std::string> m_SupportEffectName;
  std::map<int32_t, std::string> m_UtilEffectName;
  BattleEffectNames effectNames;
};

}  // namespace tavoril
