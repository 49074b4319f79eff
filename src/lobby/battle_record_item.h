#pragma once
// One row of the battle history: the mode and result, the round, how long ago, the player and the
// opponent or partner with their decks, or the maze with its boss and monsters.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "lobby/battle_record_info_data.h"
#include "ui/widget/item_icon.h"

namespace tavoril {

class BattleRecordItem final : public engine::Component {
 public:
  static constexpr int32_t kDefaultCharacterID = 1006000;

  engine::Handle<engine::Object> UserInfo, EnemyUserInfo, MazeInfo;
  engine::Handle<engine::Object> WinBG, LossBG, CoopBG, CoopBackBG, EnemyBaseBG, EnemyCoopBG;
  engine::Handle<engine::ui::Image> UserCharacterImage, EnemyCharacterImage, MonsterImage;
  engine::Handle<engine::ui::Text> BattleTypeText, Round, BattleResult, BattleTime, PerfectRecordText;
  engine::Handle<engine::ui::Text> UserLevel, UserNicName, UserTrophy, UserAddTrophy;
  engine::Handle<engine::ui::Text> EnemyUserLevel, EnemyUserNicName, EnemyUserTrophy;
  engine::Handle<engine::ui::Text> MazeName, MazeLevel;
  engine::Handle<engine::ui::Image> UserLevelIcon, EnemyLevelIcon, MazeDifficulty;
  std::vector<engine::Handle<ItemIcon>> UserIconList;
  std::vector<engine::Handle<ItemIcon>> EnemyIconList;
  BattleRecordInfoData RecordData;

  void SetRecord(const BattleRecordInfoData& data);
  // Days and hours, hours and minutes, or minutes; under a minute the seconds alone. A time ahead
  // of now counts as 0 s.
  static std::string TimeSTR(int64_t seconds);
  void OnClickReport();

 private:
  void SetOpponent(const std::string& mode);
  void SetMaze();
};

}  // namespace tavoril
