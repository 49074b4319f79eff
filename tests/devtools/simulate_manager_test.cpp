// The battle simulator on a small fixture of tables: its teams from their texts, the stats of each
// member, the ids and places they take, the start's guards, the reload, and a round by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/address_config.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/screen/battle_ui.h"
#include "data/tbl.h"
#include "devtools/simulate_manager.h"
#include "devtools/simulate_round.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/io/files.h"
#include "net/network_manager.h"
#include "net/session_manager.h"
#include "testing/process_state.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;

constexpr int32_t kMan = 1001000, kWoman = 1002000, kDuelist = 1003000, kMonster = 5001000, kTrap = 3001000;

// A 6 x 5 board of 1 x 1 cells; a man (1000 HP, range 1, 100 a hit), a woman (800 HP), a duelist
// (250 HP, 125 a hit, no skill points) and a monster (500 HP, 50 a hit, no skill points); all
// attack for 1 s with the hit 0.5 s in; supports: 1 HPDecrease 0.5, 2 OppositeGenderHpUp 100, 3 the same
// with another value type, 4 HpUp 50 at level 1, 5 the same card at level 2 (+7 more).
void LoadFixtureTables() {
  TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(
      R"([{"ID": 2, "BattleMapSceneName": "MazeMap_01", "RowCount": 6, "ColumnCount": 5, "CellWidth": 1, "CellHeight": 1}])");
  TBL::CARDDATA_TABLE::LoadFromJson(R"([
    {"CardID": 1001000, "CardType": 0, "Gender": 1}, {"CardID": 1002000, "CardType": 0, "Gender": 2},
    {"CardID": 1003000, "CardType": 0, "Gender": 1},
    {"CardID": 5001000, "CardType": 2}, {"CardID": 3001000, "CardType": 3},
    {"CardID": 2001000, "CardType": 1}, {"CardID": 2002000, "CardType": 1}, {"CardID": 2003000, "CardType": 1},
    {"CardID": 2004000, "CardType": 1}, {"CardID": 4001000, "CardType": 4}])");
  TBL::CHARACTERCOMMONDATA_TABLE::LoadFromJson(R"([
    {"ID": 1001000, "CharacterType": 0, "PrefabPath": "Test/Simulate/Character", "AttackTotalTime": 1.0, "AttackTime": 0.5},
    {"ID": 1002000, "CharacterType": 0, "PrefabPath": "Test/Simulate/Character", "AttackTotalTime": 1.0, "AttackTime": 0.5},
    {"ID": 1003000, "CharacterType": 0, "PrefabPath": "Test/Simulate/Character", "AttackTotalTime": 1.0, "AttackTime": 0.5},
    {"ID": 5001000, "CharacterType": 1, "PrefabPath": "Test/Simulate/Character", "AttackTotalTime": 1.0, "AttackTime": 0.5}])");
  TBL::CHARACTERGRADEDATA_TABLE::LoadFromJson(R"([
    {"ID": 1001001, "MaxHP": 1000, "MaxSp": 50, "StartSp": 10, "AttackDamage": 100, "Range": 1, "MoveSpeed": 1},
    {"ID": 1002001, "MaxHP": 800, "MaxSp": 50, "StartSp": 0, "AttackDamage": 100, "Range": 1, "MoveSpeed": 1},
    {"ID": 1003001, "MaxHP": 250, "MaxSp": 0, "StartSp": 0, "AttackDamage": 125, "Range": 1, "MoveSpeed": 1},
    {"ID": 5001001, "MaxHP": 500, "MaxSp": 0, "StartSp": 0, "AttackDamage": 50, "Range": 1, "MoveSpeed": 1}])");
  TBL::CHARACTERLEVELDATA_TABLE::LoadFromJson(R"([
    {"ID": 1001001, "MaxHP": 77, "MaxSp": 77, "StartSp": 77}, {"ID": 1001002, "MaxHP": 100, "MaxSp": 5, "StartSp": 2}])");
  TBL::BUFFDATA_TABLE::LoadFromJson(R"([
    {"ID": 1, "BuffType": 16, "ApplyValue": 0.5}, {"ID": 2, "BuffType": 27, "ApplyValue": 100, "ValueType": 1},
    {"ID": 3, "BuffType": 27, "ApplyValue": 100, "ValueType": 0}, {"ID": 4, "BuffType": 1, "ApplyValue": 50.9},
    {"ID": 5, "BuffType": 1, "ApplyValue": 7}, {"ID": 6, "BuffType": 31, "ApplyValue": 20}])");
  TBL::SUPPORTGRADEDATA_TABLE::LoadFromJson(R"([
    {"ID": 2001001, "BuffList": [1]}, {"ID": 2002001, "BuffList": [2]}, {"ID": 2003001, "BuffList": [3]},
    {"ID": 2004001, "BuffList": [4, 6]}])");
  TBL::SUPPORTLEVELDATA_TABLE::LoadFromJson(R"([{"ID": 2004001, "BuffList": [5, 5]}, {"ID": 2004002, "BuffList": [5]}])");
  TBL::TRAPCOMMONDATA_TABLE::LoadFromJson(R"([{"ID": 3001000, "TrapActiveType": 1, "TrapPrefab": "Test/Simulate/Trap"}])");
  TBL::TRAPGRADEDATA_TABLE::LoadFromJson(R"([{"ID": 3001001, "TrapEnableTime": 100}])");
}

constexpr const char* kSupports = R"([
  {"ID": 1, "CardID": 2001000, "Grade": 1, "Level": 1}, {"ID": 2, "CardID": 2002000, "Grade": 1, "Level": 1},
  {"ID": 3, "CardID": 2003000, "Grade": 1, "Level": 1}, {"ID": 4, "CardID": 2004000, "Grade": 1, "Level": 1},
  {"ID": 5, "CardID": 2004000, "Grade": 1, "Level": 2}])";

// Team rows as the table text has them: (team, card, grade, level, cell, supports).
std::string TeamRow(int id, int team, int card, int grade, int level, int cell, const std::string& supports = "") {
  return "{\"ID\": " + std::to_string(id) + ", \"TeamType\": " + std::to_string(team) +
         ", \"CharacterID\": " + std::to_string(card) + ", \"Grade\": " + std::to_string(grade) +
         ", \"Level\": " + std::to_string(level) + ", \"Position\": " + std::to_string(cell) +
         ", \"SupportApply\": [" + supports + "]}";
}

std::string Rows(const std::vector<std::string>& rows) {
  std::string text = "[";
  for (const auto& row : rows) text += (text.size() > 1 ? ", " : "") + row;
  return text + "]";
}

// Three blue men (one an obstacle away), two red: the default fixture team.
std::string ThreeAgainstTwo() {
  return Rows({TeamRow(1, 1, kMan, 1, 1, 25), TeamRow(2, 1, SimulateCardInfo::kObstacleID, 1, 1, 20),
               TeamRow(3, 1, kMan, 1, 1, 27), TeamRow(4, 1, kWoman, 1, 1, 29), TeamRow(5, 2, kMan, 1, 1, 0),
               TeamRow(6, 2, kMonster, 1, 1, 2), TeamRow(7, 1, kMan, 0, 1, 21)});
}

class SimulateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    process_state::Forget();
    savedBuiltin_ = AddressConfig::builtinFolder;
    AddressConfig::builtinFolder = world.DataFolder();
    LoadFixtureTables();
    SimulateRound::RegisterStandInModels();
    NetworkManager::Instance();
    // The scene without its canvases' manager, which would load the tables it has not got.
    world.RegisterScene(std::string(SimulateManager::kSceneName), [](engine::Scene&) {
      auto* ui = engine::Object::Create("BattleUI")->AddComponent<BattleUI>();
      engine::Object::Create("SimulateManager")->AddComponent<SimulateManager>()->battleUI = ui->GetHandle<BattleUI>();
    });
  }
  void TearDown() override {
    AddressConfig::builtinFolder = savedBuiltin_;
    ResetNetworkManagers();
    ObjectPoolManager::Reset();
    process_state::Forget();
  }

  void WriteTexts(const std::string& teams, const std::string& supports = kSupports) {
    ASSERT_TRUE(engine::io::WriteFileAtomic(world.DataFolder() / "BATTLESIMULATEDATA.json", teams));
    ASSERT_TRUE(engine::io::WriteFileAtomic(world.DataFolder() / "BATTLESIMULATESUPPORTDATA.json", supports));
  }
  SimulateManager& Open(const std::string& teams) {
    WriteTexts(teams);
    EXPECT_TRUE(world.LoadScene(std::string(SimulateManager::kSceneName)));
    world.Step();
    return *world.FindObjectOfType<SimulateManager>();
  }
  static std::vector<int32_t> IdsOf(const SimulateManager& m, bool enemy) {
    std::vector<int32_t> ids;
    for (const auto& h : m.m_listCharacterInfo)
      if (h && h->Enemy == enemy) ids.push_back(h->CharacterID);
    return ids;
  }

  engine::TestWorld world;
  std::filesystem::path savedBuiltin_;
};

TEST_F(SimulateManagerTest, TeamsComeFromTheTextsWithInvalidRowsSkipped) {
  SimulateManager& m = Open(ThreeAgainstTwo());
  ASSERT_EQ(m.m_BlueTeamInfos.size(), 4u);  // the grade-0 row is not a member
  ASSERT_EQ(m.m_RedTeamInfos.size(), 2u);
  EXPECT_EQ(m.m_BlueTeamInfos[1].m_iID, SimulateCardInfo::kObstacleID);
  EXPECT_EQ(m.m_RedTeamInfos[1].m_eTeamType, NT::BattleTeamType_Red);
  // The catalogue: the obstacle first, then characters, monsters and traps in table order.
  EXPECT_EQ(m.m_ArrCardInfo_Name, (std::vector<std::string>{"장애물", "1001000", "1002000", "1003000", "5001000", "3001000(T)"}));
  EXPECT_EQ(m.m_ArrCardInfo_ID, (std::vector<int32_t>{999, kMan, kWoman, kDuelist, kMonster, kTrap}));
  EXPECT_EQ(NetworkManager::Instance()->BattleZoneType, NT::BattleZoneType_PVE);
  EXPECT_EQ(GridManager::Instance()->MaxTileCount(), 30);
}

struct StatsCase {
  const char* what;
  int32_t card, level;
  const char* supports;
  int32_t maxHp, maxSp, sp;
};

TEST_F(SimulateManagerTest, MembersTakeTheirHealthAndSkillPointsFromTablesAndSupports) {
  SimulateManager& m = Open(ThreeAgainstTwo());
  m.SetBattleZoneCharacterGenderInfo(0, 3, 0, 0);  // three women on the red side
  for (const StatsCase& c : std::initializer_list<StatsCase>{
           {"level 1 ignores the level table", kMan, 1, "", 1000, 50, 10},
           {"level 2 adds its row", kMan, 2, "", 1100, 55, 12},
           {"two halvings make a factor of 1", kMan, 1, "1,1", 1000, 50, 10},
           {"one halving halves", kMan, 1, "1", 500, 50, 10},
           {"a man gains 100 for each woman", kMan, 1, "2", 1300, 50, 10},
           {"only value type 1 counts the other gender", kMan, 1, "3", 1000, 50, 10},
           {"a woman counts the men, none here", kWoman, 1, "2", 800, 50, 0},
           {"support level 1 ignores the level table", kMan, 1, "4", 1050, 50, 30},
           {"support level 2 adds its row", kMan, 1, "5", 1057, 50, 30},
           {"a part that is no integer is skipped", kMan, 1, "x,4,-1,", 1050, 50, 30},
           {"a trap has no stats", kTrap, 1, "4", 0, 0, 0}}) {
    SCOPED_TRACE(c.what);
    SimulateCardInfo info(c.card, 1, c.level, 0, NT::BattleTeamType_Red, c.supports);
    info.UpdateCharacterTableInfo();
    EXPECT_EQ(info.m_iMaxHP, c.maxHp);
    EXPECT_EQ(info.m_iHP, c.maxHp);
    EXPECT_EQ(info.m_iMaxSP, c.maxSp);
    EXPECT_EQ(info.m_iSP, c.sp);
  }
  SimulateCardInfo skipped(kMan, 1, 1, 0, NT::BattleTeamType_Red, "x,4,-1,");
  skipped.UpdateCharacterTableInfo();
  EXPECT_EQ(skipped.m_SupportApply, std::vector<int32_t>{4});
  EXPECT_EQ(SimulateCardInfo(4242000, 1, 1, 0, NT::BattleTeamType_Red, "").GetCardType(), TBL::E_CARDTYPE::Support);
}

TEST_F(SimulateManagerTest, EachTeamDrawsItsIdsAndTheLastIdGoesToTheLastDrawer) {
  std::set<std::vector<int32_t>> blueOrders;
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(seed);
    engine::Random::Seed(seed);
    SimulateManager& m = Open(ThreeAgainstTwo());
    m.StartSimulate();
    const std::vector<int32_t> blue = IdsOf(m, true), red = IdsOf(m, false);
    ASSERT_EQ(blue.size(), 3u);
    ASSERT_EQ(red.size(), 2u);
    EXPECT_EQ(std::set<int32_t>(blue.begin(), blue.end()), (std::set<int32_t>{1, 3, 5}));
    EXPECT_EQ(std::set<int32_t>(red.begin(), red.end()), (std::set<int32_t>{2, 4}));
    EXPECT_EQ(blue.back(), 5);
    EXPECT_EQ(red.back(), 4);
    blueOrders.insert(blue);
  }
  EXPECT_GT(blueOrders.size(), 1u);  // the draw depends on the seed
}

TEST_F(SimulateManagerTest, AnObstacleOnlyBlocksItsCellAndATrapIsPlacedUnderTheNextTrapId) {
  SimulateManager& m = Open(Rows({TeamRow(1, 1, kMan, 1, 1, 25), TeamRow(2, 1, SimulateCardInfo::kObstacleID, 1, 1, 20),
                                  TeamRow(3, 2, kTrap, 1, 1, 12), TeamRow(4, 2, kWoman, 1, 1, 2)}));
  m.StartSimulate();
  EXPECT_FALSE(GridManager::Instance()->IsEmptyGridCell(20));
  EXPECT_EQ(IdsOf(m, true), std::vector<int32_t>{1});  // the obstacle took none of the blue ids
  EXPECT_EQ(m.BlueTeamManCharacterCount, 1);            // nor a gender count
  EXPECT_EQ(m.RedTeamWomanCharacterCount, 1);
  ASSERT_EQ(m.m_BattleTrapInfoList.size(), 1u);
  EXPECT_EQ(m.m_BattleTrapInfoList[0].m_iTrapID, 0);
  EXPECT_EQ(m.m_BattleTrapInfoList[0].m_iTableID, kTrap);
  EXPECT_EQ(m.m_BattleTrapInfoList[0].m_iPositionIndex, 12);
  // The trap drew first from the red pool {2, 4}, short of its last entry: the woman has 4.
  EXPECT_EQ(IdsOf(m, false), std::vector<int32_t>{4});
}

TEST_F(SimulateManagerTest, RedIsThePlayersSideAndBlueFacesIt) {
  SimulateManager& m = Open(ThreeAgainstTwo());
  m.StartSimulate();
  for (const auto& h : m.m_listCharacterInfo) {
    const BattleCharacter& c = *h;
    SCOPED_TRACE(c.CharacterID);
    EXPECT_TRUE(c.GetObject().ActiveSelf());  // the monster too
    if (c.Enemy) {
      EXPECT_EQ(c.BattleAllianceType, AllianceType::Enemy);
      EXPECT_EQ(c.TeamType, NT::BattleTeamType_Blue);
      EXPECT_NEAR(std::abs(c.GetObject().Rotation().y), 1, 1e-5);  // (0, 180, 0)
    } else {
      EXPECT_EQ(c.BattleAllianceType, AllianceType::Mine);
      EXPECT_EQ(c.TeamType, NT::BattleTeamType_Red);
    }
    EXPECT_EQ(c.HP, c.MaxHP);
  }
}

TEST_F(SimulateManagerTest, TheLastOfThePlayersSideIsMarkedWhenItDies) {
  SimulateManager& m = Open(ThreeAgainstTwo());
  m.StartSimulate();
  const std::vector<int32_t> red = IdsOf(m, false);
  ASSERT_EQ(red.size(), 2u);
  m.CharacterDie(red[0], 0, false, 0, 0);
  EXPECT_FALSE(m.FindCharacter(red[0])->LastAllianceCharacter);
  m.CharacterDie(red[1], 0, false, 0, 0);
  EXPECT_TRUE(m.FindCharacter(red[1])->LastAllianceCharacter);
  m.CharacterDie(IdsOf(m, true)[0], 0, false, 0, 0);
  EXPECT_FALSE(m.FindCharacter(IdsOf(m, true)[0])->Live);
}

// The simulator's own form of the round's step: once a side is gone it stops the AI and plays no
// round result, where the manager's driver would end the round.
TEST_F(SimulateManagerTest, ItsOwnRoundStepOnlyStopsTheAIOnAResult) {
  SimulateManager& m = Open(ThreeAgainstTwo());
  m.StartSimulate();
  ASSERT_TRUE(world.RunUntil([&] { return m.m_eCurrentBattleState == NT::BattleGameState_Play; }, 3));
  m.m_bEnablePVEAIProcess = true;
  m.ProcessPVEBattleAI();
  EXPECT_TRUE(m.m_bEnablePVEAIProcess) << "both sides stand: the round goes on";
  for (int32_t id : IdsOf(m, true)) m.CharacterDie(id, 0, false, 0, 0);
  m.ProcessPVEBattleAI();
  EXPECT_FALSE(m.m_bEnablePVEAIProcess);
  EXPECT_FALSE(m.m_bEnablePVEAIProcessRoundEnd) << "the manager's driver is the one that ends the round";
}

TEST_F(SimulateManagerTest, AStartDuringPlayOrWithAnEmptyTeamChangesNothing) {
  engine::log::Capture log;
  SimulateManager& m = Open(ThreeAgainstTwo());
  m.StartSimulate();
  world.Advance(0.9);
  EXPECT_NE(m.m_eCurrentBattleState, NT::BattleGameState_Play);
  world.Advance(0.2);
  ASSERT_EQ(m.m_eCurrentBattleState, NT::BattleGameState_Play);
  m.StartSimulate();
  EXPECT_EQ(m.m_listCharacterInfo.size(), 5u);
  EXPECT_TRUE(log.Contains("start ignored"));

  m.ResetSimulate();
  EXPECT_EQ(m.m_eCurrentBattleState, NT::BattleGameState_None);
  WriteTexts(Rows({TeamRow(1, 1, kMan, 1, 1, 25)}));
  m.ReLoadBattleSimulateTable();
  ASSERT_TRUE(m.m_RedTeamInfos.empty());
  const size_t before = m.m_listCharacterInfo.size();
  m.StartSimulate();
  world.Advance(2);
  EXPECT_EQ(m.m_listCharacterInfo.size(), before);
  EXPECT_EQ(m.m_eCurrentBattleState, NT::BattleGameState_None);
}

TEST_F(SimulateManagerTest, AReloadPicksUpChangedTextsAndAMalformedOneEmptiesBothTeams) {
  engine::log::Capture log;
  SimulateManager& m = Open(ThreeAgainstTwo());
  WriteTexts(Rows({TeamRow(1, 1, kWoman, 1, 1, 25), TeamRow(2, 2, kMan, 1, 2, 0, "4")}));
  m.ReLoadBattleSimulateTable();
  ASSERT_EQ(m.m_BlueTeamInfos.size(), 1u);
  ASSERT_EQ(m.m_RedTeamInfos.size(), 1u);
  EXPECT_EQ(m.m_BlueTeamInfos[0].m_iID, kWoman);
  EXPECT_EQ(m.m_RedTeamInfos[0].m_strSupportList, "4");

  WriteTexts(ThreeAgainstTwo(), "[{\"ID\": 1, \"CardID\": ");
  m.ReLoadBattleSimulateTable();
  EXPECT_TRUE(m.m_BlueTeamInfos.empty());
  EXPECT_TRUE(m.m_RedTeamInfos.empty());
  EXPECT_TRUE(TBL::BATTLESIMULATEDATA_TABLE::RowsRef().empty());
  EXPECT_TRUE(log.Contains("BATTLESIMULATESUPPORTDATA"));
}

// Steps of 0.02 s, one a frame. Play begins with the routine due at step 50 (1 s), so the first
// step of the fight is step 51: both begin an attack. A hit lands once the attack's clock reaches
// 0.5 s, which 25 steps of 0.02 fall just short of: 26 steps in. An attack ends, and the next
// begins, once the clock reaches 1.0 s: 51 steps. Hits at steps 77, 128, 179 and 230; the duelist
// (125 a hit) fells the monster's 500 on the fourth, the monster (50 a hit, stepping first as the
// older) has hit four times too, and the outcome is seen on the step after.
TEST_F(SimulateManagerTest, OneAgainstOneRoundRunsByTheAttackRhythm) {
  Open(Rows({TeamRow(1, 1, kMonster, 1, 1, 12), TeamRow(2, 2, kDuelist, 1, 1, 7)}));
  const SimulateRoundReport report = SimulateRound::Run(world, 60);
  EXPECT_EQ(report.lines, (std::vector<std::string>{
                              "blue 1: card 5001000 cell 12 hp 500/500 sp 0/0",
                              "red 2: card 1003000 cell 7 hp 250/250 sp 0/0",
                              "   1.540 hit blue 1: 500 -> 375",
                              "   1.540 hit red 2: 250 -> 200",
                              "   2.560 hit blue 1: 375 -> 250",
                              "   2.560 hit red 2: 200 -> 150",
                              "   3.580 hit blue 1: 250 -> 125",
                              "   3.580 hit red 2: 150 -> 100",
                              "   4.600 hit blue 1: 125 -> 0",
                              "   4.600 death blue 1",
                              "   4.600 hit red 2: 100 -> 50",
                              "   4.620 RedWin; survivors: red 2 (50/250)",
                          }));
  EXPECT_EQ(report.outcome, "RedWin");
  EXPECT_FALSE(report.timedOut);
}

TEST_F(SimulateManagerTest, ARoundWithoutAnOutcomeByItsLimitIsATimeout) {
  Open(Rows({TeamRow(1, 1, kMonster, 1, 1, 12), TeamRow(2, 2, kDuelist, 1, 1, 7)}));
  const SimulateRoundReport report = SimulateRound::Run(world, 2);
  EXPECT_TRUE(report.timedOut);
  EXPECT_TRUE(report.outcome.empty());
  EXPECT_EQ(report.lines.back(), "timeout after 2 game seconds");
}

}  // namespace
}  // namespace tavoril
