// The client-run round's driver: the trap hold, the teleports and jumps of a round's first step,
// the landing cell, the outcome handed to each character's AI and the round's report, and the
// field queries the AI asks.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "battle/field/battle_character.h"
#include "battle/field/character_ai.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "data/tbl.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "net/network_manager.h"
#include "testing/recording_battle_ui.h"
#include "testing/recording_tutorial_agent.h"
#include "testing/test_world.h"
#include "tests/battle/field/field_fakes.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;

// Plays client-run rounds on a virtual clock and checks what the driver does to characters, cells
// and flags on each fixed step. The fixture prepares the BattleManager and a grid, Add puts
// characters with a fake AI on it, and StartRound queues the Play state and waits until the round
// runs. After that one world.Step is one driver step, and the updates, jumps and targets recorded
// by the fake AIs show what reached them. The landing cell and field query tests skip StartRound
// and ask the manager or the grid directly. Tables and several managers outlive a test, so
// TearDown clears them.
constexpr float kStep = 0.25f;
// The map has 8 rows of 5 columns and cell = row * 5 + column. Cell 12 is row 2, column 2, and
// cells 2 and 37 are the two ends of its column.
constexpr int32_t kMap = 91;
// 802 and 803 are both jumps, but 803 has no ApplyValue in its table row and so jumps for no time
// at all.
constexpr int32_t kTeleportBuff = 801, kJumpBuff = 802, kStillJumpBuff = 803;

class PveRoundDriverTest : public ::testing::Test {
 protected:
  // The fixed step, zone, seat and seed must be in place before the clock advances, because the
  // manager's set-up runs during that advance. The AI process is switched on last, after the
  // tables and the grid it works with exist.
  void SetUp() override {
    world.SetFixedDeltaTime(kStep);
    NetworkManager::Instance()->SetBattleZoneType(NT::BattleZoneType_PVE);
    NetworkManager::Instance()->SetLocationType(NT::BattleLocationType_South);
    ui = engine::Object::Create("BattleUI")->AddComponent<RecordingBattleUI>();
    bm = BattleManager::Instance();
    bm->battleUI = ui->GetHandle<BattleUI>();
    bm->BattleRandomSeed = 42;
    world.Advance(RecordingBattleUI::kVersusSeconds + 0.5, kStep);  // the set-up and its intro
    TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([{"ID": 91, "RowCount": 8, "ColumnCount": 5,
        "CellWidth": 3.82, "CellHeight": 5.25, "OriginPos_X": -9.55, "OriginPos_Z": -20}])");
    TBL::BUFFDATA_TABLE::LoadFromJson(R"([{"ID": 801, "BuffType": 8}, {"ID": 802, "BuffType": 11, "ApplyValue": 0.5},
        {"ID": 803, "BuffType": 11}])");
    grid = GridManager::Instance();
    grid->InitializeMapData(kMap, false);
    bm->m_bEnablePVEAIProcess = true;
  }
  void TearDown() override {
    TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
    TBL::BUFFDATA_TABLE::Clear();
    UIManager::Reset();
    UserInfoManager::Reset();
    NetworkManager::Reset();
  }

  // A cell of -1 makes a character that stands nowhere: it joins the field's list without a
  // position or a mark on the grid. Otherwise the cell is recorded twice, in the character and in
  // the grid, and the two must agree. Callers keep the ids distinct.
  BattleCharacter* Add(int32_t id, int32_t cell, bool enemy) {
    auto* c = engine::Object::Create("Character")->AddComponent<BattleCharacter>();
    c->CharacterID = id;
    c->Enemy = enemy;
    c->State = CharacterState::IDLE;
    if (cell >= 0) {
      c->SetPosition(cell);
      grid->SetLocatedCharacterIDByIndex(cell, id);
    }
    c->SetBattleAIProcess(std::make_unique<FakeCharacterAI>());
    bm->m_listCharacterInfo.push_back(c->GetHandle<BattleCharacter>());
    return c;
  }
  // The cast holds only for characters made by Add, which gives each of them a FakeCharacterAI.
  static FakeCharacterAI& AI(BattleCharacter* c) { return *static_cast<FakeCharacterAI*>(c->BattleAIProcess()); }
  void Block(std::initializer_list<int32_t> cells) {
    for (int32_t cell : cells) grid->SetMarkObstacleByIndex(cell, true);
  }
  // A cell outside the set is closed even if a character is about to stand on it; Add places the
  // character there all the same.
  void BlockAllBut(std::set<int32_t> open) {
    for (int32_t cell = 0; cell < grid->MaxTileCount(); ++cell)
      if (!open.count(cell)) grid->SetMarkObstacleByIndex(cell, true);
  }
  // The Play state has begun its client-run round.
  void StartRound() {
    bm->AddBattleStateCommandInfo(std::make_unique<BattleStateCommandInfo>(NT::BattleGameState_Play, false));
    // The command is only queued above. The wait ends when the round-end flag has fallen and the
    // fight effect is over, and fails after 5 virtual seconds. A fatal failure leaves this helper
    // only, so the calling test runs on with the failure recorded.
    ASSERT_TRUE(world.RunUntil([&] { return !bm->m_bEnablePVEAIProcessRoundEnd && !ui->IsPlayRoundFightEffect(); },
                               5, kStep));
    for (auto& c : bm->m_listCharacterInfo) AI(c.get()).updates.clear();
  }
  // An unknown id gives 0, just like a character that has not stepped yet, so a 0 alone does not
  // prove that the character exists.
  int StepsOf(int32_t id) const {
    BattleCharacter* c = bm->FindCharacter(id);
    return c ? static_cast<int>(AI(c).updates.size()) : 0;
  }

  engine::TestWorld world;
  RecordingBattleUI* ui = nullptr;
  BattleManager* bm = nullptr;
  GridManager* grid = nullptr;
};

// ---- Landing cell ----

TEST_F(PveRoundDriverTest, TheLandingCellIsTheFarthestFreeCellForwardAndOnlyThePlayersSideLooksAlongTheRow) {
  struct Case {
    const char* name;
    bool enemy;
    int32_t from;
    std::set<int32_t> open;  // every other cell is blocked
    int32_t expected;
  };
  const std::set<int32_t> all = [] {
    std::set<int32_t> s;
    for (int32_t i = 0; i < 40; ++i) s.insert(i);
    return s;
  }();
  // Within one row red prefers its own column, then the left, then the right: with 31 and 33 open,
  // both in row 6, it lands on 31. Blue looks only along its own column, so from 27 the open cells
  // 1, 3, 6 and 8 are no use to it.
  const Case cases[] = {
      {"red, its column free", false, 12, all, 37},
      {"red, only 33 free", false, 12, {33}, 33},
      {"red, 31 before 33", false, 12, {31, 33}, 31},
      {"red, left before right", false, 12, {36, 38}, 36},
      {"red, nothing forward", false, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, -1},
      {"blue, farthest first", true, 27, all, 2},
      {"blue, the next when 2 is taken", true, 27, {7, 12, 17, 22}, 7},
      {"blue, no sideways", true, 27, {1, 3, 6, 8}, -1},
      {"red on the last row", false, 37, all, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilding the grid wipes the obstacles of the case before; otherwise cells blocked there
    // would stay closed here.
    grid->InitializeMapData(kMap, false);
    bm->m_listCharacterInfo.clear();
    BlockAllBut(c.open);
    BattleCharacter* ch = Add(1, c.from, c.enemy);
    EXPECT_EQ(bm->GetBattleCharacterTeleportCellIndex(ch), c.expected);
  }
  EXPECT_EQ(bm->GetBattleCharacterTeleportCellIndex(nullptr), -1);
  EXPECT_EQ(bm->GetBattleCharacterTeleportCellIndex(Add(2, -1, false)), -1);
}

// Which way is forward depends on the seat. Seen from the north the own character on 27 heads for
// row 0 and the enemy on 12 for row 7, the reverse of the south seat.
TEST_F(PveRoundDriverTest, FromTheNorthSeatBothSidesStillLandForward) {
  NetworkManager::Instance()->SetLocationType(NT::BattleLocationType_North);
  grid->InitializeMapData(kMap, true);
  // The player's characters hold the high cells there.
  EXPECT_EQ(bm->GetBattleCharacterTeleportCellIndex(Add(1, 27, false)), 2);
  EXPECT_EQ(bm->GetBattleCharacterTeleportCellIndex(Add(2, 12, true)), 37);
}

// ---- The round's steps ----

TEST_F(PveRoundDriverTest, AfterServerTrapsTheCharactersStartOneSecondLater) {
  Add(1, 7, false);
  Add(2, 32, true);
  bm->m_BattleTrapInfoList.emplace_back(1, 0, 0, 0, 22, NT::BattleTeamType_Blue);
  // With this flag up the driver holds the characters back at the start of the round, while the
  // traps go on.
  bm->m_bPrevProcessBattleTrap = true;
  StartRound();
  const float trapTime = bm->m_BattleTrapInfoList[0].m_fTrapCurrentTime;
  // Three steps make 0.75 seconds and the hold stands; the fourth reaches 1.0, lifts it and
  // already gives the characters their first step. A step of 0.25 is exact in binary, so the sums
  // can be compared with EXPECT_EQ.
  world.Step(kStep);
  world.Step(kStep);
  world.Step(kStep);
  EXPECT_EQ(StepsOf(1), 0);
  EXPECT_TRUE(bm->m_bPrevProcessBattleTrap);
  EXPECT_EQ(bm->m_BattleTrapInfoList[0].m_fTrapCurrentTime, trapTime + 3 * kStep);  // the trap kept stepping
  world.Step(kStep);
  EXPECT_EQ(StepsOf(1), 1);
  EXPECT_FALSE(bm->m_bPrevProcessBattleTrap);
  EXPECT_EQ(bm->m_fPrevProcessBattleTrapDelayTime, 0);
}

TEST_F(PveRoundDriverTest, EveryCharacterStepsWithTheFixedStepAndTheOutcome) {
  Add(1, 7, false);
  Add(2, 32, true);
  StartRound();
  world.Step(kStep);
  for (int32_t id : {1, 2}) {
    using Update = std::pair<float, NT::BattleResultType>;
    EXPECT_EQ(AI(bm->FindCharacter(id)).updates, (std::vector<Update>{{kStep, NT::BattleResultType_None}}));
  }
}

TEST_F(PveRoundDriverTest, ATeleportedCharacterSkipsExactlyOneStepAndAFailedTeleportKeepsItsBuff) {
  BattleCharacter* jumper = Add(1, 12, false);
  BattleCharacter* stuck = Add(2, 27, true);
  Add(3, 8, false);
  AI(jumper).target = stuck;
  // Column 2 is shut from row 0 to row 4, so the enemy on 27 has nowhere to land while the jumper
  // on 12 still finds 37. Without the mark on 12 that cell would come free when the jumper leaves,
  // and the enemy could land there.
  Block({2, 7, 12, 17, 22});  // 12 stays closed once left
  jumper->TakeBuff(kTeleportBuff, 0, true);
  stuck->TakeBuff(kTeleportBuff, 0, true);
  ASSERT_TRUE(jumper->CheckApplyBuff(TBL::E_BUFFTYPE::Teleport));
  StartRound();
  world.Step(kStep);
  EXPECT_EQ(jumper->CurrentIndex(), 37);
  EXPECT_EQ(grid->GetLocatedCharacterID(37), 1);
  EXPECT_EQ(grid->GetLocatedCharacterID(12), 0);
  EXPECT_EQ(AI(jumper).target, nullptr);  // it forgets whom it was after
  EXPECT_FALSE(jumper->CheckApplyBuff(TBL::E_BUFFTYPE::Teleport));
  EXPECT_EQ(StepsOf(1), 0);
  // Without a landing cell nothing moves, the buff stays and the character keeps stepping.
  EXPECT_EQ(stuck->CurrentIndex(), 27);
  EXPECT_TRUE(stuck->CheckApplyBuff(TBL::E_BUFFTYPE::Teleport));
  EXPECT_EQ(StepsOf(2), 1);
  EXPECT_EQ(StepsOf(3), 1);
  // The teleport costs one step and no more: after three steps the jumper has 2 updates where
  // character 3 has 3.
  world.Step(kStep);
  world.Step(kStep);
  EXPECT_EQ(StepsOf(1), 2);
  EXPECT_EQ(StepsOf(3), 3);
  EXPECT_EQ(stuck->CurrentIndex(), 27);  // not tried again this round
}

TEST_F(PveRoundDriverTest, AJumpGoesForwardOverItsValueAndAnyJumpBuffIsSpentAndSkipsAStep) {
  BattleCharacter* jumper = Add(1, 12, false);
  BattleCharacter* still = Add(2, 13, false);
  jumper->TakeBuff(kJumpBuff, 0, true);
  still->TakeBuff(kStillJumpBuff, 0, true);
  Add(3, 32, true);
  StartRound();
  world.Step(kStep);
  // The AI gets the landing cell and the buff's ApplyValue as the duration. Spending the buff and
  // skipping the step do not depend on a jump taking place, as the character with 803 shows.
  EXPECT_EQ(AI(jumper).jumps, (std::vector<std::pair<int32_t, float>>{{37, 0.5f}}));
  EXPECT_TRUE(AI(still).jumps.empty());  // a jump of no duration goes nowhere
  for (BattleCharacter* c : {jumper, still}) EXPECT_FALSE(c->CheckApplyBuff(TBL::E_BUFFTYPE::Jump));
  EXPECT_EQ(StepsOf(1), 0);
  EXPECT_EQ(StepsOf(2), 0);
  EXPECT_EQ(StepsOf(3), 1);
  world.Step(kStep);
  EXPECT_EQ(StepsOf(1), 1);
}

// ---- The outcome ----

TEST_F(PveRoundDriverTest, TheOutcomeReachesEveryAIOnceAndEndsTheRound) {
  struct Case {
    const char* name;
    int red, blue;      // live characters of each side
    float limit;        // the round limit; the clock has passed it when above 0
    NT::BattleResultType result;
  };
  // An empty side decides the round with no limit set. Once the limit has passed, the side with
  // more live characters wins, so 2 against 3 goes to blue.
  const Case cases[] = {
      {"both wiped at once", 0, 0, 0, NT::BattleResultType_Draw},
      {"red wiped", 0, 2, 0, NT::BattleResultType_BlueWin},
      {"blue wiped", 1, 0, 0, NT::BattleResultType_RedWin},
      {"limit, 3 against 3", 3, 3, 0.1f, NT::BattleResultType_Draw},
      {"limit, 2 against 3", 2, 3, 0.1f, NT::BattleResultType_BlueWin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bm->m_listCharacterInfo.clear();
    // The limit of the case before is lifted until StartRound is done, so that the time spent
    // waiting there cannot decide the round.
    bm->BattleRoundLimitTime = 0;
    // StartRound waits for this flag to fall, so it has to be up before each round; otherwise the
    // wait could end before the round has begun.
    bm->m_bEnablePVEAIProcessRoundEnd = true;
    grid->InitializeMapData(kMap, false);
    int32_t id = 1;
    // Each side gets three characters and the surplus is dead. The case 0 against 2 thus has six
    // on the field and two alive, which lets the check below cover the fallen.
    for (int i = 0; i < 3; ++i) Add(id++, i, false)->Live = i < c.red;
    for (int i = 0; i < 3; ++i) Add(id++, 35 + i, true)->Live = i < c.blue;
    StartRound();
    bm->BattleRoundLimitTime = c.limit;
    // The clock is put on the limit itself, so the next step finds the time used up.
    bm->fBattlePlayTime = c.limit;
    world.Step(kStep);
    // The fallen step too: they show the result.
    for (auto& ch : bm->m_listCharacterInfo) {
      const auto& updates = AI(ch.get()).updates;
      ASSERT_EQ(updates.size(), 1u);
      EXPECT_EQ(updates[0].second, c.result);
    }
    EXPECT_TRUE(bm->m_bEnablePVEAIProcessRoundEnd);
    EXPECT_EQ(ui->CountOf("CloseRoundLimitTimeCountDown"), 1u);
    world.Step(kStep);
    EXPECT_EQ(StepsOf(1), 1);  // over: the driver rests until the next round
    ui->ClearCalls();
  }
}

TEST_F(PveRoundDriverTest, TheBotTutorialHandsTheRoundEndToItsAgentAndTheMazeTutorialToNobody) {
  auto* agent = engine::Object::Create("TutorialAgent")->AddComponent<RecordingTutorialAgent>();
  UIManager::Instance()->IsTutorial = true;
  // The maze tutorial has to go first: the agent's list grows over both rounds, and the step
  // MazeEnd, which turns the run into the bot tutorial, is not taken back.
  for (bool botTutorial : {false, true}) {
    SCOPED_TRACE(botTutorial ? "bot tutorial" : "maze tutorial");
    if (botTutorial) UserInfoManager::Instance()->SetTutorialStep(TutorialID::MazeEnd);
    bm->m_listCharacterInfo.clear();
    bm->m_bEnablePVEAIProcessRoundEnd = true;
    Add(1, 7, false);
    Add(2, 32, true)->Live = false;
    StartRound();
    world.Step(kStep);
    ASSERT_EQ(agent->roundEnds.size(), botTutorial ? 1u : 0u);
  }
  EXPECT_EQ(agent->roundEnds[0].resultType, NT::BattleResultType_RedWin);
  EXPECT_FALSE(agent->roundEnds[0].perfectWin);  // one live character is no perfect win
}

// ---- Field queries ----

TEST_F(PveRoundDriverTest, AttackReachWaitsForATargetWalkingIntoRange) {
  // Cells 7 and 27 are four rows apart, beyond a range of 1, while 12 is in the row next to 7.
  // COMA outweighs distance: at the end the target still stands on 12 and cannot be attacked.
  BattleCharacter* attacker = Add(1, 7, false);
  attacker->AttackRange = 1;
  BattleCharacter* target = Add(2, 27, true);
  EXPECT_EQ(bm->CheckAttackEnable(*attacker, *target), AttackCheckType::AttackDisable);
  target->State = CharacterState::FOLLOW;
  target->MovingPosition = *grid->GetBattleZoneCellPosition(12);
  EXPECT_EQ(bm->CheckAttackEnable(*attacker, *target), AttackCheckType::Wait);
  target->State = CharacterState::IDLE;  // the destination counts only while it walks
  EXPECT_EQ(bm->CheckAttackEnable(*attacker, *target), AttackCheckType::AttackDisable);
  target->SetPosition(12);
  EXPECT_EQ(bm->CheckAttackEnable(*attacker, *target), AttackCheckType::AttackEnable);
  target->State = CharacterState::COMA;
  EXPECT_EQ(bm->CheckAttackEnable(*attacker, *target), AttackCheckType::AttackDisable);
}

TEST_F(PveRoundDriverTest, TheNearestEnemyIsTheClosestActionableOneAndTheFirstOnATie) {
  BattleCharacter* me = Add(1, 12, false);
  Add(2, 13, false);                              // a friend
  BattleCharacter* left = Add(3, 16, true);       // one row ahead, one column left
  BattleCharacter* right = Add(4, 18, true);      // one row ahead, one column right
  BattleCharacter* ahead = Add(5, 17, true);
  // The enemy on 17 is nearer than those on 16 and 18, yet it is passed over while this flag is
  // up. The other two are equally far away, so the one added first wins.
  ahead->m_bProcessTeleportBuff = true;           // sits this step out
  EXPECT_EQ(bm->FindNearEnemyCharacter(me), left);
  left->Live = false;
  EXPECT_EQ(bm->FindNearEnemyCharacter(me), right);
  EXPECT_EQ(bm->FindNearEnemyCharacter(nullptr), nullptr);
  EXPECT_EQ(bm->GetLiveEnemyCharacterCount(me), 2);  // the one sitting out is still alive
  EXPECT_EQ(bm->GetLiveEnemyCharacterCount(right), 2);
}

TEST_F(PveRoundDriverTest, ThePathFinderPassesTheCellOfAWalkerThatTheFieldHoldsNowUnderItsId) {
  BlockAllBut({0, 5, 10});  // the only way from 0 to 10 leads through the character on 5
  auto passes = [&] { return grid->GetFindPath(0, 10).has_value(); };
  BattleCharacter* walker = Add(7, 5, false);
  walker->FindMovePosition = true;
  EXPECT_TRUE(passes());
  walker->FindMovePosition = false;
  EXPECT_FALSE(passes());
  // The field emptied and filled again in place: another id where the walker stood in the list,
  // a walker of its id behind.
  bm->m_listCharacterInfo.clear();
  // The cell knows its occupant only by the id 7, so the character must be looked up afresh for
  // each search. A remembered place in the list would now lead to id 9, which is not walking.
  Add(9, -1, false);
  BattleCharacter* successor = Add(7, 5, false);
  successor->FindMovePosition = true;
  EXPECT_TRUE(passes());
  engine::Destroy(&successor->GetObject());
  world.Advance(kStep, kStep);
  EXPECT_FALSE(passes());  // gone from the field, its mark still on the cell
}

TEST_F(PveRoundDriverTest, ABuffsRangeTakesTheEightCellsAroundBySide) {
  BattleCharacter* me = Add(1, 12, false);
  BattleCharacter* friendNear = Add(2, 13, false);
  Add(3, 14, false);  // two columns away
  BattleCharacter* enemyNear = Add(4, 17, true);
  using Range = TBL::E_BUFFEFFECTRANGETYPE;
  using List = std::vector<BattleCharacter*>;
  // The last argument picks the side: 1 is the own side with the asker included, 2 the enemies, 3
  // the asker alone. Cells 13 and 17 touch 12. The lists are compared in order, which here is the
  // order of adding.
  EXPECT_EQ(bm->GetBuffEffectRangeApplyBattleCharacterList(me, Range::EightSquare, 1), (List{me, friendNear}));
  EXPECT_EQ(bm->GetBuffEffectRangeApplyBattleCharacterList(me, Range::EightSquare, 2), (List{enemyNear}));
  EXPECT_EQ(bm->GetBuffEffectRangeApplyBattleCharacterList(me, Range::EightSquare, 3), (List{me}));
  EXPECT_TRUE(bm->GetBuffEffectRangeApplyBattleCharacterList(me, Range::None, 1).empty());
}

TEST_F(PveRoundDriverTest, TheFightsStreamFollowsItsSeedAndNotTheProcessWideSource) {
  engine::RandomStream expected(42);
  // This draw from the shared source must not shift the fight's stream, which SetUp seeded with
  // 42. The comparison also needs the fight's stream to be unused so far, since expected starts at
  // its first number.
  engine::Random::Value();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bm->BattleRandom().Range(0, 1000), expected.Range(0, 1000));
  EXPECT_EQ(&BattleFieldHost::Current()->BattleRandom(), &bm->BattleRandom());
}

}  // namespace
}  // namespace tavoril
