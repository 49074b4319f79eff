#pragma once
// What the battle-result sequences hand to the battle screen's result popup.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "user/quest_info_data.h"
#include "user/user_records.h"

namespace tavoril {

// Quests by quest id, walked in the order they were first named: the popup shows them in the
// server's order, not by id.
class QuestInfoMap {
 public:
  using Entry = std::pair<int32_t, QuestInfoData>;
  using iterator = std::vector<Entry>::iterator;
  using const_iterator = std::vector<Entry>::const_iterator;

  std::pair<iterator, bool> try_emplace(int32_t questId, const QuestInfoData& data) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->first == questId) return {it, false};
    entries_.emplace_back(questId, data);
    return {entries_.end() - 1, true};
  }
  const QuestInfoData& at(int32_t questId) const {
    for (const Entry& e : entries_)
      if (e.first == questId) return e.second;
    throw std::out_of_range("no quest " + std::to_string(questId));
  }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

// What both result popups show.
struct BattleResultInfo {
  virtual ~BattleResultInfo() = default;
  bool Win = false;
  std::vector<UserItemInfo> itemInfoList;
  QuestInfoMap QuestCompleteInfoList;
  int32_t PerfectCount = 0;
};

// Maze and co-op.
struct BattleMazeResultInfo : BattleResultInfo {
  double timesapn = 0;  // the battle's play time, seconds
  int32_t UseCardCount = 0;
  int32_t COOP_CurrentPlayRound = 0;
  bool COOP_IsClear = false;
};

// The producer leaves the name fields empty; the popup reads the names from the battle.
struct BattlePVPResultInfo : BattleResultInfo {
  std::string EnemyNicName;
  std::string EnemyGuildName;
};

}  // namespace tavoril
