/*
 * Drives BattleTrap through its own calls, in time steps of chosen length, and checks when it
 * changes state, whom its actions reach and what they do. The fixture puts a blue character on the
 * trap's cell and loads card and action rows; a test that needs times loads a grade row before it
 * builds the trap, since construction reads the tables. State changes are read from
 * host.trapChanges, and the character's lost HP tells how often the trap acted. The tables are
 * shared by the tests, so the fixture empties them afterwards. The last test turns to the trap's
 * visual and the effect pools it fills.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/pool/managed_prefab.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/fight/battle_trap.h"
#include "data/tbl.h"
#include "engine/scene/templates.h"
#include "roster_host.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using Range = TBL::E_TARGETRANGETYPE;
using TrapState = NT::BattleTrapStateType;
constexpr auto kRed = NT::BattleTeamType_Red;
constexpr auto kBlue = NT::BattleTeamType_Blue;
constexpr int32_t kTrapId = 9, kTrapCell = 12;
// Trap cards: a timed one, one that enemies set off, and one that acts once.
constexpr int32_t kTimed = 100, kStepOn = 200, kOnce = 300;
// The action every trap below runs: 10 damage to an enemy on the trap's cell.
constexpr int32_t kStab = 500;

class BattleTrapRulesTest : public RosterFixture {
 protected:
  // The grade table stays empty here. A trap built before a test loads its grade row finds none
  // and is left in state None, which is enough for tests that take no steps.
  void SetUp() override {
    RosterFixture::SetUp();
    victim = Spawn(2, kTrapCell, kBlue);
    TBL::TRAPCOMMONDATA_TABLE::LoadFromJson(R"([
      {"ID": 100, "TrapActiveType": 0, "TrapActiveDurationType": 0},
      {"ID": 200, "TrapActiveType": 1, "TrapActiveDurationType": 0},
      {"ID": 300, "TrapActiveType": 0, "TrapActiveDurationType": 1}])");
    // The fraction in 10.9 is dropped when the damage is dealt, so one hit takes 10 HP and two
    // take 20, not 21.
    TBL::ACTIONDATA_TABLE::LoadFromJson(
        R"([{"ID": 500, "ActionType": 1, "TargetRangeType": 1, "TeamType": 2, "ActionValue": 10.9}])");
  }
  void TearDown() override {
    TBL::TRAPCOMMONDATA_TABLE::Clear();
    TBL::TRAPGRADEDATA_TABLE::Clear();
    TBL::TRAPLEVELDATA_TABLE::Clear();
    TBL::ACTIONDATA_TABLE::Clear();
    TBL::BUFFDATA_TABLE::Clear();
    RosterFixture::TearDown();
  }
  // The grade-1 row of a trap card: enable, start, duration and interval times, and the stab.
  static void Grade(int32_t card, float enable, float start, float duration, float interval) {
    // A grade row's ID is the card ID plus the grade: card 100 at grade 1 reads row 101.
    TBL::TRAPGRADEDATA_TABLE::LoadFromJson("[{\"ID\": " + std::to_string(card + 1) +
                                           ", \"TrapEnableTime\": " + std::to_string(enable) +
                                           ", \"TrapActiveStartTime\": " + std::to_string(start) +
                                           ", \"TrapActiveDurationTime\": " + std::to_string(duration) +
                                           ", \"TrapActiveApplyIntervalTime\": " + std::to_string(interval) +
                                           ", \"TrapActionList\": [500]}]");
  }
  static BattleTrap RedTrap(int32_t card, int32_t level = 1) { return BattleTrap(kTrapId, card, 1, level, kTrapCell, kRed); }
  // Steps of `step` until the trap reports `state`: the step count, or -1 past `limit`.
  int StepsUntil(BattleTrap& trap, TrapState state, float step, int limit = 100) {
    // A step counts only if it added a report and the newest report is the wanted state. Reports
    // from before the call are ignored, so calls for successive states can follow each other, each
    // counting from the previous change.
    for (int n = 1; n <= limit; ++n) {
      const size_t before = host.trapChanges.size();
      trap.ProcessBattleTrapAction(step);
      if (host.trapChanges.size() > before && host.trapChanges.back().second == state) return n;
    }
    // No test expects a negative count, so a trap that does not get there fails the comparison
    // instead of looping on.
    return -1;
  }
  // How many times the stab hit the enemy on the trap's cell.
  int Stabs() const { return (1000 - victim->HP) / 10; }

  BattleCharacter* victim = nullptr;
};

TEST_F(BattleTrapRulesTest, ATimedTrapArmsAfterItsEnableTimeAndFiresOnceItsStartTimeHasPassedInEnable) {
  Grade(kTimed, 2, 1, 5, 1);
  BattleTrap trap = RedTrap(kTimed);
  ASSERT_EQ(trap.m_eBattleTrapState, TrapState::BattleTrapStateType_Wait);
  // Step 4 brings the clock to the enable time of 2, and what is left over, here 0, is carried
  // into Enable. Two more steps reach the start time of 1. Floats hold multiples of 0.5 exactly,
  // so rounding can't shift a change to a neighbouring step.
  EXPECT_EQ(StepsUntil(trap, TrapState::BattleTrapStateType_Enable, 0.5f), 4);
  EXPECT_EQ(Stabs(), 0);
  EXPECT_EQ(StepsUntil(trap, TrapState::BattleTrapStateType_Active, 0.5f), 2);
  EXPECT_EQ(Stabs(), 1);  // acts once as it goes active
  const std::vector<std::pair<int32_t, TrapState>> reported = {{kTrapId, TrapState::BattleTrapStateType_Enable},
                                                               {kTrapId, TrapState::BattleTrapStateType_Active}};
  EXPECT_EQ(host.trapChanges, reported);
  EXPECT_EQ(trap.m_eBattleTrapState, TrapState::BattleTrapStateType_Active);
}

TEST_F(BattleTrapRulesTest, AStepSpanningSeveralIntervalsActsForEachAndCarriesTheRest) {
  Grade(kTimed, 0, 0, 100, 0.5f);
  BattleTrap trap = RedTrap(kTimed);
  // Even with both times at 0 each change takes a step of its own: Wait to Enable, then Enable to
  // Active.
  ASSERT_EQ(StepsUntil(trap, TrapState::BattleTrapStateType_Active, 0.1f), 2);
  ASSERT_EQ(Stabs(), 1);
  // 1.2 s holds two whole intervals of 0.5, so the hits go from 1 to 3 and 0.2 s stays on the
  // active clock. Acting once per step would give 2.
  trap.ProcessBattleTrapAction(1.2f);
  EXPECT_EQ(Stabs(), 3);
  EXPECT_NEAR(trap.m_fTrapCurrentActiveTime, 0.2f, 1e-5f);
  trap.ProcessBattleTrapAction(0.35f);  // only with the 0.2 carried is this another interval
  EXPECT_EQ(Stabs(), 4);
}

// A timed or stepped-on trap expires when its clock reaches start time plus duration: 0.5 + 2 x
// 0.25 = 1 for the timed cases, 0.5 + 6 x 0.25 = 2 for the stepped-on one. The expiring step does
// not act, so an interval of 0.25 gives one hit at activation and one on the next step, not three.
TEST_F(BattleTrapRulesTest, ATrapExpiresByItsDurationOrOnTheStepAfterItActsOnce) {
  struct Case {
    const char* what;
    int32_t card;
    float start, duration, interval;
    int expiresAfter;  // steps of 0.25 s after the one it went active on
    int stabs;
  };
  const Case cases[] = {
      // Its clock holds 0.5 s at activation (the enable step's 0.25 carried), so 1 s is 2 steps on.
      {"timed, 1 s with an interval of 0.25", kTimed, 0, 1, 0.25f, 2, 2},
      {"timed, no interval: the action at activation only", kTimed, 0, 1, 0, 2, 1},
      {"timed, a negative interval", kTimed, 0, 1, -1, 2, 1},
      // Set off 0.5 s into Enable, 0.5 s before its start time: active that much longer.
      {"stepped on before its start time", kStepOn, 1, 1, 0, 6, 1},
      {"once", kOnce, 0, 100, 0.25f, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share the victim, the report list and the grade table. Stabs counts from 1000 HP,
    // and the timed cases all reuse grade row 101, so each case starts by resetting them.
    victim->RefreshCharacterHP(1000, 1000, 0);
    host.trapChanges.clear();
    TBL::TRAPGRADEDATA_TABLE::Clear();
    Grade(c.card, 0, c.start, c.duration, c.interval);
    BattleTrap trap = RedTrap(c.card);
    ASSERT_EQ(StepsUntil(trap, TrapState::BattleTrapStateType_Active, 0.25f), 2);
    EXPECT_EQ(StepsUntil(trap, TrapState::BattleTrapStateType_Expired, 0.25f), c.expiresAfter);
    EXPECT_EQ(Stabs(), c.stabs);
    EXPECT_EQ(trap.m_fTrapCurrentTime, 0);
    EXPECT_EQ(trap.m_fTrapCurrentActiveTime, 0);
    trap.ProcessBattleTrapAction(5);  // an expired trap is done: no clock, no action
    EXPECT_EQ(trap.m_fTrapCurrentTime, 0);
    EXPECT_EQ(Stabs(), c.stabs);
  }
}

TEST_F(BattleTrapRulesTest, ACellTrapGoesActiveByWhoStandsOnItsCell) {
  using Active = TBL::E_TRAPACTIVETYPE;
  struct Case {
    Active type;
    NT::BattleTeamType occupant;  // None: nobody
    bool live, active;
  };
  // A character counts only while it is live, and its side is judged against the trap's red team,
  // so blue is the enemy. The unlisted type 7 stays inactive even with a live enemy on the cell.
  const Case cases[] = {
      {Active::CellCollisionEnemyTeam, kBlue, true, true},
      {Active::CellCollisionEnemyTeam, kRed, true, false},
      {Active::CellCollisionEnemyTeam, kBlue, false, false},
      {Active::CellCollisionEnemyTeam, NT::BattleTeamType_None, true, false},
      {Active::CellCollisionSameTeam, kRed, true, true},
      {Active::CellCollisionSameTeam, kBlue, true, false},
      {Active::CellCollisionAny, kRed, true, true},
      {Active::CellCollisionAny, kBlue, true, true},
      {Active::CellCollisionAny, NT::BattleTeamType_None, true, false},
      {static_cast<Active>(7), kBlue, true, false},
  };
  BattleTrap trap = RedTrap(kStepOn);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << ", occupant team " << c.occupant
                                    << ", live " << c.live);
    trap.m_eTrapActiveType = c.type;
    victim->TeamType = c.occupant;
    victim->Live = c.live;
    // ID 0 marks the cell as empty; the victim stays spawned but is no longer found there.
    grid->SetLocatedCharacterIDByIndex(kTrapCell, c.occupant == NT::BattleTeamType_None ? 0 : victim->CharacterID);
    EXPECT_EQ(trap.CheckTrapActive(), c.active);
  }
}

TEST_F(BattleTrapRulesTest, TheTablesGiveTheTimesAndActionsAndALevelRowFromLevelTwoAddsToThem) {
  // Row 102 is card 100 at grade 2, row 103 is card 100 at level 3. Both keys are the card ID plus
  // a small number, so grade and level must not be swapped in the constructor calls.
  TBL::TRAPGRADEDATA_TABLE::LoadFromJson(R"([{"ID": 102, "TrapEnableTime": 2, "TrapActiveStartTime": 1,
    "TrapActiveDurationTime": 3, "TrapActiveApplyIntervalTime": 0.5, "TrapActionList": [500, 501]}])");
  TBL::TRAPLEVELDATA_TABLE::LoadFromJson(R"([{"ID": 103, "TrapEnableTime": -1, "TrapActiveStartTime": 0.5,
    "TrapActiveDurationTime": 1, "TrapActiveApplyIntervalTime": 0.25, "TrapActionList": [502]}])");
  BattleTrap plain(kTrapId, kTimed, 2, 1, kTrapCell, kRed);
  EXPECT_EQ(plain.m_eBattleTrapState, TrapState::BattleTrapStateType_Wait);
  EXPECT_EQ(plain.m_fTrapEnableTime, 2);
  EXPECT_EQ(plain.m_TrapActionList, (std::vector<int32_t>{500, 501}));

  BattleTrap levelled(kTrapId, kTimed, 2, 3, kTrapCell, kRed);  // level row 3 + 100
  EXPECT_EQ(levelled.m_eTrapActiveType, TBL::E_TRAPACTIVETYPE::Time);
  // Level values are added to the grade's, and a negative one shortens a time: 2 - 1 = 1, 1 + 0.5
  // = 1.5, 3 + 1 = 4, 0.5 + 0.25 = 0.75. Action 502 goes behind the grade's own two.
  EXPECT_EQ(levelled.m_fTrapEnableTime, 1);
  EXPECT_EQ(levelled.m_fTrapActiveStartTime, 1.5f);
  EXPECT_EQ(levelled.m_fTrapActiveDurationTime, 4);
  EXPECT_EQ(levelled.m_fTrapActiveApplyIntervalTime, 0.75f);
  EXPECT_EQ(levelled.m_TrapActionList, (std::vector<int32_t>{500, 501, 502}));

  BattleTrap noGrade(kTrapId, kStepOn, 2, 1, kTrapCell, kBlue);  // no grade row 202
  EXPECT_EQ(noGrade.m_eBattleTrapState, TrapState::BattleTrapStateType_None);
  EXPECT_EQ(noGrade.m_iTableID, kStepOn);
  EXPECT_EQ(noGrade.m_iPositionIndex, kTrapCell);
  EXPECT_TRUE(noGrade.m_TrapActionList.empty());
  noGrade.ProcessBattleTrapAction(10);  // only the clock runs
  EXPECT_TRUE(host.trapChanges.empty());

  levelled.Reset();
  EXPECT_EQ(levelled.m_iTableID, 0);
  // The cleared cell is -1 because 0 is the index of a real cell.
  EXPECT_EQ(levelled.m_iPositionIndex, -1);
  EXPECT_EQ(levelled.m_eBattleTrapState, TrapState::BattleTrapStateType_None);
  EXPECT_EQ(levelled.m_fTrapActiveDurationTime, 0);
  EXPECT_TRUE(levelled.m_TrapActionList.empty());
}

TEST_F(BattleTrapRulesTest, ATrapActionReachesItsRangeAndTeam) {
  // Around the trap on cell 12 (row 2, column 2 of five): its own side on 12 and 7, enemies on 13
  // and 18 (next to it), 24 (two away), 16 (next to it, lower left) and a fallen one on 17.
  victim->TeamType = kRed;
  Spawn(5, 7, kRed);
  Spawn(3, 13, kBlue);
  Spawn(4, 18, kBlue);
  Spawn(6, 24, kBlue);
  Spawn(7, 16, kBlue);
  Spawn(8, 17, kBlue)->Live = false;
  struct Case {
    Range range;
    int32_t applyType;
    std::vector<int32_t> ids;
  };
  // IDs are compared in order. Apply type 0 is enough for the two whole-team ranges but leaves
  // EightSquare empty. The fallen character 8 is still returned by the team and square ranges,
  // though not by Cross. TargetUpperLeftSquare finds 7 on cell 16, which is 12 + 5 - 1.
  const Case cases[] = {
      {Range::TargetOne, BattleTrap::kSameTeam, {2}},
      {Range::TargetOne, BattleTrap::kEnemyTeam, {}},
      {Range::AllFriendlyTeams, 0, {2, 5}},
      {Range::AllEnemyTeams, 0, {3, 4, 6, 7, 8}},
      {Range::EightSquare, BattleTrap::kEnemyTeam, {3, 4, 7, 8}},
      {Range::EightSquare, BattleTrap::kSameTeam, {2, 5}},
      {Range::EightSquare, 0, {}},
      {Range::DoubleEightSquare, BattleTrap::kEnemyTeam, {3, 4, 6, 7, 8}},
      {Range::Cross, BattleTrap::kEnemyTeam, {3}},  // 12, 17, 7, 11, 13: the fallen one is not on 17
      {Range::Cross, BattleTrap::kSameTeam, {2, 5}},
      {Range::TargetUpperLeftSquare, BattleTrap::kEnemyTeam, {7}},
      {Range::Laser, BattleTrap::kEnemyTeam, {}},
  };
  BattleTrap trap(kTrapId, kTimed, 1, 1, kTrapCell, kRed);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "range " << static_cast<int>(c.range) << ", apply type " << c.applyType);
    std::vector<int32_t> ids;
    for (BattleCharacter* reached : trap.GetTrapActionApplyBattleCharacterList(kTrapCell, kRed, c.range, c.applyType))
      ids.push_back(reached->CharacterID);
    EXPECT_EQ(ids, c.ids);
  }
}

TEST_F(BattleTrapRulesTest, ATrapDealsTruncatedDamageAndGivesKnownBuffsAndNothingElse) {
  // The 990 HP expected below needs row 500 from SetUp, so this load has to add to the table, not
  // replace it.
  TBL::ACTIONDATA_TABLE::LoadFromJson(R"([
    {"ID": 510, "ActionType": 0, "TargetRangeType": 1, "TeamType": 2, "ActionID": 8},
    {"ID": 511, "ActionType": 0, "TargetRangeType": 1, "TeamType": 2, "ActionID": 99},
    {"ID": 512, "ActionType": 5, "TargetRangeType": 1, "TeamType": 2, "ActionValue": 50}])");
  TBL::BUFFDATA_TABLE::LoadFromJson(R"([{"ID": 8, "BuffType": 0, "ApplyValue": 5}])");
  BattleTrap trap(kTrapId, kTimed, 1, 1, kTrapCell, kRed);
  // Two of the five have an effect: 500 takes 10 HP and 510 gives buff 8. Action 511 names buff
  // 99, which has no row, 512 is of a type that deals none of its 50, and 999 has no action row.
  trap.m_TrapActionList = {kStab, 510, 511, 512, 999};
  trap.DoTrapAction();
  EXPECT_EQ(victim->HP, 990);  // 10.9 truncated
  ASSERT_EQ(victim->m_ApplyBuffList.size(), 1u);
  EXPECT_EQ(victim->m_ApplyBuffList[0].m_iBuffID, 8);
}

engine::Object* BuildGlow(engine::Object* parent) {
  auto* root = engine::Object::Create("Glow", parent);
  root->AddComponent<DefultManagedPrefab>();
  return root;
}
REGISTER_TEMPLATE("Test/TrapFx/Glow", BuildGlow);
REGISTER_TEMPLATE("Test/TrapFx/Spark", BuildGlow);

TEST_F(BattleTrapRulesTest, PreparingTheVisualPoolsTheEffectOfEachStateWithBothAPathAndAName) {
  auto* trap = engine::Object::Create("Trap")->AddComponent<Trap>();
  trap->WaitPath = "Test/TrapFx/Glow";
  trap->WaitName = "Glow";
  trap->EnablePath = "Test/TrapFx/Spark";  // no name: not loaded
  trap->ActiveName = "Smoke";              // no path
  trap->ExpiredPath = "Test/TrapFx/Missing";
  trap->ExpiredName = "Missing";
  // Only the Wait effect has a name and a path that leads to a template. Expired has both strings,
  // but nothing is registered under its path, so it must not leave a pool behind.
  trap->PreLoad();
  const auto& pools = ObjectPoolManager::Instance()->DicEffectPool;
  EXPECT_EQ(pools.size(), 1u);
  EXPECT_TRUE(pools.contains("Glow"));
}

}  // namespace
}  // namespace tavoril
