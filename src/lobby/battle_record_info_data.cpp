/*
 * Converts a battle record message into the plain data that the history row displays. Zone types
 * are folded into four battle types, the date becomes a DateTime, and names become UTF-8.
 */
#include "lobby/battle_record_info_data.h"

#include "protocol/nickname.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

BattleType TypeOf(NT::BattleZoneType zone) {
  switch (zone) {
    case NT::BattleZoneType_PVP_Friendly:
    case NT::BattleZoneType_PVP_Matching:
      return BattleType::PVP;
    case NT::BattleZoneType_Coop_Friendly:
    case NT::BattleZoneType_Coop_Matching:
      return BattleType::Cooperation;
    case NT::BattleZoneType_PVE:
      return BattleType::Maze;
    default:
      return BattleType::None;
  }
}

// A flatbuffers vector left out of the message reads as null; it becomes an empty list.
std::vector<int32_t> ListOf(const flatbuffers::Vector<int32_t>* list) {
  return list ? std::vector<int32_t>(list->begin(), list->end()) : std::vector<int32_t>{};
}

}  // namespace

void BattleRecordInfoData::SetRecordInfo(const NT::BattleRecordInfo& info) {
  time = SystemDef::ConvertFromUnixTimestamp(static_cast<double>(info.NRecordDate()));
  battleType = TypeOf(info.EBattleZoneType());
  Round = info.NRound();
  // Only 1 is a win; every other value reads as not won.
  UserWin = info.NWin() == 1;
  // The maze id is kept for maze battles alone and is 0 for the rest.
  MazeID = battleType == BattleType::Maze ? info.NMazeID() : 0;
  // Either player's block may be absent; its fields then keep the values they had, which are the
  // defaults on a fresh object.
  if (const NT::PlayerRecordInfo* me = info.StMyPlayerRecordInfo()) {
    PerfectRecordCount = me->NPerfectCount();
    UserName = NicknameToUtf8(me->SNickname());
    UserLevel = me->NLevel();
    UserTrophy = me->NTrophy();
    UserRewardTrophy = me->NRewardTrophy();
    UserCharacterID = me->NPreferCardID();
    UserDeckCardIDList = ListOf(me->NDeckList());
    UserDeckCardLevelList = ListOf(me->NLevelList());
  }
  if (const NT::PlayerRecordInfo* other = info.StYrPlayerRecordInfo()) {
    EnemyName = NicknameToUtf8(other->SNickname());
    EnemyLevel = other->NLevel();
    EnemyTrophy = other->NTrophy();
    EnemyRewardTrophy = other->NRewardTrophy();
    EnemyCharacterID = other->NPreferCardID();
    EnemyDeckCardIDList = ListOf(other->NDeckList());
    EnemyDeckCardLevelList = ListOf(other->NLevelList());
  }
}

}  // namespace tavoril
