/*
 * Drives the AI of client-run fighters by hand on a small grid and checks whom they choose, when
 * they hit, how much damage they deal and how they walk. Spawned characters go into the host's
 * field, and the AI turns to the host for enemies, reach and random draws. Time passes for an AI
 * only through the step a test gives it, so hits and retargeting fall on known steps. The grid is
 * shared by all characters of a test, so a test that spawns in a loop must free the cells between
 * passes. A second fixture adds a fighter in the corner cell for the target finders and action
 * ranges.
 */
#include "battle/field/fight/battle_ai_process.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/grid/grid_manager.h"
#include "data/tbl.h"
#include "engine/core/random.h"
#include "field_fixture.h"
#include "net/network_manager.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

using Buff = TBL::E_BUFFTYPE;
using Range = TBL::E_TARGETRANGETYPE;
using Stat = CharacterStat;
using State = CharacterState;

constexpr int32_t kCardId = 1001;
// Values for the side an action applies to, seen from the acting character.
constexpr int32_t kSameTeam = 1, kEnemyTeam = 2, kSelf = 3;

// The battle's side of a client-run fight, as plain as the rules allow: the field in order, the
// nearest enemy, the reach by the grid and the fight's own random stream.
struct AIHost final : IBattleFieldHost {
  // Borrowed pointers in spawn order. The order matters: it settles ties between equally near
  // enemies, and the expected lists below follow it.
  std::vector<BattleCharacter*> field;
  // The fixed seed makes each run draw the same numbers, so tests that sample many times cannot
  // fail now and then.
  engine::RandomStream random{7};
  std::vector<std::vector<int32_t>> marked;

  bool IsEnablePVEAIProcess() const override { return true; }
  engine::Object* HUDRoot() const override { return nullptr; }
  void CharacterDie(int32_t id, int32_t, bool, int32_t, int32_t) override {
    if (BattleCharacter* c = GetCharacter(id)) c->SetDie(false, 0, 0);
  }
  int32_t GetCurrentRoundSoulPointPerPawn() const override { return 0; }
  void AddTeamDeathCount(bool) override {}
  BattleCharacter* GetCharacter(int32_t id) const override {
    for (BattleCharacter* c : field)
      if (c->CharacterID == id) return c;
    return nullptr;
  }
  std::vector<BattleCharacter*> GetBattleCharacterList() const override { return field; }
  // Skips the character itself, its own side and those that cannot be acted on. The first
  // candidate is taken whatever its distance, since bestDistance starts at 0; later ones must be
  // strictly nearer, so the earlier one wins a tie. Null when nobody qualifies.
  BattleCharacter* FindNearEnemyCharacter(const BattleCharacter* of) const override {
    BattleCharacter* best = nullptr;
    float bestDistance = 0;
    for (BattleCharacter* c : field) {
      if (c == of || c->Enemy == of->Enemy || !c->IsEnableApplyBattleAction()) continue;
      const float d = engine::Vec3::Distance(c->GetWorldPosition(), of->GetWorldPosition());
      if (!best || d < bestDistance) best = c, bestDistance = d;
    }
    return best;
  }
  int32_t GetLiveEnemyCharacterCount(const BattleCharacter* of) const override {
    int32_t n = 0;
    // Counts by Live alone, so a comatose or hidden enemy is included even where the finders would
    // pass it over.
    for (BattleCharacter* c : field) n += c != of && c->Live && c->Enemy != of->Enemy;
    return n;
  }
  AttackCheckType CheckAttackEnable(const BattleCharacter& attacker,
                                    const BattleCharacter& target) const override {
    // Only the target's condition and the distance count here; a hindrance on the attacker, such
    // as Blindness, is left to the AI. The range is cut to whole cells, so 1.9 would reach as far
    // as 1.
    if (!target.Live || target.State == State::COMA) return AttackCheckType::AttackDisable;
    return GridManager::Instance()->CheckIncludeRange(attacker.CurrentGridIndex, target.CurrentGridIndex,
                                                      static_cast<int32_t>(attacker.AttackRange))
               ? AttackCheckType::AttackEnable
               : AttackCheckType::AttackDisable;
  }
  engine::RandomStream& BattleRandom() override { return random; }
  void SetSkillChecker(const std::vector<int32_t>& cells, bool) override { marked.push_back(cells); }
};

class BattleAIProcessTest : public FightBoardFixture<AIHost> {
 protected:
  void SetUp() override {
    // The base fixture comes first because the grid used below belongs to it. The row's ID must
    // equal kCardId, as that is the card Spawn switches on.
    FightBoardFixture::SetUp();
    TBL::CHARACTERCOMMONDATA_TABLE::LoadFromJson(R"([
      {"ID": 1001, "AttackTotalTime": 1.0, "AttackTime": 0.5, "ProjectTileType": 0, "ProjectTileSpeed": 12,
       "DashDurationTime": 0.3}])");
    // The lookup asks the host at each call, so characters spawned later are found without
    // registering them again.
    grid->SetOccupantLookup([this](int32_t id) -> const IGridOccupant* { return host.GetCharacter(id); });
  }
  void TearDown() override {
    FightBoardFixture::TearDown();
    TBL::CHARACTERCOMMONDATA_TABLE::Clear();
  }

  // A live character on `cell` with its AI switched on; attack 40, range 1, no skill.
  BattleCharacter* Spawn(int32_t cell, bool enemy) {
    auto* c = engine::Object::Create("Fighter")->AddComponent<BattleCharacter>();
    // Ids start at 1 because 0 marks an empty cell on the grid. They follow the size of the field,
    // so clearing the field starts the numbering over.
    c->CharacterID = static_cast<int32_t>(host.field.size()) + 1;
    c->Enemy = enemy;
    c->AttackRange = 1;
    c->AddOriginStat(Stat::AttackDamage, 40);
    c->AddOriginStat(Stat::MoveSpeed, 1);
    c->AddOriginStat(Stat::CriticalDamage, 1.5f);
    c->RefreshCharacterHP(200, 200, 0);
    c->MaxSP = 0;
    c->SetPosition(cell);
    c->SetBattleAIProcess(std::make_unique<BattleAIProcess>());
    // Comes after SetPosition, since switching on claims the cell the character stands on in the
    // grid.
    c->SetActivePVEAIProcess(true, kCardId, 0, 0, 1);
    host.field.push_back(c);
    return c;
  }
  static BattleAIProcess& AI(BattleCharacter* c) {
    // An unchecked cast, valid because Spawn gives each character this very type of process.
    return *static_cast<BattleAIProcess*>(c->BattleAIProcess());
  }
  static void AddBuff(BattleCharacter* c, Buff type, float value = 0) {
    // Goes straight into the list, so no table row is needed, and whatever TakeBuff does when a
    // buff arrives is left out.
    c->m_ApplyBuffList.push_back(
        {.m_iBuffID = 900 + static_cast<int32_t>(type), .m_eBuffType = type, .m_fApplyValue = value});
  }
  // Steps of a quarter second add up exactly in binary floating point, so limits such as 0.5 s and
  // 2.5 s are met on the expected step and not one later.
  static void Step(BattleCharacter* c, float step = 0.25f) {
    AI(c).UpdateBattleAIProcess(step, NetworkTavoril::BattleResultType_None);
  }
};

TEST_F(BattleAIProcessTest, SwitchingOnTakesTheCellAndTheTableTimes) {
  BattleCharacter* a = Spawn(7, false);
  BattleAIProcess& ai = AI(a);
  EXPECT_TRUE(ai.m_bActiveAIProcess);
  EXPECT_EQ(grid->GetLocatedCharacterID(7), a->CharacterID);
  EXPECT_FLOAT_EQ(ai.Timing().DefaultAttackTotalTime, 1.0f);
  EXPECT_FLOAT_EQ(ai.Timing().AttackActiveTime, 0.5f);
  EXPECT_FLOAT_EQ(ai.m_fProjectTileSpeed, 12);
  EXPECT_FLOAT_EQ(ai.m_fDashDurationTime, 0.3f);

  // Switching off puts 0.5 and 30 back in place of the 0.3 and 12 taken from the table.
  a->SetActivePVEAIProcess(false, kCardId, 0, 0, 1);
  EXPECT_FALSE(ai.m_bActiveAIProcess);
  EXPECT_FLOAT_EQ(ai.m_fDashDurationTime, 0.5f);
  EXPECT_FLOAT_EQ(ai.m_fProjectTileSpeed, 30);
}

// The set gathers each outcome of 200 draws, so a single stray one would put both values in it and
// fail the test.
TEST_F(BattleAIProcessTest, CriticalChanceOfAHundredOrMoreAlwaysHitsAndZeroNever) {
  BattleCharacter* a = Spawn(7, false);
  for (float chance : {0.f, 150.f}) {
    SCOPED_TRACE(chance);
    a->m_arrOriginStat[static_cast<size_t>(Stat::CriticalStrikeChance)] = chance;
    std::set<bool> seen;
    for (int i = 0; i < 200; ++i) {
      bool critical = false;
      AI(a).CalculateAttackDamage(critical);
      seen.insert(critical);
    }
    EXPECT_EQ(seen, std::set<bool>{chance > 0});
  }
}

TEST_F(BattleAIProcessTest, DamageRoundsTheCriticalFactorAndNeverTruncatesToZero) {
  // Spawn sets the critical factor to 1.5, so 7 becomes 10.5 and then 11. A result of zero is
  // raised to 1, but a negative one is kept, as -5 shows.
  struct Case {
    float damage, factor;
    bool critical;
    int32_t expected;
  };
  BattleCharacter* a = Spawn(7, false);
  for (auto [damage, factor, critical, expected] :
       std::initializer_list<Case>{{7, 1, true, 11},  // 10.5 rounds up
                                   {7, 1, false, 7},
                                   {0, 1, false, 1},
                                   {7, 0.1f, false, 1},  // 0.7 truncates to 0
                                   {-5, 1, false, -5}}) {
    SCOPED_TRACE(testing::Message() << damage << " x " << factor);
    a->m_arrOriginStat[static_cast<size_t>(Stat::AttackDamage)] = damage;
    a->m_arrOriginStat[static_cast<size_t>(Stat::CriticalStrikeChance)] = critical ? 100.f : 0.f;
    AI(a).m_fAttackDamagePer = factor;
    bool wasCritical = false;
    EXPECT_EQ(AI(a).CalculateAttackDamage(wasCritical), expected);
    EXPECT_EQ(wasCritical, critical);
  }
}

// One update handles either the hit or the end, not both. A long step therefore delays the attack
// cycle and does not add hits: 2.0 s would cover two whole attacks but costs the target only 40 of
// its 200.
TEST_F(BattleAIProcessTest, AStepPastBothTimesHitsButEndsTheAttackOnlyOnTheNextStep) {
  BattleCharacter* a = Spawn(7, false);
  BattleCharacter* m = Spawn(12, true);
  Step(a);
  ASSERT_EQ(a->State, State::ATTACK);
  ASSERT_EQ(AI(a).Target(), m);

  Step(a, 2.0f);  // past the hit (0.5 s) and the end (1.0 s)
  EXPECT_EQ(m->HP, 160);
  EXPECT_TRUE(AI(a).m_bDoAttack);
  Step(a, 0.01f);  // the end: the next attack begins on the same target
  EXPECT_FALSE(AI(a).m_bDoAttack);
  EXPECT_EQ(a->State, State::ATTACK);
  EXPECT_EQ(m->HP, 160);
}

TEST_F(BattleAIProcessTest, MeleeHitsLandAtTheHitMomentOfEachAttack) {
  BattleCharacter* a = Spawn(7, false);
  BattleCharacter* m = Spawn(12, true);
  std::vector<int> hitSteps;
  int32_t hp = m->HP;
  // Step 1 starts the attack, step 3 is 0.5 s in and hits, step 5 is 1.0 s in and starts the next
  // one. The hits are therefore four steps apart.
  for (int step = 1; step <= 12; ++step) {
    Step(a);
    if (m->HP != hp) hitSteps.push_back(step), hp = m->HP;
  }
  // Begun on step 1; each attack hits 0.5 s and ends 1.0 s in, the next beginning at once.
  EXPECT_EQ(hitSteps, (std::vector<int>{3, 7, 11}));
  EXPECT_EQ(m->HP, 200 - 3 * 40);
}

TEST_F(BattleAIProcessTest, AfterTwoAndAHalfSecondsOfWalkingTheNearestEnemyIsChosenAgain) {
  for (auto [walked, retargets] :
       std::initializer_list<std::pair<float, bool>>{{2.25f, false}, {2.5f, true}}) {
    SCOPED_TRACE(walked);
    host.field.clear();
    BattleCharacter* a = Spawn(0, false);
    BattleCharacter* far = Spawn(29, true);
    BattleCharacter* near = Spawn(10, true);
    AI(a).SetTarget(far);
    // The state is set by hand so that the steps count as walking toward the far enemy: nine of
    // them make 2.25 s, ten make 2.5 s. Going back to IDLE then lets ProcessNextAction decide
    // about the target.
    a->State = State::FOLLOW;
    for (float t = 0; t < walked; t += 0.25f) Step(a);
    a->State = State::IDLE;
    AI(a).ProcessNextAction(0);
    EXPECT_EQ(AI(a).Target(), retargets ? near : far);
    // Choosing again sets the walking time back to 0; otherwise it is kept.
    EXPECT_EQ(AI(a).m_fChangeTargetTime, retargets ? 0 : walked);
    // The next pass spawns on the same cells, which must not still hold the ids of this one.
    for (BattleCharacter* c : host.field) grid->SetLocatedCharacterIDByIndex(c->CurrentGridIndex, 0);
  }
}

TEST_F(BattleAIProcessTest, AnOutOfReachTargetIsWalkedTowardUnlessRestricted) {
  BattleCharacter* a = Spawn(7, false);
  BattleCharacter* m = Spawn(17, true);
  AI(a).ProcessNextAction(0);
  EXPECT_EQ(a->State, State::FOLLOW);
  // The grid is five cells wide, so 7, 12 and 17 lie in one column and 12 is the first cell of the
  // walk.
  EXPECT_EQ(grid->GetGridIndex(a->MovingPosition), 12);
  EXPECT_EQ(AI(a).Target(), m);

  BattleCharacter* r = Spawn(9, false);
  AddBuff(r, Buff::Restriction);
  AI(r).SetTarget(m);
  AI(r).ProcessNextAction(0);
  // A restricted character cannot close the distance, so it lets go of the target and waits.
  EXPECT_EQ(AI(r).Target(), nullptr);
  EXPECT_EQ(r->State, State::IDLE);
}

// A walk reserves its next cell; however the walk stops, the cell is given back at once and paths go
// through it again.
TEST_F(BattleAIProcessTest, AWalkCutShortGivesItsReservedCellBack) {
  // Stun and silence arrive through TakeBuff and need these rows. Restriction and taunt are put
  // into the list directly: the first acts at the next state update, the second when its bearer
  // lands a hit.
  TBL::BUFFDATA_TABLE::LoadFromJson(R"([{"ID": 7, "BuffType": 7}, {"ID": 33, "BuffType": 33}])");
  struct Case {
    const char* what;
    std::function<void(BattleCharacter&, BattleCharacter& taunter)> cut;
  };
  const Case cases[] = {
      {"death", [](BattleCharacter& c, BattleCharacter&) { c.SetDie(false, 0, 0); }},
      {"stun", [](BattleCharacter& c, BattleCharacter&) { c.TakeBuff(7, 0, true); }},
      {"silence", [](BattleCharacter& c, BattleCharacter&) { c.TakeBuff(33, 0, true); }},
      {"restriction",
       [](BattleCharacter& c, BattleCharacter&) {
         AddBuff(&c, Buff::Restriction);
         c.ProcessCharacterStateUpdate(0.02f);
       }},
      {"taunt",
       [](BattleCharacter& c, BattleCharacter& taunter) {
         AddBuff(&taunter, Buff::Aggro);
         c.SetTakeSkillDamage(1, &taunter, 1, 0, NetworkTavoril::CharacterDamageType_None, false, -1);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Emptied before the grid is touched, because the grid looks up occupants through this list
    // and the previous pass destroyed the characters in it.
    host.field.clear();
    grid->ClearFindPathObstacleInfo();
    BattleCharacter* a = Spawn(7, false);
    Spawn(17, true);
    BattleCharacter* taunter = Spawn(29, true);
    AI(a).ProcessNextAction(0);
    ASSERT_EQ(a->State, State::FOLLOW);
    ASSERT_TRUE(grid->MapTileNode(2, 2)->bMoveReservation);  // cell 12
    // Cell 12 lies straight between 11 and 13, so the first step of that path tells whether the
    // reservation counts: around it while reserved, through it once released.
    ASSERT_NE(grid->GetFindPath(11, 13)->front()->Index, 12);

    k.cut(*a, *taunter);
    EXPECT_NE(a->State, State::FOLLOW);
    EXPECT_FALSE(grid->MapTileNode(2, 2)->bMoveReservation);
    EXPECT_EQ(grid->GetFindPath(11, 13)->front()->Index, 12);
    for (BattleCharacter* c : host.field) world.DestroyImmediate(&c->GetObject());
  }
  TBL::BUFFDATA_TABLE::Clear();
}

// The tutorial fights on the client inside a player-against-player zone; a revival's coma ends there
// as in a maze.
TEST_F(BattleAIProcessTest, InTheTutorialsFightsARevivalComaEndsWithTheCharacterOnItsFeet) {
  NetworkManager::Instance()->SetBattleZoneType(NetworkTavoril::BattleZoneType_PVP_Matching);
  TBL::BUFFDATA_TABLE::LoadFromJson(R"([{"ID": 77, "BuffType": 17, "ApplyValue": 0.3}])");
  BattleCharacter* a = Spawn(7, false);
  a->m_ApplyBuffList.push_back({.m_iBuffID = 77, .m_eBuffType = Buff::Revival, .m_fApplyValue = 0.3f});
  // 500 damage exceeds the 200 health, but the revival buff turns the death into a coma during
  // which the character still counts as live.
  a->SetTakeDamage(500, nullptr, false, NetworkTavoril::CharacterDamageType_None, -1, false);
  ASSERT_EQ(a->State, State::COMA);
  ASSERT_TRUE(a->Live);
  for (int i = 0; i < 9; ++i) Step(a);  // 2.25 of the coma's 2.5 s
  EXPECT_EQ(a->State, State::COMA);
  Step(a);
  EXPECT_EQ(a->State, State::IDLE);
  EXPECT_EQ(a->HP, 60);  // 0.3 of 200
  TBL::BUFFDATA_TABLE::Clear();
}

// The enemy stands in the next cell and the host allows the attack, so the buff alone holds it
// back. The character does not start walking either.
TEST_F(BattleAIProcessTest, BlindnessHoldsTheAttackAndTheCharacterWaits) {
  BattleCharacter* a = Spawn(7, false);
  Spawn(12, true);
  AddBuff(a, Buff::Blindness);
  Step(a);
  EXPECT_EQ(a->State, State::IDLE);
}

class BattleAIFinderTest : public BattleAIProcessTest {
 protected:
  void SetUp() override {
    BattleAIProcessTest::SetUp();
    // Spawned first, so it is at the head of the field and leads each list that includes its own
    // side.
    self = Spawn(0, false);
  }
  BattleCharacter* Enemy(int32_t cell, float amor, float attackDamage = 40) {
    BattleCharacter* e = Spawn(cell, true);
    e->m_arrOriginStat[static_cast<size_t>(Stat::Amor)] = amor;
    // Assigned, not added, so the value replaces the 40 given by Spawn.
    e->m_arrOriginStat[static_cast<size_t>(Stat::AttackDamage)] = attackDamage;
    return e;
  }
  std::vector<BattleCharacter*> Reached(Range range, int32_t applyType = kEnemyTeam) {
    return AI(self).GetActionRangeApplyBattleCharacterList(self, AI(self).Target(), range, applyType);
  }
  BattleCharacter* self = nullptr;
};

// A best value of zero counts as nothing found yet, so the next candidate replaces it even when it
// is no better. For the minimum, the first 0 gives way to 5, and 5 then loses to the last 0, which
// is why the later zero is returned and not the first.
TEST_F(BattleAIFinderTest, AKeptZeroGivesWayToTheNextCandidate) {
  Enemy(20, 0);
  BattleCharacter* five = Enemy(21, 5);
  BattleCharacter* lastZero = Enemy(22, 0);
  EXPECT_EQ(AI(self).FindMaxCurrentStatEnemyCharacter(Stat::Amor), five);
  EXPECT_EQ(AI(self).FindMinCurrentStatEnemyCharacter(Stat::Amor), lastZero);
}

TEST_F(BattleAIFinderTest, ArmourRangesPickByArmourAsSkillTargetsAndByAttackDamageAsActionRanges) {
  BattleCharacter* armoured = Enemy(20, 9, 10);
  BattleCharacter* strong = Enemy(21, 1, 90);
  // With the armoured enemy as the current target, an action range that returns the strong one
  // cannot merely be echoing that target.
  AI(self).SetTarget(armoured);
  for (Range range : {Range::MaxCurrentAmorTargetOne, Range::MaxCurrentSkillAmorTargetOne,
                      Range::MaxCurrentAttackSpeedTargetOne}) {
    SCOPED_TRACE(static_cast<int>(range));
    AI(self).m_BattleSkill.m_eSkillTargetRangeType = range;
    EXPECT_EQ(AI(self).FindSkillTargetCharacterID(), armoured);
    EXPECT_EQ(Reached(range), std::vector<BattleCharacter*>{strong});
  }
}

TEST_F(BattleAIFinderTest, ImmuneRangeWithoutAnImmuneEnemyKeepsTheCurrentTarget) {
  BattleCharacter* target = Enemy(20, 0);
  BattleCharacter* other = Enemy(21, 0);
  AI(self).SetTarget(target);
  AI(self).m_BattleSkill.m_eSkillTargetRangeType = Range::HadImmuneTargetOne;
  EXPECT_EQ(AI(self).FindSkillTargetCharacterID(), target);
  AddBuff(other, Buff::Immune);
  EXPECT_EQ(AI(self).FindSkillTargetCharacterID(), other);
}

TEST_F(BattleAIFinderTest, ARandomDrawPastTheActionableEnemiesFallsBackToTheCurrentTarget) {
  BattleCharacter* open = Enemy(20, 0);
  BattleCharacter* hidden = Enemy(21, 0);
  AddBuff(hidden, Buff::Hide);
  BattleCharacter* comatose = Enemy(22, 0);
  comatose->State = State::COMA;  // counted as live, never picked
  AI(self).SetTarget(hidden);
  AI(self).m_BattleSkill.m_eSkillTargetRangeType = Range::RandomTargetOne;
  // Three enemies count as live but only one can be picked, so a draw beyond it ends at the
  // current target, even though that one is hidden. Sixty draws are enough to see both outcomes,
  // and the comatose enemy must not turn up.
  std::set<const BattleCharacter*> picked;
  for (int i = 0; i < 60; ++i) picked.insert(AI(self).FindSkillTargetCharacterID());
  EXPECT_EQ(picked, (std::set<const BattleCharacter*>{open, hidden}));
}

TEST_F(BattleAIFinderTest, FriendFindersFallBackToTheCharacterItself) {
  EXPECT_EQ(AI(self).FindNearFriendlyCharacter(), self);
  EXPECT_EQ(AI(self).FindMinCurrentHPFriendlyCharacter(), self);
  // This finder reports an id and not a pointer, with -1 when there is no friend to choose.
  EXPECT_EQ(AI(self).FindMaxCurrentStatFriendlyCharacter(Stat::Amor), -1);
  BattleCharacter* near = Spawn(1, false);
  BattleCharacter* far = Spawn(29, false);
  far->RefreshCharacterHP(50, 200, 0);
  EXPECT_EQ(AI(self).FindNearFriendlyCharacter(), near);
  EXPECT_EQ(AI(self).FindFarFriendlyCharacter(), far);
  EXPECT_EQ(AI(self).FindMinCurrentHPFriendlyCharacter(), far);
}

TEST_F(BattleAIFinderTest, ActionRangesByShapeAndSide) {
  // On the five-wide grid cells 1, 5 and 6 touch the character's corner cell 0, cell 10 is two
  // rows away and cell 29 is far off. Each shape below can thus be told by whom it reaches.
  BattleCharacter* friendNextTo = Spawn(1, false);
  BattleCharacter* enemyNextTo = Enemy(5, 0);
  BattleCharacter* enemyTwoAway = Enemy(10, 0);
  BattleCharacter* enemyFar = Enemy(29, 0);
  BattleCharacter* hiddenNextTo = Enemy(6, 0);
  AddBuff(hiddenNextTo, Buff::Hide);
  AI(self).SetTarget(enemyTwoAway);
  using List = std::vector<BattleCharacter*>;
  EXPECT_EQ(Reached(Range::TargetOne), List{enemyTwoAway});
  EXPECT_EQ(Reached(Range::TargetOne, kSelf), List{self});
  EXPECT_EQ(Reached(Range::Me), List{self});
  EXPECT_EQ(Reached(Range::AllFriendlyTeams), (List{self, friendNextTo}));
  // The whole-team range includes the hidden enemy, while the square ranges leave it out.
  EXPECT_EQ(Reached(Range::AllEnemyTeams), (List{enemyNextTo, enemyTwoAway, enemyFar, hiddenNextTo}));
  EXPECT_EQ(Reached(Range::EightSquare), List{enemyNextTo});
  EXPECT_EQ(Reached(Range::EightSquare, kSameTeam), (List{self, friendNextTo}));
  EXPECT_EQ(Reached(Range::DoubleEightSquare), (List{enemyNextTo, enemyTwoAway}));
  // An apply type of 0 matches neither side, so nobody is reached.
  EXPECT_EQ(Reached(Range::EightSquare, 0), List{});
  // The target first, then those around it.
  EXPECT_EQ(Reached(Range::TargetEightSquare), (List{enemyTwoAway, enemyNextTo}));
  EXPECT_EQ(Reached(Range::Cross), List{});
  EXPECT_EQ(Reached(Range::TargetUpperLeftSquare), List{});
  // Without a target the list is empty, even for the range that would otherwise return the
  // character itself.
  EXPECT_EQ(AI(self).GetActionRangeApplyBattleCharacterList(self, nullptr, Range::Me, kEnemyTeam), List{});
}

}  // namespace
}  // namespace tavoril
