/*
 * Holds a battle's result and both sides' details by value, so it can be copied and kept after the
 * message it was read from is gone.
 */
#pragma once
// One past battle of the player's history, as the history screen shows it.
#include <cstdint>
#include <string>
#include <vector>

#include "app/system_def.h"
#include "protocol/messages.h"

namespace tavoril {

// None also stands for zone types without a mapping.
enum class BattleType : int32_t { None = 0, PVP = 1, Maze = 2, Cooperation = 3 };

struct BattleRecordInfoData {
  DateTime time;
  BattleType battleType = BattleType::None;
  int32_t Round = 0;
  bool UserWin = false;
  int32_t MazeID = 0;
  int32_t PerfectRecordCount = 0;
  std::string UserName;
  int32_t UserLevel = 0;
  int32_t UserTrophy = 0;
  int32_t UserRewardTrophy = 0;
  int32_t UserCharacterID = 0;
  std::string EnemyName;
  int32_t EnemyLevel = 0;
  int32_t EnemyTrophy = 0;
  int32_t EnemyRewardTrophy = 0;
  int32_t EnemyCharacterID = 0;
  // Card ids and levels pair up by index; nothing here makes the two lists equally long.
  std::vector<int32_t> UserDeckCardIDList;
  std::vector<int32_t> UserDeckCardLevelList;
  std::vector<int32_t> EnemyDeckCardIDList;
  std::vector<int32_t> EnemyDeckCardLevelList;

  void SetRecordInfo(const NetworkTavoril::BattleRecordInfo& info);
};

}  // namespace tavoril
