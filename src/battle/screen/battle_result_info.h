#pragma once
// What the battle-result sequences hand to the battle screen's result popup.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/user/user_records.h"
#include "lobby/quest/quest_info_data.h"

namespace tavoril {

// What both result popups show.
struct BattleResultInfo {
  virtual ~BattleResultInfo() = default;
  bool Win = false;
  std::vector<UserItemInfo> itemInfoList;
  std::map<int32_t, QuestInfoData> QuestCompleteInfoList;  // by quest id
  int32_t PerfectCount = 0;
};

// Maze and co-op.
struct BattleMazeResultInfo : BattleResultInfo {
  double timesapn = 0;  // the battle's play time, seconds
  int32_t UseCardCount = 0;
  int32_t COOP_CurrentPlayRound = 0;
  bool COOP_IsClear = false;
};

struct BattlePVPResultInfo : BattleResultInfo {
  std::string EnemyNicName;
  std::string EnemyGuildName;
};

}  // namespace tavoril
