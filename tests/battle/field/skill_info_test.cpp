#include "battle/field/fight/skill_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/grid/grid_manager.h"
#include "data/tbl.h"
#include "field_fixture.h"
#include "net/network_manager.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

using Buff = TBL::E_BUFFTYPE;
using Range = TBL::E_TARGETRANGETYPE;
using Effect = TBL::E_SKILLTYPE;
using State = CharacterState;

// Must match the id of the row loaded in SetUp, since Row gives this id to each skill.
constexpr int32_t kSkillId = 9001;
// A quarter of a second is exact in binary, so adding steps gathers no rounding error and hit
// times can be compared for equality.
constexpr float kStep = 0.25f;

// The battle's manager as a skill sees it: the characters, who stands where, the marked cells.
struct SkillHost final : IBattleFieldHost {
  std::vector<BattleCharacter*> characters;
  std::vector<std::vector<int32_t>> marked;
  bool IsEnablePVEAIProcess() const override { return true; }
  engine::Object* HUDRoot() const override { return nullptr; }
  // Passes a death straight on to the character. An id that is not in the list is ignored.
  void CharacterDie(int32_t id, int32_t, bool, int32_t soulPoint, int32_t uaid) override {
    if (BattleCharacter* c = GetCharacter(id)) c->SetDie(false, soulPoint, uaid);
  }
  int32_t GetCurrentRoundSoulPointPerPawn() const override { return 0; }
  void AddTeamDeathCount(bool) override {}
  AttackCheckType CheckAttackEnable(const BattleCharacter&, const BattleCharacter&) const override {
    return AttackCheckType::AttackEnable;
  }
  std::vector<BattleCharacter*> GetBattleCharacterList() const override { return characters; }
  BattleCharacter* GetCharacter(int32_t id) const override {
    auto it = std::ranges::find(characters, id, &BattleCharacter::CharacterID);
    return it == characters.end() ? nullptr : *it;
  }
  // Each call adds one entry, so a test can check both the cells and how often they were marked.
  void SetSkillChecker(const std::vector<int32_t>& cells, bool) override { marked.push_back(cells); }
};

// The owner's AI as far as its skill goes: it owns the skill and hands interruptions to it.
struct SkillOwnerAI final : ICharacterAI {
  SkillInfo skill;
  BattleCharacter* target = nullptr;
  AttackTiming timing;
  std::vector<SkillProjectTileShot> shots;
  void ProcessNextAction(float) override {}
  void ClearTarget() override { target = nullptr; }
  // Passed on to the skill, because a dash skill does its damage on arrival and not when the dash
  // begins.
  void ProcessDashFinish() override { skill.ProcessDashFinish(); }
  const BattleCharacter* Target() const override { return target; }
  void SetTarget(BattleCharacter* t) override { target = t; }
  void SetActiveProcess(bool, BattleCharacter*, int32_t, int32_t, int32_t, float) override {}
  AttackTiming& Timing() override { return timing; }
  bool IsSkillPlay() const override { return skill.IsPlay(); }
  TBL::E_TARGETRANGETYPE SkillTargetRangeType() const override { return skill.GetTargetRangeType(); }
  const std::vector<int32_t>& SkillApplyCellIndexList() const override {
    return skill.GetSkillApplyCellIndexList();
  }
  bool IsRevivalRunning() const override { return false; }
  void SetEnableRevivalProcess(bool, int32_t, float, int32_t, int32_t) override {}
  void ClearJump() override {}
  void JumpMove(int32_t, float) override {}
  void StopSkill() override { skill.Stop(); }
  // The shot is stored and not launched, so no projectile flies and a test can inspect what the
  // skill asked for.
  void ShotSkillProjectTile(BattleCharacter*, const SkillProjectTileShot& shot) override {
    shots.push_back(shot);
  }
  // The base speed, which the projectile test expects to see raised by the owner's attack speed.
  float ProjectTileSpeed() const override { return 20; }
  // Two steps of kStep, so running 0.5 s after a dash has begun brings it to its end.
  float DashDurationTime() const override { return 0.5f; }
};

// The times of a skill in seconds. `active` is when the main action comes, `life` and `dot` set
// how many damage ticks there are and how far apart, and `cancelCheck` is when the target's state
// is looked at. Zero means that the skill has no such time.
struct Timing {
  float total, active, life = 0, dot = 0, cancelCheck = 0;
};

class SkillInfoTest : public FightBoardFixture<SkillHost> {
 protected:
  void SetUp() override {
    FightBoardFixture::SetUp();
    TBL::SKILLDATA_TABLE::LoadFromJson(R"([{"SkillID": 9001}])");
  }
  void TearDown() override {
    FightBoardFixture::TearDown();
    TBL::SKILLDATA_TABLE::Clear();
    TBL::BUFFDATA_TABLE::Clear();
  }

  // A character of battle id `id` standing on `cell`, with an AI that owns its skill.
  BattleCharacter* Spawn(int32_t id, int32_t cell, bool enemy = false) {
    auto* c = engine::Object::Create("Fighter")->AddComponent<BattleCharacter>();
    c->CharacterID = id;
    c->Enemy = enemy;
    c->RefreshCharacterHP(1000, 1000, 0);
    c->RefreshCharacterSP(0, 100);
    // The character takes ownership of the AI. It has to be a SkillOwnerAI, because AI() casts to
    // that type without a check.
    c->SetBattleAIProcess(std::make_unique<SkillOwnerAI>());
    c->SetPosition(cell);
    // The grid keeps its own record of who stands where, so the cell is entered there as well as
    // on the character.
    grid->SetLocatedCharacterIDByIndex(cell, id);
    host.characters.push_back(c);
    return c;
  }
  static SkillOwnerAI& AI(BattleCharacter* c) { return *static_cast<SkillOwnerAI*>(c->BattleAIProcess()); }
  static SkillInfo& SkillOf(BattleCharacter* c) { return AI(c).skill; }

  static TBL::SKILLDATA Row(Range range, Effect effect, float value,
                            SKillApplyType team = SKillApplyType::EnemyTeam) {
    TBL::SKILLDATA row;
    row.SkillID = kSkillId;
    row.TargetRangeType = range;
    row.SkillType = effect;
    row.ApplyValue = value;
    row.TeamType = static_cast<int32_t>(team);
    return row;
  }
  // `row` is a copy, so writing the times leaves the caller's row alone. Both rows die when this
  // returns, so the skill must have taken what it needs from the two pointers by then.
  static void Initialize(BattleCharacter* owner, TBL::SKILLDATA row, Timing t) {
    row.DotPlayTime = t.life;
    row.DotActionTime = t.dot;
    row.SkillCancelCheckTime = t.cancelCheck;
    TBL::CHARACTERCOMMONDATA common;
    common.SkillTotalTime = t.total;
    common.SkillActiveTime = t.active;
    SkillOf(owner).InitializeSkillInfo(owner, &row, &common);
  }
  // What the AI's step does while the skill plays: the character's own step (its dash), then the skill.
  static void Run(BattleCharacter* owner, float seconds) {
    // Runs whole steps until `seconds` is covered, so 0.5 gives two. The character is stepped even
    // after the skill has ended, and IsPlay is asked anew each time because the skill can end in
    // the middle of a run.
    for (float t = 0; t < seconds; t += kStep) {
      owner->ProcessCharacterStateUpdate(kStep);
      if (SkillOf(owner).IsPlay()) SkillOf(owner).ProcessBattleSkill(kStep);
    }
  }
  // Puts the buff straight into the character's list without TakeBuff, so no table row is needed
  // and nothing that TakeBuff does takes place.
  static void AddBuff(BattleCharacter* c, Buff type, float value, int32_t id, int32_t valueType = 0) {
    c->m_ApplyBuffList.push_back(
        {.m_iBuffID = id, .m_eBuffType = type, .m_fApplyValue = value, .m_iValueType = valueType});
  }
  static std::vector<int32_t> Ids(const std::vector<BattleCharacter*>& list) {
    std::vector<int32_t> out;
    for (const BattleCharacter* c : list) out.push_back(c->CharacterID);
    return out;
  }
};

TEST_F(SkillInfoTest, TheTimelineHasTheMainActionAtTheActiveTimeAndATickForEachFurtherDotTimeTheLifeHolds) {
  struct Case {
    Timing timing;
    std::vector<float> hitTimes;
  };
  // The number of hits is how many whole dot times fit in the life, and at least the main action.
  // A life of 3 with a dot time of 1 gives three hits, 1.9 gives one, and 2 with 0.75 gives two,
  // at 0.5 and 0.5 + 0.75 = 1.25. An active time of 0 gives none.
  for (const auto& [timing, hitTimes] : std::initializer_list<Case>{
           {{4, 1, 3, 1}, {1, 2, 3}},
           {{4, 1, 1.9f, 1}, {1}},
           {{4, 1, 0, 1}, {1}},
           {{4, 0.5f, 2, 0.75f}, {0.5f, 1.25f}},
           {{4, 0, 3, 1}, {}},
       }) {
    SCOPED_TRACE(testing::Message() << "active " << timing.active << " life " << timing.life);
    // The ids are used again in each case, so the characters of the case before must leave the
    // list or GetCharacter would find them first.
    host.characters.clear();
    BattleCharacter* a = Spawn(1, 0);
    BattleCharacter* m = Spawn(2, 1, true);
    Initialize(a, Row(Range::TargetOne, Effect::SkillAttackDamage, 10), timing);
    SkillOf(a).Play(m, nullptr);
    std::vector<float> seen;
    int32_t hp = m->HP;
    // Twenty steps are 5 s, beyond the total of 4 s, so the loop ends even if the skill does not.
    // A change in HP is noted with the time of the step that caused it.
    for (int step = 1; step <= 20 && SkillOf(a).IsPlay(); ++step) {
      SkillOf(a).ProcessBattleSkill(kStep);
      if (m->HP != hp) seen.push_back(static_cast<float>(step) * kStep);
      hp = m->HP;
    }
    EXPECT_EQ(seen, hitTimes);
    EXPECT_EQ(m->HP, 1000 - 10 * static_cast<int32_t>(hitTimes.size()));
  }
}

TEST_F(SkillInfoTest, ASkillWithoutAnActiveTimeDoesNothingAndEndsAtItsTotalTimeOrAtOnce) {
  for (float total : {1.0f, 0.0f}) {
    SCOPED_TRACE(total);
    BattleCharacter* a = Spawn(1, 0);
    BattleCharacter* m = Spawn(2, 1, true);
    a->SetSP(100);
    Initialize(a, Row(Range::TargetOne, Effect::SkillAttackDamage, 10), {total, 0});
    SkillOf(a).Play(m, nullptr);
    ASSERT_TRUE(SkillOf(a).IsPlay());
    SkillOf(a).ProcessBattleSkill(kStep);
    // After one step of 0.25 s the skill of 1 s is still playing, while the one with a total of 0
    // has already ended.
    EXPECT_EQ(SkillOf(a).IsPlay(), total > kStep);
    Run(a, total);
    EXPECT_FALSE(SkillOf(a).IsPlay());
    EXPECT_EQ(m->HP, 1000);
    EXPECT_EQ(a->SP, 100);  // nothing was spent
    host.characters.clear();
  }
}

TEST_F(SkillInfoTest, ATargetThatDiesBeforeTheMainActionCancelsAtTheCheckTimeButNotAfterIt) {
  struct Case {
    float deathAt;
    int32_t checkType;
    bool playsAfterCheck;
  };
  // Active 1.0, cancel check 0.5, total 3.
  for (auto [deathAt, checkType, playsAfterCheck] :
       std::initializer_list<Case>{{0.25f, 0, false}, {0.25f, 1, true}, {1.25f, 0, true}}) {
    SCOPED_TRACE(testing::Message() << "dies at " << deathAt << ", check type " << checkType);
    host.characters.clear();
    BattleCharacter* a = Spawn(1, 0);
    BattleCharacter* m = Spawn(2, 1, true);
    BattleCharacter* previous = Spawn(3, 2, true);
    // With check type 0 a dead target cancels the skill at 0.5 s, and with type 1 it does not. A
    // death at 1.25 s comes after the main action at 1 s and changes nothing.
    TBL::SKILLDATA row = Row(Range::TargetOne, Effect::SkillAttackDamage, 10);
    row.TargetStateCheckType = checkType;
    Initialize(a, row, {3, 1, 0, 0, 0.5f});
    SkillOf(a).Play(m, previous);
    Run(a, deathAt);
    m->ChangeCharacterState(State::DIE);
    // Each case runs 1.75 s in all, which is short of the total of 3 s. A skill that is no longer
    // playing has therefore been cancelled and has not simply run out.
    Run(a, 1.75f - deathAt);  // past both the check time and the main action
    EXPECT_EQ(SkillOf(a).IsPlay(), playsAfterCheck);
    if (!playsAfterCheck) {
      // The owner is back on its cell, after its previous target.
      EXPECT_EQ(AI(a).target, previous);
      EXPECT_EQ(a->State, State::IDLE);
    }
  }
}

TEST_F(SkillInfoTest, ALaserTwoCellsAlongARowCoversTheRestOfTheRowAndHitsTheEnemiesOnIt) {
  // Rows are five cells long, so cells 5 to 9 are one row and cell 12 lies in the next. The
  // owner's own cell is not covered, and the friend on 6 neither blocks the laser nor is hurt by
  // it.
  BattleCharacter* a = Spawn(1, 5);
  Spawn(2, 6);  // a friend in the way
  BattleCharacter* m = Spawn(3, 7, true);
  BattleCharacter* behind = Spawn(4, 9, true);
  BattleCharacter* aside = Spawn(5, 12, true);
  Initialize(a, Row(Range::Laser, Effect::SkillAttackDamage, 10), {2, 1});
  SkillOf(a).Play(m, nullptr);
  EXPECT_EQ(SkillOf(a).GetSkillApplyCellIndexList(), (std::vector<int32_t>{6, 7, 8, 9}));
  Run(a, 1);
  EXPECT_EQ(m->HP, 990);
  EXPECT_EQ(behind->HP, 990);
  EXPECT_EQ(aside->HP, 1000);
  // The cells are marked once for the whole skill, with the same list the skill itself reports.
  ASSERT_EQ(host.marked.size(), 1u);
  EXPECT_EQ(host.marked[0], (std::vector<int32_t>{6, 7, 8, 9}));
}

TEST_F(SkillInfoTest, ACellTargetSquareCoversTheCellThenItsNeighboursWithinTheGridAndNothingWithoutACell) {
  struct Case {
    int32_t cell;
    std::vector<int32_t> cells;
  };
  // Cell 7 is in the second row, third column, and has all eight neighbours. The corners 0 and 29
  // keep only the three that lie on the grid. The target cell comes first and the others follow in
  // ascending order. For -1 the list is empty.
  for (const auto& [cell, cells] : std::initializer_list<Case>{
           {7, {7, 1, 2, 3, 6, 8, 11, 12, 13}}, {0, {0, 1, 5, 6}}, {29, {29, 23, 24, 28}}, {-1, {}}}) {
    SCOPED_TRACE(cell);
    host.characters.clear();
    BattleCharacter* a = Spawn(1, 20);
    TBL::SKILLDATA row = Row(Range::TargetEightSquare, Effect::SkillAttackDamage, 10);
    // Set for this test because Play is given a cell here and not a character.
    row.TargetType = 1;
    Initialize(a, row, {2, 1});
    SkillOf(a).Play(cell, nullptr);
    EXPECT_EQ(SkillOf(a).GetSkillApplyCellIndexList(), cells);
    SkillOf(a).Stop();
  }
}

TEST_F(SkillInfoTest, EachRangeTypeReachesItsOwnCharacters) {
  // Owner 1 on 12 with friend 2 on 13 and friend 3 far off on 29; enemy 4 (the target) on 17,
  // enemy 5 next to it on 22, enemy 6 far off on 25.
  BattleCharacter* a = Spawn(1, 12);
  Spawn(2, 13);
  Spawn(3, 29);
  BattleCharacter* m = Spawn(4, 17, true);
  Spawn(5, 22, true);
  Spawn(6, 25, true);
  struct Case {
    Range range;
    SKillApplyType team;
    std::vector<int32_t> ids;
  };
  // The near squares are counted from the owner on 12: its neighbours include 13 and 17, and two
  // cells out also 22, while 25 and 29 are three rows away. TargetEightSquare counts from 17 and
  // so reaches 22. The all-team ranges and Me disregard the team asked for, whereas TargetOne with
  // Self turns to the owner. The last three ranges reach nobody.
  for (const auto& [range, team, ids] : std::initializer_list<Case>{
           {Range::AllFriendlyTeams, SKillApplyType::EnemyTeam, {1, 2, 3}},
           {Range::AllEnemyTeams, SKillApplyType::SameTeam, {4, 5, 6}},
           {Range::EightSquare, SKillApplyType::EnemyTeam, {4}},
           {Range::EightSquare, SKillApplyType::SameTeam, {1, 2}},
           {Range::DoubleEightSquare, SKillApplyType::EnemyTeam, {4, 5}},
           {Range::TargetEightSquare, SKillApplyType::EnemyTeam, {4, 5}},
           {Range::Me, SKillApplyType::EnemyTeam, {1}},
           {Range::TargetOne, SKillApplyType::EnemyTeam, {4}},
           {Range::TargetOne, SKillApplyType::Self, {1}},
           {static_cast<Range>(19), SKillApplyType::EnemyTeam, {4}},
           {Range::Cross, SKillApplyType::EnemyTeam, {}},
           {Range::TargetUpperLeftSquare, SKillApplyType::EnemyTeam, {}},
           {static_cast<Range>(28), SKillApplyType::EnemyTeam, {}},
       }) {
    SCOPED_TRACE(testing::Message() << "range " << static_cast<int>(range) << ", team "
                                    << static_cast<int>(team));
    // Owner, target, range and team are all passed in, so the list can be asked for without
    // initializing or playing a skill.
    EXPECT_EQ(Ids(SkillOf(a).GetSkillRangeApplyBattleCharacterList(a, m, range, team, false)), ids);
  }
}

TEST_F(SkillInfoTest, ADashEndsOnTheLandingCellBesideTheTargetOnArrivalOrAtOnceWhenStopped) {
  for (bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped" : "arrives");
    host.characters.clear();
    BattleCharacter* a = Spawn(1, 0);
    BattleCharacter* m = Spawn(2, 17, true);
    Initialize(a, Row(Range::TargetOne, Effect::DashTarget, 30), {3, 0.25f});
    // The target is also given as the previous one, so a stopped skill that restores it can be
    // told from a finished dash, which leaves no target.
    SkillOf(a).Play(m, m);
    // One step reaches the active time of 0.25 s. The dash has begun but not arrived, so the
    // target's HP is still full below.
    Run(a, 0.25f);
    ASSERT_TRUE(a->IsCurrentDash());
    const int32_t landing = SkillOf(a).m_DashActionInfo.m_iDashAfterPositionIndex;
    EXPECT_EQ(landing, 11);  // the first free cell around the target, row by row
    EXPECT_EQ(m->HP, 1000);
    if (stopped)
      SkillOf(a).Stop();
    else
      Run(a, 0.5f);
    EXPECT_FALSE(a->IsCurrentDash());
    // The damage of 30 belongs to the arrival, so a dash that is stopped on the way deals none.
    EXPECT_EQ(m->HP, stopped ? 1000 : 970);
    // Stopped or not, the owner ends on the landing cell, and grid, index and world position must
    // agree on it. If one lagged behind, the owner would be drawn in one place and fought in
    // another.
    EXPECT_EQ(a->CurrentGridIndex, landing);
    EXPECT_EQ(grid->GetLocatedCharacterID(landing), 1);
    EXPECT_TRUE(grid->IsEmptyGridCell(0));
    EXPECT_EQ(a->GetWorldPosition(), *grid->GetBattleZoneCellPosition(landing));
    Run(a, 3);
    EXPECT_FALSE(SkillOf(a).IsPlay());
    // After a dash the AI looks for a new target; a stopped skill gives back the previous one.
    EXPECT_EQ(AI(a).target, stopped ? m : nullptr);
    // The grid is kept between the rounds. If cell 11 stayed taken, the second round would land on
    // the next free cell and not on 11.
    grid->SetLocatedCharacterIDByIndex(landing, 0);
  }
}

TEST_F(SkillInfoTest, ADashWithNoFreeCellNearTheTargetDoesNotMoveAndTheSkillRunsOn) {
  // The target in a corner, walled in by its own side two cells deep; the dasher far away.
  BattleCharacter* a = Spawn(1, 29);
  BattleCharacter* m = Spawn(2, 0, true);
  int32_t id = 10;
  // With the target on 0 these eight fill the 3 x 3 block in the corner, which is every cell
  // within two of the target.
  for (int32_t cell : {1, 2, 5, 6, 7, 10, 11, 12}) Spawn(id++, cell, true);
  Initialize(a, Row(Range::TargetOne, Effect::DashTarget, 30), {2, 0.25f});
  SkillOf(a).Play(m, nullptr);
  Run(a, 0.5f);
  EXPECT_FALSE(a->IsCurrentDash());
  // The main action came at 0.25 s and found nowhere to land. The skill still plays until its
  // total of 2 s, but neither moves the owner nor deals damage.
  EXPECT_FALSE(SkillOf(a).m_DashActionInfo.m_bIsDash);
  EXPECT_TRUE(SkillOf(a).IsPlay());
  EXPECT_EQ(a->CurrentGridIndex, 29);
  EXPECT_EQ(m->HP, 1000);
  Run(a, 2);
  EXPECT_FALSE(SkillOf(a).IsPlay());
}

TEST_F(SkillInfoTest, AnySPBurnZeroesTheHitCharactersSPBecauseTheMainActionSpentTheOwnersFirst) {
  struct Case {
    float value;
    int32_t valueType;
  };
  // Full, partial and zero values of both value types all end the same way. The burn is worked out
  // after the main action has brought the owner's SP from 100 to 0, so the size of the value no
  // longer matters.
  for (auto [value, valueType] : std::initializer_list<Case>{{0, 1}, {30, 1}, {0.5f, 0}, {0, 0}}) {
    SCOPED_TRACE(testing::Message() << value << " of type " << valueType);
    host.characters.clear();
    BattleCharacter* a = Spawn(1, 0);
    BattleCharacter* m = Spawn(2, 1, true);
    a->SetSP(100);
    m->SetSP(60);
    AddBuff(a, Buff::DoSkillBurnSP, value, 41, valueType);
    Initialize(a, Row(Range::TargetOne, Effect::SkillAttackDamage, 10), {2, 0.25f});
    SkillOf(a).Play(m, nullptr);
    Run(a, 0.25f);
    EXPECT_EQ(a->SP, 0);
    EXPECT_EQ(m->SP, 0);
    EXPECT_EQ(m->HP, 990);
  }
}

TEST_F(SkillInfoTest, TheMainActionGivesBuffsAndSPButATickOnlyDamages) {
  TBL::BUFFDATA_TABLE::LoadFromJson(R"([
    {"ID": 50, "BuffType": 24, "ApplyValue": 7, "BuffEffectRangeType": 1, "BuffEffectTeamType": 1},
    {"ID": 60, "BuffType": 2, "BuffApplyType": 1, "ApplyValue": 5},
    {"ID": 61, "BuffType": 2, "BuffApplyType": 2, "ApplyValue": 5},
    {"ID": 70, "BuffType": 2, "ApplyValue": 5}])");
  BattleCharacter* a = Spawn(1, 0);
  BattleCharacter* f = Spawn(2, 5);  // beside the owner
  BattleCharacter* far = Spawn(3, 29);
  BattleCharacter* m = Spawn(4, 1, true);
  // The id 50 matches a row loaded above, which supplies the range and team of the SP gain. The
  // owner holds this buff before the skill starts, so it comes first in the owner's list later on.
  AddBuff(a, Buff::DoSkillSetSP, 7, 50);
  f->SetSP(10);
  TBL::SKILLDATA row = Row(Range::TargetOne, Effect::SkillAttackDamage, 10);
  row.TargetBuffList = {60, 61, 99};  // for enemies, for friends, no row
  row.MyBuffList = {70};
  // The main action is at 0.5 s, and a life of 2 with a dot time of 1 adds one tick at 1.5 s.
  Initialize(a, row, {3, 0.5f, 2, 1});
  SkillOf(a).Play(m, nullptr);
  Run(a, 0.5f);
  auto buffIds = [](const BattleCharacter* c) {
    std::vector<int32_t> out;
    for (const ApplyBuffInfo& b : c->m_ApplyBuffList) out.push_back(b.m_iBuffID);
    return out;
  };
  EXPECT_EQ(buffIds(m), (std::vector<int32_t>{60}));
  EXPECT_EQ(buffIds(a), (std::vector<int32_t>{50, 70}));
  // The friend had 10 and gains 7. The friend on cell 29 is out of reach and gains nothing.
  EXPECT_EQ(f->SP, 17);
  EXPECT_EQ(a->SP, 7);  // spent, then gained: the owner stands beside itself
  EXPECT_EQ(far->SP, 0);
  Run(a, 1);  // the tick
  // Two hits of 10. The second brings no further buff and no further SP, as the next two checks
  // show.
  EXPECT_EQ(m->HP, 980);
  EXPECT_EQ(buffIds(m), (std::vector<int32_t>{60}));
  EXPECT_EQ(f->SP, 17);
}

TEST_F(SkillInfoTest, AProjectileSkillCarriesItsDamageBuffsAndActionsAtTheOwnersAttackSpeed) {
  TBL::BUFFDATA_TABLE::LoadFromJson(R"([{"ID": 60, "BuffType": 2, "BuffApplyType": 1, "ApplyValue": 5}])");
  BattleCharacter* a = Spawn(1, 0);
  BattleCharacter* m = Spawn(2, 3, true);
  a->AddExtendStat(CharacterStat::AttackSpeed, 0.5f);
  a->AddOriginStat(CharacterStat::IncreaseSP, 4.9f);
  AddBuff(a, Buff::DoSkillBurnSP, 1, 41);
  // The AI's bonus counts only together with the flag set on the next line.
  AI(a).m_fAddSkillAttackDamage = 5.7f;
  AI(a).m_bApplyAddSkillAttackDamage = true;
  TBL::SKILLDATA row = Row(Range::TargetOne, Effect::ShotProjectTile, 12.9f);
  row.ProjectTileType = TBL::E_PROJECTTILETYPE::Damage;
  row.TargetBuffList = {60};
  row.SkillActiveActionList = {300};
  Initialize(a, row, {2, 0.25f});
  SkillOf(a).Play(m, nullptr);
  Run(a, 0.25f);
  ASSERT_EQ(AI(a).shots.size(), 1u);
  const SkillProjectTileShot& shot = AI(a).shots[0];
  EXPECT_EQ(shot.Target, m);
  EXPECT_EQ(shot.SkillID, kSkillId);
  // Each part loses its fraction before they are added: 12.9 becomes 12 and 5.7 becomes 5, which
  // makes 17. Adding first would give 18.6 and so 18.
  EXPECT_EQ(shot.AttackDamage, 12 + 5);
  EXPECT_EQ(shot.IncreaseSP, 4);
  EXPECT_EQ(shot.DoSkillBurnSPBuffID, 41);
  EXPECT_EQ(shot.ProjectTileBuffList, (std::vector<int32_t>{60}));
  EXPECT_EQ(shot.ProjectTileActionList, (std::vector<int32_t>{300}));
  // The base speed of 20 raised by the attack speed bonus of 0.5: 20 * 1.5 = 30.
  EXPECT_FLOAT_EQ(shot.Speed, 30);
  EXPECT_EQ(m->HP, 1000);  // the projectile deals it on arrival
  // The end of the skill spends the AI's skill bonus.
  Run(a, 2);
  EXPECT_FALSE(AI(a).m_bApplyAddSkillAttackDamage);
  EXPECT_EQ(AI(a).m_fAddSkillAttackDamage, 0);
}

TEST_F(SkillInfoTest, AStunOnTheOwnerStopsTheSkillOnceAndGivesBackThePreviousTarget) {
  TBL::BUFFDATA_TABLE::LoadFromJson(R"([{"ID": 80, "BuffType": 7, "ApplyValue": 1}])");
  // From outside before the main action, or from the skill's own buffs for its owner.
  for (bool ownBuff : {false, true}) {
    SCOPED_TRACE(ownBuff ? "own buff" : "from outside");
    host.characters.clear();
    BattleCharacter* a = Spawn(1, 0);
    BattleCharacter* m = Spawn(2, 1, true);
    BattleCharacter* previous = Spawn(3, 2, true);
    TBL::SKILLDATA row = Row(Range::TargetOne, Effect::SkillAttackDamage, 10);
    if (ownBuff) row.MyBuffList = {80};
    Initialize(a, row, {2, 1});
    SkillOf(a).Play(m, previous);
    // The skill's own buff arrives with the main action at 1 s, so that case runs until then. The
    // outside stun comes at 0.5 s, before the main action.
    Run(a, ownBuff ? 1 : 0.5f);
    if (!ownBuff) a->TakeBuff(80, 1, true);
    EXPECT_FALSE(SkillOf(a).IsPlay());
    EXPECT_EQ(AI(a).target, previous);
    Run(a, 1);
    // The own stun follows the hit, so its 10 damage stays. The outside stun prevents the hit, and
    // the extra second run above shows that the stopped skill does not deal it later.
    EXPECT_EQ(m->HP, ownBuff ? 990 : 1000);
  }
}

TEST_F(SkillInfoTest, AResetForgetsTheOwnerSoNothingPlays) {
  BattleCharacter* a = Spawn(1, 0);
  BattleCharacter* m = Spawn(2, 1, true);
  Initialize(a, Row(Range::TargetOne, Effect::SkillAttackDamage, 10), {2, 1, 0, 0, 0.5f});
  SkillOf(a).Reset();
  EXPECT_FALSE(SkillOf(a).SkillAttacker);
  EXPECT_EQ(SkillOf(a).m_fTableSkillCancelCheckTime, 0.5f);  // kept
  // Play returns without starting because the owner is gone, even though some of the times are
  // still there. The skill needs InitializeSkillInfo again before it can run.
  SkillOf(a).Play(m, nullptr);
  EXPECT_FALSE(SkillOf(a).IsPlay());
}

}  // namespace
}  // namespace tavoril
