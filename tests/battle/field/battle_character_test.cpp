/*
 * Drives a BattleCharacter through commands such as move, dash, wait, attack, jump and shoot, and
 * checks its position, state, animator history, grid marks and pooled effects. The fixture builds
 * a small map, installs a fake host and spawns models from templates registered here, while
 * recording fakes keep what the character asked of its AI and its bullets. Time advances in two
 * ways: direct state updates of a fixed length for moves and dashes, or the test world's clock for
 * turns, jumps and the engine's own stepping. The grid, pools, tables and battle zone type are
 * reached through shared instances, so a mark or pooled object left by one step is visible to the
 * next. Where a loop covers both zones, the replayed case therefore runs before the maze.
 */
#include "battle/field/battle_character.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/bullet_shot.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/screen/hud.h"
#include "data/tbl.h"
#include "engine/anim/animator.h"
#include "engine/scene/templates.h"
#include "net/network_manager.h"
#include "field_fakes.h"
#include "sample_maps.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

using engine::Vec3;
using State = CharacterState;

// Cells are numbered along x first, five to a row, so cell 7 is row 1, column 2 and its centre is
// at x = 5, z = 3. Cell 0 is centred at x = 1, z = 1, which is why the expected x values start
// from 1.
constexpr int kSquareMap = 1;   // 6 rows x 5 columns of 2 x 2 at the origin: neighbours are 2 apart
// Cell 12 is row 2, column 2: -5 + 2 * 2 + 1 = 0 on both axes.
constexpr int kCentredMap = 2;  // the same around the origin: cell 12's centre is exactly zero
// Seconds per direct update; 50 of them make one second.
constexpr float kStep = 0.02f;

// Tests flip `simulated` to choose between a fight replayed from the server and one the client
// runs itself. The character reaches this object through BattleFieldHost, so a change counts from
// the next query.
struct FakeHost final : IBattleFieldHost {
  bool simulated = false;
  engine::Object* hudRoot = nullptr;
  bool IsEnablePVEAIProcess() const override { return simulated; }
  engine::Object* HUDRoot() const override { return hudRoot; }
  void CharacterDie(int32_t, int32_t, bool, int32_t, int32_t) override {}
  int32_t GetCurrentRoundSoulPointPerPawn() const override { return 0; }
  void AddTeamDeathCount(bool) override {}
};

// Counts what the character asks of its AI.
struct RecordingAI final : ICharacterAI {
  // Counters rather than flags, so a call made twice fails the test as surely as one not made.
  int nextActions = 0, clearedTargets = 0, dashFinishes = 0;
  void ProcessNextAction(float) override { ++nextActions; }
  void ClearTarget() override { ++clearedTargets; }
  void ProcessDashFinish() override { ++dashFinishes; }
  const BattleCharacter* Target() const override { return nullptr; }
  void SetTarget(BattleCharacter*) override {}
  void SetActiveProcess(bool, BattleCharacter*, int32_t, int32_t, int32_t, float) override {}
  AttackTiming& Timing() override { return timing; }
  bool IsSkillPlay() const override { return false; }
  TBL::E_TARGETRANGETYPE SkillTargetRangeType() const override { return TBL::E_TARGETRANGETYPE::TargetOne; }
  const std::vector<int32_t>& SkillApplyCellIndexList() const override { return cells; }
  bool IsRevivalRunning() const override { return false; }
  void SetEnableRevivalProcess(bool, int32_t, float, int32_t, int32_t) override {}
  void ClearJump() override {}
  void JumpMove(int32_t, float) override {}
  // Timing() and SkillApplyCellIndexList() return references, so the objects behind them have to
  // live as long as the AI does.
  AttackTiming timing;
  std::vector<int32_t> cells;
};

// A pooled bullet that keeps what it was fired with.
class FakeBullet final : public ManagedPrefab, public IBulletShot {
 public:
  // -1 marks a value that was not set, which keeps an unfired bullet apart from one fired with a
  // lateness of 0.
  float speed = -1, late = -1;
  engine::Handle<BattleCharacter> target;
  void PreLoad() override {}
  // Keeps the target as a handle, as it is passed, so the test can compare it with the enemy after
  // the shot.
  void SetShot(float s, engine::Handle<BattleCharacter> t) override { speed = s, target = t; }
  void SetFire(float l) override { late = l; }
};

// Builds a one-object template whose root carries a T. The component type decides what a shot
// finds on the pooled effect: FakeBullet is an IBulletShot, DefultManagedPrefab is used as an
// effect that is none.
template <typename T>
engine::TemplateBuilder EffectOf(std::string name) {
  // The name is captured by value because the builder is kept by the registration and runs long
  // after this function has returned.
  return [name](engine::Object* parent) {
    auto* root = engine::Object::Create(name, parent);
    root->AddComponent<T>();
    return root;
  };
}
REGISTER_TEMPLATE("Test/Effect/Arrow", EffectOf<FakeBullet>("Arrow"));
REGISTER_TEMPLATE("Test/HUD", EffectOf<RecordingHUD>("HUD"));
REGISTER_TEMPLATE("Test/Effect/Bolt", EffectOf<FakeBullet>("Bolt"));
REGISTER_TEMPLATE("Test/Effect/Burst", EffectOf<DefultManagedPrefab>("Burst"));

using engine::anim::Animator;
using Kind = Animator::Record::Kind;

// Builds the animator graph both models share. With `alternates` it also gets the ATTACK_FIRST
// bool and a second attack clip behind it; without it, an attack trigger can lead to ATTACK_1
// alone.
std::shared_ptr<const engine::anim::AnimatorController> KnightController(bool alternates) {
  using engine::anim::AnimatorParameterType;
  engine::anim::AnimatorController controller;
  for (const char* trigger : {"IDLE", "FOLLOW", "ATTACK", "SPECIAL_ATTACK", "SKILL", "JUMP", "DIE", "WIN"}) {
    controller.parameters.push_back({trigger, AnimatorParameterType::Trigger});
    // Triggers lead to a state of the same name, except ATTACK, whose clips are numbered: its
    // plain transition goes to ATTACK_1.
    controller.transitions.push_back(
        {"", trigger == std::string("ATTACK") ? "ATTACK_1" : trigger, {{trigger}}});
  }
  controller.parameters.push_back({"OnSkill", AnimatorParameterType::Bool});
  if (alternates) {
    controller.parameters.push_back({"ATTACK_FIRST", AnimatorParameterType::Bool});
    // Placed before the plain ATTACK transition, because the condition of that one holds as well
    // whenever the trigger is set. Behind it, ATTACK_2 would lose to ATTACK_1 even while
    // ATTACK_FIRST is false.
    controller.transitions.insert(
        controller.transitions.begin(),
        {"", "ATTACK_2", {{"ATTACK"}, {"ATTACK_FIRST", engine::anim::ConditionMode::IfNot}}});
  }
  using engine::anim::AnimatorState;
  // Idling, walking and winning loop; attacks and skills fall back to IDLE when their clip ends.
  // JUMP and DIE do neither, so another command has to lead out of them.
  controller.states = {AnimatorState("IDLE", 1).Looping(),
                       AnimatorState("FOLLOW", 1).Looping(),
                       AnimatorState("ATTACK_1", 0.8f).Then("IDLE"),
                       AnimatorState("ATTACK_2", 0.8f).Then("IDLE"),
                       AnimatorState("SPECIAL_ATTACK", 1).Then("IDLE"),
                       AnimatorState("SKILL", 1.5f).Then("IDLE"),
                       AnimatorState("JUMP", 1),
                       AnimatorState("DIE", 1),
                       AnimatorState("WIN", 1).Looping()};
  return std::make_shared<const engine::anim::AnimatorController>(std::move(controller));
}

// A model as the pools hand it out: the character on the root, the animator on the model below.
engine::TemplateBuilder CharacterModel(std::string name, bool alternates) {
  return [name, alternates](engine::Object* parent) {
    auto* root = engine::Object::Create(name, parent);
    root->AddComponent<BattleCharacter>();
    engine::Object::Create("Model", root)
        ->AddComponent<Animator>()
        ->SetController(KnightController(alternates));
    engine::Object::Create("Shadow", root);
    return root;
  };
}
// The knight has two attack clips and the slime one. Tests that need a predictable first bullet
// use the slime; the others take the knight by default.
REGISTER_TEMPLATE("Test/Character/Knight", CharacterModel("Knight", true));
REGISTER_TEMPLATE("Test/Character/Slime", CharacterModel("Slime", false));

class BattleCharacterTest : public ::testing::Test {
 protected:
  // Loads two maps that differ in their origin and starts on the square one, not reversed. A test
  // that needs another layout calls InitializeMapData again.
  void SetUp() override {
    TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([
      {"ID": 1, "RowCount": 6, "ColumnCount": 5, "CellWidth": 2, "CellHeight": 2},
      {"ID": 2, "RowCount": 6, "ColumnCount": 5, "CellWidth": 2, "CellHeight": 2, "OriginPos_X": -5,
       "OriginPos_Z": -5}])");
    grid = GridManager::Instance();
    grid->InitializeMapData(kSquareMap, false);
    BattleFieldHost::Set(&host);
  }
  // The host is a member of the fixture, so the global pointer to it is cleared before the object
  // goes. This runs before any member is destroyed, so the test world still exists while the pools
  // and resources are reset.
  void TearDown() override {
    BattleFieldHost::Set(nullptr);
    PrefabConstData::dic.clear();
    ObjectPoolManager::Reset();
    ResourceManager::Reset();
    TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
  }

  // A character of battle id `id` on node `cell`, moving at the given MoveSpeed stat.
  BattleCharacter* Spawn(int32_t id, int32_t cell, float moveSpeed = 1,
                         const char* model = "Test/Character/Knight") {
    // Places the character without marking its cell as occupied on the grid; tests that watch
    // occupant marks set the first one themselves. The speed is added as an origin stat, so a
    // later AddOriginStat adds to it instead of replacing it.
    auto* c = engine::Templates::InstantiateAs<BattleCharacter>(model);
    c->CharacterID = id;
    c->AddOriginStat(CharacterStat::MoveSpeed, moveSpeed);
    c->SetPosition(cell);
    return c;
  }
  // Calls the state update directly instead of going through the engine's fixed step, so it works
  // without InitializeBattleData and moves no clock: coroutines such as turns and jumps do not
  // advance here.
  static void Steps(BattleCharacter* c, int n) {
    for (int i = 0; i < n; ++i) c->ProcessCharacterStateUpdate(kStep);
  }
  // The effect pool of a template, and its name as the character's effect maps give it.
  ObjListPool* EffectPool(const std::string& path) {
    auto prefab = ResourceManager::Instance().LoadAsset(path, AssetKind::Template);
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    pools->AddEffectPool(prefab, false);
    // The map is keyed by the template's own name ("Arrow"), not by its path
    // ("Test/Effect/Arrow"), and `at` throws if the pool was not added. The pointer stays the
    // manager's and must not be used after TearDown resets the pools.
    return pools->DicEffectPool.at(ObjectPoolManager::TemplateName(*prefab)).get();
  }
  static Animator& AnimatorOf(BattleCharacter* c) { return *c->CharacterAnimator.get(); }
  // The names of one kind of the animator's records, in order.
  static std::vector<std::string> Names(BattleCharacter* c, Kind kind) {
    // Copies the names in recorded order, so a comparison checks the sequence and the number of
    // calls as well as which names occur.
    std::vector<std::string> out;
    for (auto& r : AnimatorOf(c).HistoryOf(kind)) out.push_back(r.name);
    return out;
  }
  // The zone type belongs to the shared NetworkManager, so it stays PVE for what follows in the
  // same test.
  void SetPveZone() { NetworkManager::Instance()->SetBattleZoneType(NetworkTavoril::BattleZoneType_PVE); }

  // Declared before the host, so it is constructed first and destroyed last.
  engine::TestWorld world;
  FakeHost host;
  GridManager* grid = nullptr;
};

// The cases sit on both sides of the class limits. Up to 1 the stat is itself the time in seconds;
// above 1 and up to 3 a move takes 0.6 s, up to 4 it takes 0.5 s, and beyond that 0.4 s.
TEST_F(BattleCharacterTest, MoveTimeFollowsTheMoveSpeedClasses) {
  struct Case {
    float moveSpeed, seconds;
  };
  for (auto [moveSpeed, seconds] : std::initializer_list<Case>{
           {0.8f, 0.8f}, {1, 1}, {1.01f, 0.6f}, {3, 0.6f}, {3.5f, 0.5f}, {4, 0.5f}, {4.01f, 0.4f}}) {
    SCOPED_TRACE(moveSpeed);
    BattleCharacter* c = Spawn(1, 0, moveSpeed);
    c->SetMove(1);  // 2 units along x
    ASSERT_EQ(c->State, State::FOLLOW);
    // Five steps are 0.1 s, short enough that even the quickest class is still under way: at 0.4 s
    // the character has covered 0.5 of its 2 units and stands at x = 1.5.
    Steps(c, 5);
    // 0.1 s of a move that takes `seconds`.
    EXPECT_NEAR(c->GetWorldPosition().x, 1 + 2 * 0.1f / seconds, 1e-4f);
    // Removes the character at once so that the next speed starts with cell 0 free of it.
    world.DestroyImmediate(&c->GetObject());
  }
}

TEST_F(BattleCharacterTest, AMoveArrivesWithinAFifthOfAUnitAndSnapsOntoTheCell) {
  BattleCharacter* c = Spawn(1, 0, 1);
  c->SetMove(1);
  // A step covers 2 * 0.02 = 0.04 units, so 44 of them leave 0.24 to go, just outside the arrival
  // distance.
  Steps(c, 44);  // 1.76 of 2 units
  EXPECT_TRUE(c->IsFindMovePosition());
  EXPECT_LT(c->GetWorldPosition().x, 2.8f);
  // The 45th step leaves about 0.2, where float rounding decides, and the 46th 0.16; the third
  // gives the arrival room to happen.
  Steps(c, 3);  // within 0.2 by the last of them
  EXPECT_FALSE(c->IsFindMovePosition());
  EXPECT_EQ(c->GetWorldPosition(), *grid->GetBattleZoneCellPosition(1));
  EXPECT_EQ(c->MovingDistance, 0);
  EXPECT_EQ(c->State, State::FOLLOW);  // until something else changes it
  EXPECT_EQ(c->CurrentIndex(), 0);     // replayed: the server moves the cell
}

// The stat is used as the move's duration, so zero has no speed to derive from it. The character
// has to be put on the cell in a single step, with a finite position.
TEST_F(BattleCharacterTest, AMoveSpeedOfZeroArrivesAtOnce) {
  BattleCharacter* c = Spawn(1, 0, 0);
  c->SetMove(2);
  Steps(c, 1);
  EXPECT_FALSE(c->IsFindMovePosition());
  EXPECT_EQ(c->GetWorldPosition(), *grid->GetBattleZoneCellPosition(2));
}

TEST_F(BattleCharacterTest, AMoveTimeShortAgainstTheStepLandsOnTheCellInsteadOfSwingingAcrossIt) {
  // Each of these strides is longer than what is left after the first step: 1.33, 2.67 and 40 units.
  for (float moveSpeed : {0.03f, 0.015f, 0.001f}) {
    // At 0.03 s for 2 units a step covers 2 * 0.02 / 0.03 = 1.33 units. After the first, 0.67 are
    // left, so a second full stride would pass the cell and later ones would swing back over it.
    SCOPED_TRACE(moveSpeed);
    BattleCharacter* c = Spawn(1, 0, moveSpeed);
    c->SetMove(1);  // 2 units along x
    Steps(c, 3);
    EXPECT_FALSE(c->IsFindMovePosition());
    EXPECT_EQ(c->GetWorldPosition(), *grid->GetBattleZoneCellPosition(1));
    // Further steps must not stir a character whose move has ended.
    Steps(c, 20);
    EXPECT_EQ(c->GetWorldPosition(), *grid->GetBattleZoneCellPosition(1));
    world.DestroyImmediate(&c->GetObject());
  }
}

TEST_F(BattleCharacterTest, SetMoveRefusesItsOwnCellCellsOffTheGridAndAStunnedOrDeadCharacter) {
  BattleCharacter* c = Spawn(1, 7);
  // The map has 6 * 5 = 30 cells, numbered 0 to 29, so this covers the character's own cell, one
  // index below the range and the first two above it.
  for (int32_t cell : {7, -1, 30, 31}) {
    SCOPED_TRACE(cell);
    c->SetMove(cell);
    EXPECT_FALSE(c->IsFindMovePosition());
    EXPECT_EQ(c->State, State::IDLE);
  }
  c->onStun = true;
  c->SetMove(8);
  EXPECT_FALSE(c->IsFindMovePosition());
  c->onStun = false;
  c->Live = false;
  c->SetMove(8);
  EXPECT_FALSE(c->IsFindMovePosition());
  c->Live = true;
  // Also shows that the refusals left nothing behind: with the stun gone and Live restored, the
  // next command is accepted.
  c->SetMove(29);  // the last cell is still on the grid
  EXPECT_TRUE(c->IsFindMovePosition());
}

// When the client simulates the fight, the arrival itself does the bookkeeping: the character
// takes the new index, marks the cell with its id, drops the reservation and calls
// ProcessNextAction in the same update.
TEST_F(BattleCharacterTest, ASimulatedArrivalTakesTheCellAndAsksTheAIAtOnce) {
  host.simulated = true;
  BattleCharacter* c = Spawn(5, 0, 0);
  auto ai = std::make_unique<RecordingAI>();
  // The character owns the AI after the move below; this plain pointer reads the counters and is
  // valid while the character keeps that AI.
  RecordingAI* record = ai.get();
  c->SetBattleAIProcess(std::move(ai));
  // The test reserves the destination itself, so that there is a mark for the arrival to clear.
  grid->SetMarkMoveReservationByIndex(6, true);
  c->SetMove(6);
  Steps(c, 1);
  EXPECT_EQ(c->CurrentIndex(), 6);
  EXPECT_EQ(grid->GetLocatedCharacterID(6), 5);
  EXPECT_FALSE(grid->IsEmptyGridCell(6));
  // An id of 0 means that nobody stands on the cell.
  EXPECT_EQ(grid->GetLocatedCharacterID(0), 0);
  EXPECT_EQ(record->nextActions, 1);
  // The reservation went; only the occupant remains.
  grid->SetLocatedCharacterIDByIndex(6, 0);
  EXPECT_TRUE(grid->IsEmptyGridCell(6));
}

TEST_F(BattleCharacterTest, InAMazeTheOccupantMarkFollowsTheMovingCharacter) {
  SetPveZone();
  BattleCharacter* c = Spawn(3, 0, 1);
  // Marks the start cell by hand; without it, the check that cell 0 is free after the move would
  // prove nothing.
  grid->SetLocatedCharacterIDByIndex(0, 3);
  c->SetMove(2);  // 4 units in 1 s
  Steps(c, 16);   // 1.28 units on: over cell 1
  // At x = 1 + 1.28 = 2.28 the character has passed the border at x = 2 between cells 0 and 1. The
  // index changes on the way, long before the destination, cell 2, is reached.
  EXPECT_EQ(c->CurrentIndex(), 1);
  EXPECT_EQ(grid->GetLocatedCharacterID(1), 3);
  EXPECT_EQ(grid->GetLocatedCharacterID(0), 0);
}

// The tutorial fights on the client inside a player-against-player zone: there, as in a maze, the
// client moves the occupant marks of walkers and of the dead, and hands a finished dash to the skill.
TEST_F(BattleCharacterTest, EveryFightTheClientRunsKeepsItsMarksAndFinishesItsDashes) {
  namespace NT = NetworkTavoril;
  struct Case {
    const char* what;
    NT::BattleZoneType zone;
    bool simulated, clientRun;
  };
  // The client runs the fight if the zone is PVE or the host simulates, and either is enough. In
  // the replayed case, where neither holds, the marks and the dash's follow-up are left alone.
  for (const Case& k : {Case{"replayed", NT::BattleZoneType_PVP_Matching, false, false},
                        Case{"maze", NT::BattleZoneType_PVE, false, true},
                        Case{"simulated maze", NT::BattleZoneType_PVE, true, true},
                        Case{"tutorial", NT::BattleZoneType_PVP_Matching, true, true}}) {
    SCOPED_TRACE(k.what);
    NetworkManager::Instance()->SetBattleZoneType(k.zone);
    host.simulated = k.simulated;
    // The replayed case ends with id 3 still marked on cell 0, so the grid is cleared before each
    // round.
    grid->ClearFindPathObstacleInfo();

    BattleCharacter* walker = Spawn(3, 0, 1);
    grid->SetLocatedCharacterIDByIndex(0, 3);
    walker->SetMove(2);  // 4 units in 1 s
    Steps(walker, 16);   // 1.28 units on: over cell 1
    EXPECT_EQ(grid->GetLocatedCharacterID(0), k.clientRun ? 0 : 3);
    EXPECT_EQ(grid->GetLocatedCharacterID(1), k.clientRun ? 3 : 0);
    // Read before the death because it depends on the case: the walker's index is 1 where the
    // client moves the marks and still 0 in the replay.
    const int32_t cell = walker->CurrentIndex();
    walker->ChangeCharacterState(State::DIE);
    EXPECT_EQ(grid->GetLocatedCharacterID(cell), k.clientRun ? 0 : 3);

    BattleCharacter* dasher = Spawn(4, 10);
    auto ai = std::make_unique<RecordingAI>();
    RecordingAI* record = ai.get();
    dasher->SetBattleAIProcess(std::move(ai));
    dasher->Dash(11, 0.1f, 12);
    // Six steps are 0.12 s, past the 0.1 s the dash lasts.
    Steps(dasher, 6);
    EXPECT_FALSE(dasher->IsCurrentDash());
    EXPECT_EQ(record->dashFinishes, k.clientRun ? 1 : 0);
    world.DestroyImmediate(&walker->GetObject());
    world.DestroyImmediate(&dasher->GetObject());
  }
}

// Restriction stops the walking, not the command: SetMove still puts the character in FOLLOW. In
// the replay it stays that way on its cell, whereas in a maze the update drops the move and the
// AI's target and returns to IDLE.
TEST_F(BattleCharacterTest, ARestrictedCharacterHoldsItsCellAndInAMazeWaits) {
  BattleCharacter* c = Spawn(1, 0, 1);
  c->m_ApplyBuffList.push_back({.m_iBuffID = 1, .m_eBuffType = TBL::E_BUFFTYPE::Restriction});
  c->SetMove(1);
  Steps(c, 10);
  EXPECT_EQ(c->GetWorldPosition(), *grid->GetBattleZoneCellPosition(0));
  EXPECT_EQ(c->State, State::FOLLOW);

  // The zone changes while the move to cell 1 is still pending, so the single step below meets a
  // restricted character with somewhere to go.
  SetPveZone();
  auto ai = std::make_unique<RecordingAI>();
  RecordingAI* record = ai.get();
  c->SetBattleAIProcess(std::move(ai));
  Steps(c, 1);
  EXPECT_EQ(record->clearedTargets, 1);
  EXPECT_EQ(c->State, State::IDLE);
  EXPECT_FALSE(c->IsFindMovePosition());

  // The entry stays in the list and is skipped by its flag, so an expired buff need not be removed
  // before the character can walk again.
  c->m_ApplyBuffList.front().m_bExpired = true;  // an expired one holds nothing
  c->SetMove(1);
  Steps(c, 5);
  EXPECT_GT(c->GetWorldPosition().x, 1);
}

TEST_F(BattleCharacterTest, AHalfSecondDashTwoUnitsAwayRunsAtFourUnitsASecond) {
  for (bool maze : {false, true}) {
    SCOPED_TRACE(maze);
    if (maze) SetPveZone();
    // Dash takes the target cell, the duration in seconds and the cell to stand on afterwards.
    // Here those two cells differ, which shows which of them was used at the end.
    BattleCharacter* c = Spawn(1, 0);
    auto ai = std::make_unique<RecordingAI>();
    RecordingAI* record = ai.get();
    c->SetBattleAIProcess(std::move(ai));
    c->Dash(1, 0.5f, 2);
    EXPECT_TRUE(c->IsCurrentDash());
    Steps(c, 10);  // 0.2 s
    EXPECT_NEAR(c->GetWorldPosition().x, 1 + 4 * 0.2f, 1e-4f);
    // 24 steps make 0.48 s, so the dash is still running; two more make 0.52 s and end it.
    Steps(c, 14);
    EXPECT_TRUE(c->IsCurrentDash());
    Steps(c, 2);  // past 0.5 s
    EXPECT_FALSE(c->IsCurrentDash());
    // Replayed, the server's after-cell; in a maze the dash cell, and the skill takes over.
    EXPECT_EQ(c->GetWorldPosition(), *grid->GetBattleZoneCellPosition(maze ? 1 : 2));
    EXPECT_EQ(record->dashFinishes, maze ? 1 : 0);
    // -1 stands for no cell. Both indices are reset, so a finished dash cannot pass its cells on
    // to a later one.
    EXPECT_EQ(c->m_iDashPositionIndex, -1);
    EXPECT_EQ(c->m_iDashAfterPositionIndex, -1);
    world.DestroyImmediate(&c->GetObject());
  }
}

// A zero vector is a real position here and must not be taken to mean that a cell was not found.
// Each command that looks a cell up is tried on cell 12 for that reason.
TEST_F(BattleCharacterTest, TheCellAtTheWorldOriginIsACellForDashWaitMoveAndAttack) {
  grid->InitializeMapData(kCentredMap, false);
  ASSERT_EQ(*grid->GetBattleZoneCellPosition(12), Vec3(0, 0, 0));
  BattleCharacter* c = Spawn(1, 11);
  c->Dash(12, 0.1f, 12);
  ASSERT_TRUE(c->IsCurrentDash());
  Steps(c, 2);
  // The dash covers 2 units in 0.1 s, which is 20 a second, so two steps bring it 0.8 units from x
  // = -2.
  EXPECT_NEAR(c->GetWorldPosition().x, -2 + 0.8f, 1e-4f);
  Steps(c, 5);
  EXPECT_FALSE(c->IsCurrentDash());
  EXPECT_EQ(c->GetWorldPosition(), Vec3(0, 0, 0));

  c->Dash(99, 0.1f, 12);  // no such cell: no dash
  EXPECT_FALSE(c->IsCurrentDash());

  // Waiting on it, moving to it and attacking from it place the character there too.
  BattleCharacter* enemy = Spawn(2, 0);
  for (auto place : std::initializer_list<void (*)(BattleCharacter*, BattleCharacter*)>{
           [](BattleCharacter*c, BattleCharacter*) { c->SetWait(12); },
           [](BattleCharacter*c, BattleCharacter*) { c->SetSkillCancel(12); },
           [](BattleCharacter*c, BattleCharacter*e) { c->SetCurrentIndex(12), c->SetAttack(e, 0); }}) {
    // Moves the character off the centre before each command; otherwise it would still stand at
    // zero from the one before and the check would pass by itself.
    c->GetObject().SetPosition(Vec3(3, 0, 3));
    place(c, enemy);
    EXPECT_EQ(c->GetWorldPosition(), Vec3(0, 0, 0));
  }
  // The stat is added to the 1 given by Spawn, which makes 0.
  c->AddOriginStat(CharacterStat::MoveSpeed, -1);  // arrives at once
  // Leaves cell 12 first, because SetMove refuses the cell the character already has.
  c->SetWait(13);
  c->SetMove(12);
  Steps(c, 1);
  EXPECT_EQ(c->GetWorldPosition(), Vec3(0, 0, 0));
}

TEST_F(BattleCharacterTest, ADashOverridesAMoveUntilItEnds) {
  BattleCharacter* c = Spawn(1, 0, 1);
  c->SetMove(5);  // along z
  c->Dash(1, 0.1f, 1);
  Steps(c, 2);
  // The pending move runs along z and the dash along x, so an unchanged z shows that the move has
  // no part in these steps.
  EXPECT_EQ(c->GetWorldPosition().z, 1);
  EXPECT_GT(c->GetWorldPosition().x, 1);
  EXPECT_EQ(c->State, State::FOLLOW);
  // Stops on the very step that ends the dash, before the move can carry the character off cell 1
  // again. The limit of 10 keeps a dash that does not end from hanging the test.
  for (int i = 0; i < 10 && c->IsCurrentDash(); ++i) Steps(c, 1);
  EXPECT_EQ(c->GetWorldPosition(), *grid->GetBattleZoneCellPosition(1));
  // The move keeps its destination but now starts from cell 1, a diagonal of about 2.83 units to
  // cell 5; 80 steps are 1.6 s.
  Steps(c, 80);  // then the move goes on
  EXPECT_EQ(c->GetWorldPosition(), *grid->GetBattleZoneCellPosition(5));
}

// SetWait stores the index even when the grid has no such cell, and leaves the position as it is.
// SetAttack then looks up the stored index, finds no centre for 999 and attacks from where the
// character stands.
TEST_F(BattleCharacterTest, WaitOnAnUnknownCellKeepsThePositionAndAnAttackDoesNotMoveIt) {
  BattleCharacter* c = Spawn(1, 3);
  BattleCharacter* enemy = Spawn(2, 8);
  c->GetObject().SetPosition(Vec3(7.5f, 0, 1.5f));
  c->SetWait(999);
  EXPECT_EQ(c->CurrentIndex(), 999);
  EXPECT_EQ(c->GetWorldPosition(), Vec3(7.5f, 0, 1.5f));
  c->SetAttack(enemy, 0);
  EXPECT_EQ(c->State, State::ATTACK);
  EXPECT_EQ(c->GetWorldPosition(), Vec3(7.5f, 0, 1.5f));
  c->SetWait(3);
  // SetWait(3) has just snapped it to the centre (7, 0, 1), so it is shifted away again to let the
  // attack's own placement show.
  c->GetObject().SetPosition(Vec3(7.5f, 0, 1.5f));
  c->SetAttack(enemy, 0);  // a known cell: the attack starts from its centre
  EXPECT_EQ(c->GetWorldPosition(), *grid->GetBattleZoneCellPosition(3));
}

// Position, occupant mark and reservation all have to go through the same reversal of the node
// index. If one of them used the plain index, the character would stand on one cell and block
// another.
TEST_F(BattleCharacterTest, OnAReversedGridACharacterStandsWhereTheServersNodeIs) {
  grid->InitializeMapData(kSquareMap, true);
  host.simulated = true;
  for (int32_t node : {0, 7, 29}) {
    SCOPED_TRACE(node);
    // Starts on no cell at all, so SetWait alone is responsible for the first position.
    BattleCharacter* c = Spawn(4, -1, 0);
    c->SetWait(node);
    EXPECT_EQ(c->GetWorldPosition(), *grid->GetBattleZoneCellPosition(node));
    // Node 29 is the last one, so its neighbour has to be 28; the others step up by one.
    const int32_t next = node == 29 ? 28 : node + 1;
    grid->SetMarkMoveReservationByIndex(next, true);
    c->SetMove(next);
    Steps(c, 1);
    EXPECT_EQ(c->GetWorldPosition(), *grid->GetBattleZoneCellPosition(next));
    EXPECT_EQ(c->CurrentIndex(), next);
    EXPECT_EQ(grid->GetLocatedCharacterID(next), 4);
    grid->SetLocatedCharacterIDByIndex(next, 0);
    EXPECT_TRUE(grid->IsEmptyGridCell(next));  // the reservation was cleared on the same node
    world.DestroyImmediate(&c->GetObject());
  }
}

TEST_F(BattleCharacterTest, ACharacterIsPlacedAndMovedOnCellTwelveOfSampleMapOne) {
  // An ASSERT inside a helper leaves only that helper. This wrapper ends the test as well, instead
  // of letting it go on without maps.
  ASSERT_NO_FATAL_FAILURE(LoadSampleBattleMaps());
  // Map 1 of the sample tables, not the square map that SetUp loaded under the same number.
  grid->InitializeMapData(1, false);
  host.simulated = true;

  BattleCharacter* c = Spawn(9, 0, 0);
  c->SetWait(12);  // the cell's centre is the world origin, and still a cell
  // A squared length below 1e-10 allows about 0.00001 units, since the centre computed from the
  // sample data need not be exactly zero.
  EXPECT_LT(c->GetWorldPosition().SqrMagnitude(), 1e-10f);
  // Steps off to cell 13 and back, as a move to the cell it already occupies would be refused.
  c->SetMove(13);
  Steps(c, 1);
  c->SetMove(12);
  EXPECT_TRUE(c->IsFindMovePosition());
  Steps(c, 1);
  EXPECT_LT(c->GetWorldPosition().SqrMagnitude(), 1e-10f);
  EXPECT_EQ(c->CurrentIndex(), 12);
  EXPECT_EQ(grid->GetLocatedCharacterID(12), 9);
}

// InitializeBattleData looks up the display's template under "HUD", creates it below the host's
// HUD root and ties it to the object in HUD_Transform. All three therefore have to be set before
// the call.
TEST_F(BattleCharacterTest, BattleDataShowsTheOverheadDisplayThatDeathHides) {
  host.hudRoot = engine::Object::Create("HUD_root");
  PrefabConstData::dic["HUD"] = "Test/HUD";
  BattleCharacter* c = Spawn(1, 0);
  BattleCharacter* enemy = Spawn(2, 6);
  c->HUD_Transform = c->GetObject().GetHandle();
  c->InitializeBattleData();
  HUD* hud = c->CharacterHUD.get();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->GetObject().Parent(), host.hudRoot);
  EXPECT_EQ(hud->Target.get(), &c->GetObject());
  EXPECT_TRUE(c->InitBattleData);

  // Gives the character a target first, so that losing it on death can be seen.
  c->SetAttack(enemy, 0);
  c->ChangeCharacterState(State::DIE);
  EXPECT_FALSE(hud->GetObject().ActiveSelf());
  EXPECT_EQ(c->Target.get(), nullptr);
}

// Runs on the engine's own fixed step, where the character ignores even an accepted move until
// InitializeBattleData has been called. The direct updates used elsewhere do not have this gate.
TEST_F(BattleCharacterTest, TheFixedStepMovesACharacterOnlyOnceItsBattleDataIsSet) {
  BattleCharacter* c = Spawn(1, 0, 1);
  world.Step();
  c->SetMove(1);
  world.Advance(0.2);
  EXPECT_EQ(c->GetWorldPosition(), *grid->GetBattleZoneCellPosition(0));
  c->InitializeBattleData();  // no display template in this scene: the character moves all the same
  EXPECT_EQ(c->CharacterHUD.get(), nullptr);
  world.Advance(0.2);
  // 0.2 s of a move at 2 units a second is 0.4 units, to about x = 1.4; the lower limit leaves
  // room for a few steps.
  EXPECT_GT(c->GetWorldPosition().x, 1.2f);
}

TEST_F(BattleCharacterTest, AShotTakesTheBulletOfItsKindFromTheEffectPoolAtItsMuzzle) {
  using Type = BattleCharacter::EFFECT_ACTIVE_TYPE;
  ObjListPool* arrows = EffectPool("Test/Effect/Arrow");
  BattleCharacter* c = Spawn(1, 0, 1, "Test/Character/Slime");  // no clip alternation: the first bullet
  BattleCharacter* enemy = Spawn(2, 12);
  // Pointers to members let one body run the three kinds of shot, each with its own effect type,
  // muzzle field and method.
  struct Case {
    const char* name;
    Type type;
    engine::Handle<engine::Object> BattleCharacter::*muzzle;
    void (BattleCharacter::*shot)(float, float);
  };
  for (auto [name, type, muzzle, shot] :
       std::initializer_list<Case>{{"normal", Type::Bullet_1, &BattleCharacter::Bullet_1_Transform,
                                    &BattleCharacter::ShotProjecttile},
                                   {"special", Type::SpecialBullet, &BattleCharacter::SpecialBullet_Transform,
                                    &BattleCharacter::ShotSpecialProjecttile},
                                   {"skill", Type::SkillBullet, &BattleCharacter::SkillBullet_Transform,
                                    &BattleCharacter::ShotSkillProjecttile}}) {
    SCOPED_TRACE(name);
    // Holds just the type under test, so a shot that looked up another kind's name would find
    // nothing to fire.
    c->DicActiveName = {{type, "Arrow"}};
    auto* point = engine::Object::Create(name, &c->GetObject());
    // An off-centre position and a quarter turn differ from the character's own, so a bullet
    // placed at the character instead of the muzzle is noticed.
    point->SetPosition(Vec3(1, 2, 3));
    point->SetRotation(engine::Quat::Euler(0, 90, 0));
    c->*muzzle = point->GetHandle();
    c->Target = engine::HandleOf(enemy);

    (c->*shot)(12, 0.25f);
    // No object left in the pool means the shot took one, and the last entry of the list is the
    // bullet in flight.
    ASSERT_EQ(arrows->AvailableCount, 0);
    auto* arrow = arrows->ObjList.back()->GetObject().GetComponent<FakeBullet>();
    EXPECT_EQ(arrow->GetObject().Position(), Vec3(1, 2, 3));
    EXPECT_EQ(arrow->GetObject().Rotation(), point->Rotation());
    EXPECT_EQ(arrow->speed, 12);
    EXPECT_EQ(arrow->target.get(), enemy);
    EXPECT_EQ(arrow->late, 0.25f);
    // Returned so that the next shot can draw from the pool again and the count starts from the
    // same value.
    arrow->ReturnObj();

    (c->*shot)(12, -0.5f);  // an early command fires from the start
    EXPECT_EQ(arrows->ObjList.back()->GetObject().GetComponent<FakeBullet>()->late, 0);
    arrows->ObjList.back()->ReturnObj();
  }
}

TEST_F(BattleCharacterTest, NoShotLeavesWithoutANameAMuzzleALiveTargetOrALiveUnstunnedShooter) {
  ObjListPool* arrows = EffectPool("Test/Effect/Arrow");
  BattleCharacter* c = Spawn(1, 0, 1, "Test/Character/Slime");  // no clip alternation: the first bullet
  BattleCharacter* enemy = Spawn(2, 12);
  // Restores every condition a shot needs, breaks one through `change`, fires and reports whether
  // an arrow left the pool. Restoring first keeps the breakage of one call out of the next.
  auto fire = [&](auto&& change) {
    c->DicActiveName = {{BattleCharacter::EFFECT_ACTIVE_TYPE::Bullet_1, "Arrow"}};
    c->Bullet_1_Transform = c->GetObject().GetHandle();
    c->Target = engine::HandleOf(enemy);
    c->Live = enemy->Live = true;
    c->onStun = false;
    change();
    c->ShotProjecttile(10, 0);
    return arrows->AvailableCount == 0;
  };
  // Proves that the shot works with nothing broken, without which the refusals below would mean
  // little. The arrow goes back at once, since an empty pool is what `fire` reads as a shot.
  ASSERT_TRUE(fire([] {}));
  arrows->ObjList.back()->ReturnObj();
  EXPECT_FALSE(fire([&] { c->DicActiveName.clear(); }));
  EXPECT_FALSE(fire([&] { c->Bullet_1_Transform.reset(); }));
  EXPECT_FALSE(fire([&] { c->Target.reset(); }));
  EXPECT_FALSE(fire([&] { enemy->Live = false; }));
  EXPECT_FALSE(fire([&] { c->Live = false; }));
  EXPECT_FALSE(fire([&] { c->onStun = true; }));
}

TEST_F(BattleCharacterTest, AShotWhoseEffectIsNoBulletGivesTheEffectBackAtOnce) {
  ObjListPool* bursts = EffectPool("Test/Effect/Burst");
  BattleCharacter* c = Spawn(1, 0, 1, "Test/Character/Slime");
  BattleCharacter* enemy = Spawn(2, 12);
  c->DicActiveName = {{BattleCharacter::EFFECT_ACTIVE_TYPE::Bullet_1, "Burst"}};
  c->Bullet_1_Transform = c->GetObject().GetHandle();
  c->Target = engine::HandleOf(enemy);
  // Taken before the shot: an effect that is drawn and then handed back must leave the count as it
  // was.
  const int32_t available = bursts->AvailableCount;
  c->ShotProjecttile(10, 0);
  EXPECT_EQ(bursts->AvailableCount, available);
  for (auto& burst : bursts->ObjList) EXPECT_FALSE(burst->GetObject().ActiveSelf());
}

TEST_F(BattleCharacterTest, TheCellSkillEffectStandsOnItsCellUntilTheNextOneOrAStateChange) {
  ObjListPool* bursts = EffectPool("Test/Effect/Burst");
  BattleCharacter* c = Spawn(1, 0);
  c->DicActiveName = {{BattleCharacter::EFFECT_ACTIVE_TYPE::SkillDamageHit, "Burst"}};
  c->PlayCellSkillEffect(7, 500);
  ManagedPrefab* first = c->CellSkillEffect.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetObject().Position(), *grid->GetBattleZoneCellPosition(7));

  // The next effect will be this same pooled object. Moving it to a place no cell has shows that
  // the unknown cell left its position untouched.
  first->GetObject().SetPosition(Vec3(-9, 0, -9));
  c->PlayCellSkillEffect(99, 500);  // no such cell: taken, kept, not placed
  ManagedPrefab* second = c->CellSkillEffect.get();
  EXPECT_EQ(second, first);  // the first went back and came out again
  EXPECT_EQ(second->GetObject().Position(), Vec3(-9, 0, -9));
  EXPECT_EQ(bursts->AvailableCount, 0);

  // Leaving the state gives the effect back to its pool and clears the handle, so the character
  // holds no object that another may draw.
  c->ChangeCharacterState(State::FOLLOW);
  EXPECT_EQ(c->CellSkillEffect.get(), nullptr);
  EXPECT_EQ(bursts->AvailableCount, 1);
  EXPECT_FALSE(first->GetObject().ActiveSelf());

  c->Live = false;
  c->PlayCellSkillEffect(7, 500);
  EXPECT_EQ(c->CellSkillEffect.get(), nullptr);
}

TEST_F(BattleCharacterTest, AClipStartsLateOnlyWhenItsCommandIsMoreThanATenthOfASecondLate) {
  struct Case {
    float late;
    bool played;
  };
  // The limit itself, 0.1 s, still counts as on time.
  for (auto [late, played] :
       std::initializer_list<Case>{{0, false}, {0.1f, false}, {0.15f, true}, {0.6f, true}}) {
    SCOPED_TRACE(late);
    BattleCharacter* c = Spawn(1, 0);
    BattleCharacter* enemy = Spawn(2, 6);
    AnimatorOf(c).ClearHistory();
    c->SetAttack(enemy, late);
    EXPECT_EQ(c->State, State::ATTACK);
    auto plays = AnimatorOf(c).HistoryOf(Kind::Play);
    ASSERT_EQ(plays.size(), played ? 1u : 0u);
    if (played) {
      EXPECT_EQ(plays[0].name, "ATTACK_1");
      // The clip starts at the lateness itself, not at a share of its 0.8 s length: a command 0.6
      // s late is recorded as 0.6.
      EXPECT_EQ(plays[0].value, late);
      // The trigger set on entering ATTACK is taken back, so the clip does not start again.
      EXPECT_EQ(AnimatorOf(c).History().back().kind, Kind::ResetTrigger);
      EXPECT_EQ(AnimatorOf(c).History().back().name, "ATTACK");
    } else {
      EXPECT_TRUE(AnimatorOf(c).IsTriggerSet("ATTACK"));
    }
    // The correction is used up by the attack that set it; left in place, it would shift the next
    // clip as well.
    EXPECT_FALSE(c->correctionAnimation);
    EXPECT_EQ(c->correctionAnimationTime, 0);
  }
}

TEST_F(BattleCharacterTest, SkillAndSpecialAttackClipsCatchUpTheirOwnStates) {
  BattleCharacter* c = Spawn(1, 0);
  BattleCharacter* enemy = Spawn(2, 6);
  c->SetSkillPlay(enemy, 0.3f);
  EXPECT_EQ(c->State, State::SKILL);
  c->SetSpecialAttack(enemy, 0.3f);  // a model without the clip plays nothing for it
  EXPECT_EQ(c->State, State::SPECIAL_ATTACK);
  // The flag tells the character that its model has this clip. Without it the state changed above,
  // but no trigger was set and nothing was played, hence the single SPECIAL_ATTACK in both lists
  // below.
  c->SpecialAttack = true;
  c->SetSpecialAttack(enemy, 0.4f);
  auto plays = AnimatorOf(c).HistoryOf(Kind::Play);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].name, "SKILL");
  EXPECT_EQ(plays[0].value, 0.3f);
  EXPECT_EQ(plays[1].name, "SPECIAL_ATTACK");
  EXPECT_EQ(plays[1].value, 0.4f);
  EXPECT_EQ(Names(c, Kind::SetTrigger), (std::vector<std::string>{"SKILL", "SPECIAL_ATTACK"}));
}

TEST_F(BattleCharacterTest, ConsecutiveAttacksAlternateTheirClipsAndAnyOtherStateStartsOver) {
  BattleCharacter* c = Spawn(1, 0);
  BattleCharacter* enemy = Spawn(2, 6);
  // Late attacks are used because they record the clip by name: first ATTACK_1, then ATTACK_2,
  // then ATTACK_1 again. The fourth would be ATTACK_2 had SetWait not started the count over.
  for (int i = 0; i < 3; ++i) c->SetAttack(enemy, 0.15f);
  c->SetWait(0);
  c->SetAttack(enemy, 0.15f);
  EXPECT_EQ(Names(c, Kind::Play), (std::vector<std::string>{"ATTACK_1", "ATTACK_2", "ATTACK_1", "ATTACK_1"}));

  // On time, the controller picks the clip from the bool.
  c->SetAttack(enemy, 0);
  // The trigger and the bool take effect when the animator next updates, so the world has to
  // advance before the state is read.
  world.Step();
  EXPECT_EQ(AnimatorOf(c).CurrentState(), "ATTACK_2");

  // The slime's controller has no ATTACK_FIRST parameter, so its second attack repeats ATTACK_1.
  BattleCharacter* slime = Spawn(3, 1, 1, "Test/Character/Slime");
  slime->SetAttack(enemy, 0.15f);
  slime->SetAttack(enemy, 0.15f);
  EXPECT_EQ(Names(slime, Kind::Play), (std::vector<std::string>{"ATTACK_1", "ATTACK_1"}));
}

TEST_F(BattleCharacterTest, AttackGuardsRefuseADeadOrStunnedAttackerAndAMissingOrDeadTarget) {
  BattleCharacter* c = Spawn(1, 0);
  BattleCharacter* enemy = Spawn(2, 6);
  enemy->Live = false;
  c->SetAttack(enemy, 0);
  c->SetAttack(nullptr, 0);
  c->SetSpecialAttack(enemy, 0);
  c->SetSkillPlay(nullptr, 0);
  EXPECT_EQ(c->State, State::IDLE);
  enemy->Live = true;
  c->onStun = true;
  c->SetAttack(enemy, 0);
  c->SetSkillPlay(enemy, 0);
  EXPECT_EQ(c->State, State::IDLE);
  // The guards come before the target is stored, so a refused attack leaves no target behind.
  EXPECT_EQ(c->Target.get(), nullptr);
}

// Once in WIN the character refuses further states. A death is turned away before it has any
// effect, so Live stays true and no DIE trigger reaches the animator.
TEST_F(BattleCharacterTest, WinIsFinalEvenForDeath) {
  BattleCharacter* c = Spawn(1, 0);
  c->SetWinPose(3);
  EXPECT_EQ(c->State, State::WIN);
  EXPECT_EQ(c->GetWorldPosition(), *grid->GetBattleZoneCellPosition(3));
  c->ChangeCharacterState(State::DIE);
  c->SetWait(4);
  EXPECT_EQ(c->State, State::WIN);
  EXPECT_TRUE(c->Live);
  const auto triggers = Names(c, Kind::SetTrigger);
  EXPECT_EQ(triggers.back(), "WIN");
  EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "DIE"), 0);
}

TEST_F(BattleCharacterTest, ADyingAttackerLosesItsTargetAndInAMazeItsCell) {
  for (bool maze : {false, true}) {
    SCOPED_TRACE(maze);
    if (maze) SetPveZone();
    BattleCharacter* c = Spawn(1, 7);
    BattleCharacter* enemy = Spawn(2, 12);
    grid->SetLocatedCharacterIDByIndex(7, 1);
    c->SetAttack(enemy, 0);
    // Drops what the attack recorded, so the lists below hold the death's own calls.
    AnimatorOf(c).ClearHistory();
    c->ChangeCharacterState(State::DIE);
    EXPECT_FALSE(c->Live);
    EXPECT_EQ(c->Target.get(), nullptr);
    // In the replay the mark stays, as the client does not manage the grid there; in a maze the
    // dead character frees its cell for others.
    EXPECT_EQ(grid->GetLocatedCharacterID(7), maze ? 0 : 1);
    // Pending triggers are taken back before DIE is set; one still waiting could pull the animator
    // out of the death clip.
    EXPECT_EQ(Names(c, Kind::ResetTrigger),
              (std::vector<std::string>{"IDLE", "FOLLOW", "ATTACK", "JUMP", "SKILL"}));
    EXPECT_EQ(Names(c, Kind::SetTrigger), (std::vector<std::string>{"DIE"}));
    c->SetWait(8);  // the dead take no more commands
    EXPECT_EQ(c->State, State::DIE);
    EXPECT_EQ(c->GetWorldPosition(), *grid->GetBattleZoneCellPosition(7));
  }
}

TEST_F(BattleCharacterTest, AnimationResetClearsTheActionTriggersAndTheSkillPose) {
  BattleCharacter* c = Spawn(1, 0);
  c->SetPlaySkill(true);
  c->SetOnSkill(true);
  EXPECT_TRUE(AnimatorOf(c).GetBool("OnSkill"));
  AnimatorOf(c).ClearHistory();
  c->AnimationReset();
  // The whole sequence is compared, including the second SKILL. Unlike the resets on death, it
  // takes back DIE and leaves JUMP alone.
  EXPECT_EQ(Names(c, Kind::ResetTrigger),
            (std::vector<std::string>{"IDLE", "FOLLOW", "ATTACK", "DIE", "SKILL", "SKILL"}));
  EXPECT_FALSE(AnimatorOf(c).GetBool("OnSkill"));
  EXPECT_FALSE(c->PlaySkill);
}

TEST_F(BattleCharacterTest, AJumpOfNoDurationLastsASecondOverACurveAThirdOfItsLengthHigh) {
  BattleCharacter* c = Spawn(1, 0);
  world.Step();
  const Vec3 target = *grid->GetBattleZoneCellPosition(4);  // 8 units along x
  // A duration of 0 is replaced by one second, which avoids dividing by zero along the curve.
  c->SetJump(4, 0);
  EXPECT_EQ(c->State, State::JUMP);
  EXPECT_EQ(Names(c, Kind::SetTrigger).back(), "JUMP");
  float highest = 0;
  // -1 means not landed yet, so a jump that does not arrive within the 2 s limit fails the time
  // check below instead of passing as 0.
  double landed = -1;
  const double begin = world.Time().time;
  world.RunUntil(
      [&] {
        highest = std::max(highest, c->GetWorldPosition().y);
        if (c->GetWorldPosition() == target && landed < 0) landed = world.Time().time - begin;
        return landed >= 0;
      },
      2);
  // The landing is seen at a frame boundary, so the result may be up to one and a half frames of
  // 1/60 s off.
  EXPECT_NEAR(landed, 1, 1.5 / 60);
  // Both inner control points stand length / 3 up; the curve's top is three quarters of that.
  EXPECT_NEAR(highest, 0.75f * 8 / 3, 0.01f);
  EXPECT_EQ(c->State, State::JUMP);  // the caller sets what follows
}

TEST_F(BattleCharacterTest, AJumpNeedsALiveCharacterOutOfComaAndACell) {
  BattleCharacter* c = Spawn(1, 0);
  c->SetJump(99, 0.5f);
  EXPECT_EQ(c->State, State::IDLE);
  c->ChangeCharacterState(State::COMA);
  c->SetJump(4, 0.5f);
  EXPECT_EQ(c->State, State::COMA);
  // Waiting does lead out of COMA, which leaves Live as the one condition that can refuse the next
  // jump.
  c->SetWait(0);
  c->Live = false;
  // This overload takes a position and needs no cell, so the refusal comes from the character's
  // being dead.
  c->SetJump(Vec3(3, 0, 3), 0.5f);
  EXPECT_EQ(c->State, State::IDLE);
}

TEST_F(BattleCharacterTest, ATurnTowardTheTargetTakesThreeTenthsOfASecondUnlessImmediate) {
  BattleCharacter* c = Spawn(1, 0);
  BattleCharacter* enemy = Spawn(2, 4);  // along +x
  world.Step();
  const engine::Quat goal = engine::Quat::LookRotation(Vec3(1, 0, 0));
  c->SetTarget(enemy, false);
  world.Advance(0.15);
  const float halfway = engine::Quat::Angle(c->GetObject().Rotation(), goal);
  // The turn is 90 degrees, from +z to +x, so about 45 are left after half its time; the band
  // allows for the step the clock stops on.
  EXPECT_GT(halfway, 30);
  EXPECT_LT(halfway, 60);
  world.Advance(0.2);
  // Compared exactly: the turn ends by setting the goal itself, not a rotation close to it.
  EXPECT_EQ(c->GetObject().Rotation(), goal);
  EXPECT_FALSE(c->RotationCoroutine.IsRunning());

  BattleCharacter* other = Spawn(3, 20);  // along +z
  c->SetTarget(other, true);
  EXPECT_LT(engine::Quat::Angle(c->GetObject().Rotation(), engine::Quat::Identity()), 0.01f);

  c->SetTarget(enemy, false);
  // After 0.05 of 0.3 s most of the 90 degrees are still to go, so the stun catches the turn in
  // the middle.
  world.Advance(0.05);
  c->onStun = true;  // a stunned character stops turning
  world.Step();
  EXPECT_FALSE(c->RotationCoroutine.IsRunning());
  EXPECT_GT(engine::Quat::Angle(c->GetObject().Rotation(), goal), 1);
}

TEST_F(BattleCharacterTest, TheSecondAttackClipShootsTheSecondBullet) {
  // Both pools exist, so choosing the wrong bullet would take an arrow and leave the bolts
  // untouched instead of failing for lack of a pool.
  EffectPool("Test/Effect/Arrow");
  ObjListPool* bolts = EffectPool("Test/Effect/Bolt");
  BattleCharacter* c = Spawn(1, 0);
  BattleCharacter* enemy = Spawn(2, 12);
  c->DicActiveName = {{BattleCharacter::EFFECT_ACTIVE_TYPE::Bullet_1, "Arrow"},
                      {BattleCharacter::EFFECT_ACTIVE_TYPE::Bullet_2, "Bolt"}};
  // Both bullets share one muzzle, which leaves the name as the only difference between them.
  c->Bullet_1_Transform = c->Bullet_2_Transform = c->GetObject().GetHandle();
  c->SetAttack(enemy, 0);
  c->SetAttack(enemy, 0);  // ATTACK_FIRST is now false
  c->ShotProjecttile(5, 0);
  EXPECT_EQ(bolts->AvailableCount, 0);
}

TEST_F(BattleCharacterTest, APooledCharacterDrivesItsModelAndStopsTurningWhenGivenBack) {
  TBL::CHARACTERCOMMONDATA_TABLE::LoadFromJson(R"([{"ID": 1001000, "PrefabPath": "Test/Character/Knight"}])");
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  BattleCharacter* c = pools->GetCharacterObj<BattleCharacter>(1001000);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->CharacterGradeID, 1001000);
  ASSERT_NE(c->CharacterAnimator.get(), nullptr);
  BattleCharacter* enemy = Spawn(2, 4);
  c->SetPosition(0);
  world.Step();
  // More than 0.1 s late, so the clip is played by name, which shows that the pooled character
  // found the animator on its child. The attack also starts a turn toward the enemy.
  c->SetAttack(enemy, 0.2f);
  EXPECT_EQ(Names(c, Kind::Play).back(), "ATTACK_1");
  EXPECT_TRUE(c->RotationCoroutine.IsRunning());
  c->ReturnObj();
  EXPECT_FALSE(c->RotationCoroutine.IsRunning());
  // The pool hands out the same object again. A turn still running from its last use would rotate
  // it in its new one.
  EXPECT_EQ(pools->GetCharacterObj<BattleCharacter>(1001000), c);
  // TearDown does not clear this table, so the test that filled it does.
  TBL::CHARACTERCOMMONDATA_TABLE::Clear();
}

}  // namespace
}  // namespace tavoril
