/*
 * Turns a small cast of fighters into a recording of one maze round. The recording holds a loader
 * for the few table rows the round needs, the number of frames to run, the fight's seed and the
 * server's messages, each stamped with the frame it arrives in. MazeLines makes a ready cast that
 * MazeRound accepts like any other.
 */
#include "testing/maze_round.h"

#include <fmt/format.h>

#include <utility>

#include "data/tbl.h"
#include "protocol/messages.h"

namespace tavoril::replay {

namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;

constexpr int32_t kUniqueMapID = 7, kMapID = 1;
constexpr int32_t kOwnCard = 1001000, kMonsterCard = 2001000;

// The card ids in these rows have to agree with kOwnCard and kMonsterCard, which the messages
// name. The grade rows pass through fmt, so their literal braces are doubled and the single pair
// takes the critical chance.
void LoadMazeTables(int32_t critical) {
  TBL::MAZEMAPDATA_TABLE::LoadFromJson(R"([{"MazeID": 1, "CommonID": 1, "MaxRound": 1}])");
  TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([{"ID": 1, "BattleMapSceneName": "PVPMap_01", "RowCount": 8,
      "ColumnCount": 5, "CellWidth": 3.82, "CellHeight": 5.25, "OriginPos_X": -9.55, "OriginPos_Z": -20}])");
  TBL::CARDDATA_TABLE::LoadFromJson(R"([{"CardID": 1001000, "CardType": 0}, {"CardID": 2001000, "CardType": 2}])");
  TBL::CHARACTERCOMMONDATA_TABLE::LoadFromJson(R"([
    {"ID": 1001000, "CharacterType": 0, "PrefabPath": "Test/Replay/Character", "AttackTotalTime": 1.0, "AttackTime": 0.5},
    {"ID": 2001000, "CharacterType": 1, "PrefabPath": "Test/Replay/Character", "AttackTotalTime": 1.0, "AttackTime": 0.5}])");
  TBL::CHARACTERGRADEDATA_TABLE::LoadFromJson(fmt::format(R"([
    {{"ID": 1001001, "AttackDamage": 40, "Range": 1, "MoveSpeed": 1, "CriticalStrikeChance": {}, "CriticalDamage": 1.5}},
    {{"ID": 2001001, "AttackDamage": 10, "Range": 2, "MoveSpeed": 1}}])",
                                                          critical));
}

// A flatbuffer table can't be started while another is being built, so the card is finished first
// and the character then refers to it by offset.
flatbuffers::Offset<NT::CharacterInfo> InfoOf(FB& b, int32_t uaid, const MazeFighter& f, bool monster) {
  auto battleCard = NT::CreateBattleCardInfo(b, NT::CreateCardInfo(b, monster ? kMonsterCard : kOwnCard, 1, 1));
  return NT::CreateCharacterInfo(b, uaid, f.id, f.cell, f.maxHp, 0, 0, monster, battleCard);
}

template <typename T, typename Build>
void On(Recording& r, int32_t frame, Build&& build) {
  r.received.push_back({frame, BuildMessage<T>(std::forward<Build>(build))});
}

}  // namespace

Recording MazeRound(const MazeCast& cast) {
  Recording r;
  r.frames = kMazeEnterFrame + cast.roundFrames;
  // The chance is copied because the loader is kept in the recording and may run after the cast is
  // gone.
  r.tables = [critical = cast.critical] { LoadMazeTables(critical); };
  r.battleSeed = cast.seed;
  On<NT::S2C_Battle_Zone_Create>(r, 1, [](FB& b) {
    return NT::CreateS2C_Battle_Zone_Create(b, 0, kUniqueMapID, NT::BattleZoneType_PVE, 0);
  });
  On<NT::S2C_Battle_Zone_Enter>(r, kZoneEnterFrame, [](FB& b) {
    std::vector<flatbuffers::Offset<NT::BattleZoneUserInfo>> users{NT::CreateBattleZoneUserInfoDirect(
        b, kMyUAID, "나", 1000, 1000, NT::BattleTeamType_Red, NT::BattleLocationType_South, 3, 10)};
    return NT::CreateS2C_Battle_Zone_EnterDirect(b, 0, kUniqueMapID, kMapID, NT::BattleZoneType_PVE,
                                                 NT::BattleTeamType_Red, NT::BattleLocationType_South, 0, &users);
  });
  On<NT::S2C_Battle_Zone_Create_Character>(r, kMazeCreateFrame, [&cast](FB& b) {
    std::vector<flatbuffers::Offset<NT::CharacterInfo>> infos;
    // Monsters carry user id 0, while the own fighters below carry kMyUAID.
    for (const MazeFighter& m : cast.monsters) infos.push_back(InfoOf(b, 0, m, true));
    return NT::CreateS2C_Battle_Zone_Create_CharacterDirect(b, &infos);
  });
  On<NT::S2C_Battle_Zone_Enter_Character>(r, kMazeEnterFrame, [&cast](FB& b) {
    std::vector<flatbuffers::Offset<NT::CharacterInfoEx>> infos;
    for (const MazeFighter& f : cast.own)
      infos.push_back(NT::CreateCharacterInfoEx(b, InfoOf(b, kMyUAID, f, false), 0, f.cell, f.maxHp, 0));
    return NT::CreateS2C_Battle_Zone_Enter_CharacterDirect(b, &infos);
  });
  // Play shares its frame with the fighters' entry and is appended after it, so the list has them
  // on the board before the fight begins.
  On<NT::S2C_Battle_Zone_Change_State>(r, kMazeEnterFrame, [](FB& b) {
    return NT::CreateS2C_Battle_Zone_Change_State(b, NT::BattleGameState_Play, 1, 90, 0);
  });
  return r;
}

// For n = 2 the own fighters are 1 and 2 on cells 0 and 1, the monsters 101 and 102 on cells 39
// and 38. The two sides keep to separate cells up to n = 20, where they end on 19 and 20. Zero
// gives an empty cast.
MazeCast MazeLines(int32_t n) {
  MazeCast cast;
  for (int32_t i = 0; i < n; ++i) {
    cast.own.push_back({1 + i, i, 200});
    cast.monsters.push_back({101 + i, 39 - i, 100});
  }
  return cast;
}

}  // namespace tavoril::replay
