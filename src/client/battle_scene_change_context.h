#pragma once
// The scene changer's context as the client runs it: the player's state and the zone as the
// player's context reads them, and the battle preload's effect names handed to the battle
// manager of the battle scene just loaded, which its cards, deaths and stones take them from.
#include "scene/player_scene_change_context.h"

namespace tavoril {

class BattleSceneChangeContext final : public ISceneChangeContext {
 public:
  std::vector<int32_t>& BattleMatchCardList() override { return player_.BattleMatchCardList(); }
  bool IsMazeTutorialEnd() const override { return player_.IsMazeTutorialEnd(); }
  std::vector<int32_t> CurrentDeckCardIds() const override { return player_.CurrentDeckCardIds(); }
  int32_t FixedFrameOption() const override { return player_.FixedFrameOption(); }
  NetworkTavoril::BattleZoneType BattleZoneType() const override { return player_.BattleZoneType(); }
  int32_t BattleMapID() const override { return player_.BattleMapID(); }
  void SetSupportEffectName(int32_t cardId, const std::string& name) override;
  void SetUtilEffectName(int32_t cardId, const std::string& name) override;
  void SetBattleEffectNames(const BattleEffectNames& names) override;
  // What the player's context recorded.
  PlayerSceneChangeContext& Player() { return player_; }

 private:
  PlayerSceneChangeContext player_;
};

}  // namespace tavoril
