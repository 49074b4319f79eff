/*
 * Checks what hits, heals, attack speed changes and result poses do to a battle character, from
 * armour and shield through HP and SP to coma and death. Hits enter through SetTakeDamage or
 * SetTakeSkillDamage; their outcome is read from the character, from the AI's recorded revival and
 * from the deaths the host collects. Buffs are mostly written straight into the character's list,
 * without TakeBuff, so a test controls exactly what a hit finds there. The round mode, made of the
 * zone type and the host's simulated flag, decides which rules the client applies itself. Both are
 * shared state, which the fixture sets and puts back around each test.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "data/tbl.h"
#include "engine/anim/animator.h"
#include "engine/scene/templates.h"
#include "field_fakes.h"
#include "net/network_manager.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

using Buff = TBL::E_BUFFTYPE;
using engine::Vec3;
using State = CharacterState;
using Stat = CharacterStat;
constexpr auto kNoDamageType = NetworkTavoril::CharacterDamageType_None;

struct Death {
  int32_t id, cell, soulPoint, uaid;
};

// A test sets the answers as fields. CharacterDie merely records the death, so a character whose
// death is reported stays as it is until the test calls SetDie.
struct CombatHost final : IBattleFieldHost {
  bool simulated = false;
  bool attackEnable = false;
  // Any recognisable number will do; it has to come back in the recorded death, which shows that
  // the points were asked from the host.
  int32_t soulPointPerPawn = 7;
  int blueDeaths = 0, redDeaths = 0;
  std::vector<Death> deaths;
  bool IsEnablePVEAIProcess() const override { return simulated; }
  engine::Object* HUDRoot() const override { return nullptr; }
  void CharacterDie(int32_t id, int32_t cell, bool, int32_t soulPoint, int32_t uaid) override {
    deaths.push_back({id, cell, soulPoint, uaid});
  }
  int32_t GetCurrentRoundSoulPointPerPawn() const override { return soulPointPerPawn; }
  void AddTeamDeathCount(bool enemySide) override { ++(enemySide ? blueDeaths : redDeaths); }
  // Ignores both characters. The flag takes the place of a distance check, so range can be
  // switched without moving anyone.
  AttackCheckType CheckAttackEnable(const BattleCharacter&, const BattleCharacter&) const override {
    return attackEnable ? AttackCheckType::AttackEnable : AttackCheckType::AttackDisable;
  }
};

using CombatAI = FakeCharacterAI;

engine::Object* BuildSpark(engine::Object* parent) {
  auto* root = engine::Object::Create("Spark", parent);
  root->AddComponent<DefultManagedPrefab>();
  return root;
}
// The template is loaded by this path, while characters refer to the effect by its short name,
// Spark.
REGISTER_TEMPLATE("Test/Effect/Spark", BuildSpark);

// Replayed and Tutorial share the player-against-player zone; here the host's simulated flag tells
// them apart.
enum class Mode { Replayed, Maze, Tutorial };

class BattleCharacterCombatTest : public ::testing::Test {
 protected:
  void SetUp() override { BattleFieldHost::Set(&host); }
  void TearDown() override {
    // The host dies with the fixture, so the global pointer must be gone before that.
    BattleFieldHost::Set(nullptr);
    ObjectPoolManager::Reset();
    ResourceManager::Reset();
    NetworkManager::Instance()->SetBattleZoneType(NetworkTavoril::BattleZoneType_None);
    TBL::BUFFDATA_TABLE::Clear();
  }

  // The tutorial fights on the client inside a player-against-player zone.
  void SetMode(Mode mode) {
    // Tests that do not call this run with zone type None and an unsimulated host.
    NetworkManager::Instance()->SetBattleZoneType(mode == Mode::Maze
                                                      ? NetworkTavoril::BattleZoneType_PVE
                                                      : NetworkTavoril::BattleZoneType_PVP_Matching);
    host.simulated = mode != Mode::Replayed;
  }

  // A live character of `hp` out of `maxHp`, with a model whose animator has the attack speed
  // and, when `attackFirst` is given, the bool that alternates its two attacks, set so.
  BattleCharacter* Spawn(int32_t hp, int32_t maxHp = 1000, int32_t maxSp = 100,
                         std::optional<bool> attackFirst = std::nullopt) {
    auto* object = engine::Object::Create("Fighter");
    engine::anim::AnimatorController controller;
    controller.parameters.push_back({"AttackSpeed", engine::anim::AnimatorParameterType::Float});
    // The parameter is left out altogether when no value is given, as a model without it is a case
    // of its own in the effect test.
    if (attackFirst)
      controller.parameters.push_back({"ATTACK_FIRST", engine::anim::AnimatorParameterType::Bool});
    controller.states = {engine::anim::AnimatorState("IDLE", 1).Looping()};
    // The animator sits on a child made before the BattleCharacter is added. The tests never
    // assign CharacterAnimator, so the character has to find it by itself.
    auto* animator = engine::Object::Create("Model", object)->AddComponent<engine::anim::Animator>();
    animator->SetController(std::make_shared<const engine::anim::AnimatorController>(std::move(controller)));
    // Comes after SetController, because the controller brings the parameter that is set here.
    if (attackFirst) animator->SetBool("ATTACK_FIRST", *attackFirst);
    auto* c = object->AddComponent<BattleCharacter>();
    c->CharacterID = ++lastId;
    c->RefreshCharacterHP(hp, maxHp, 0);
    c->RefreshCharacterSP(0, maxSp);
    return c;
  }
  // The character owns the AI; the returned reference is good for as long as it keeps it.
  CombatAI& GiveAI(BattleCharacter* c) {
    auto ai = std::make_unique<CombatAI>();
    CombatAI& out = *ai;
    c->SetBattleAIProcess(std::move(ai));
    return out;
  }
  // Bypasses TakeBuff, so no stat, shield or effect changes along with the entry. Value type 0
  // makes the value a fraction in queries, and 1 makes it flat. Give different ids when a
  // character carries several buffs.
  static void AddBuff(BattleCharacter* c, Buff type, float value, int32_t id = 1, int32_t valueType = 0) {
    c->m_ApplyBuffList.push_back(
        {.m_iBuffID = id, .m_eBuffType = type, .m_fApplyValue = value, .m_iValueType = valueType});
  }
  // A plain normal hit; the last argument marks damage that comes from a buff.
  static void Hit(BattleCharacter* c, int32_t damage, BattleCharacter* attacker = nullptr) {
    c->SetTakeDamage(damage, attacker, false, kNoDamageType, -1, false);
  }
  // The fourth argument is how many seconds late the hit is and the sixth marks a cell skill. Both
  // are off here and varied in the effect test.
  static void SkillHit(BattleCharacter* c, int32_t damage, BattleCharacter* attacker = nullptr) {
    c->SetTakeSkillDamage(damage, attacker, 1, 0, kNoDamageType, false, -1);
  }

  engine::TestWorld world;
  CombatHost host;
  int32_t lastId = 0;
};

// The result is damage x 100 / (100 + armour), rounded: 7 on 50 is 4.67 and becomes 5, 1 on 1000
// is 0.09 and becomes 0. Damage of zero or less passes unchanged. Negative armour raises the
// damage, until the divisor reaches zero at -100.
TEST_F(BattleCharacterCombatTest, ArmourDividesDamageByArmourPlusAHundredAndRoundsToTheNearestPoint) {
  struct Case {
    int32_t damage;
    float armour;
    int32_t expected;
  };
  for (auto [damage, armour, expected] : std::initializer_list<Case>{{100, 100, 50},
                                                                     {100, 0, 100},
                                                                     {7, 50, 5},
                                                                     {1, 1000, 0},
                                                                     {0, 50, 0},
                                                                     {-10, 100, -10},
                                                                     {100, -50, 200},
                                                                     // no meaning: left as it is
                                                                     {100, -100, 100},
                                                                     {100, -150, 100}}) {
    SCOPED_TRACE(testing::Message() << damage << " on " << armour);
    BattleCharacter* c = Spawn(1000);
    // Normal armour goes into the origin part and skill armour into the extend part, so both parts
    // have to count.
    c->AddOriginStat(Stat::Amor, armour);
    c->AddExtendStat(Stat::SkillAmor, armour);
    EXPECT_EQ(c->ProcessDamage(damage, false), expected);
    EXPECT_EQ(c->ProcessDamage(damage, true), expected);
  }
}

TEST_F(BattleCharacterCombatTest, SkillDamageMeetsSkillArmourAndAWeakenBuffCutsArmour) {
  BattleCharacter* c = Spawn(1000);
  c->AddOriginStat(Stat::Amor, 100);
  // A skill hit looks at SkillAmor, which is 0 here, so the 100 normal armour does nothing.
  EXPECT_EQ(c->ProcessDamage(100, true), 100);
  AddBuff(c, Buff::Weaken, 0.5f);  // armour 100 -> 50
  // With armour halved to 50 the result is 90 x 100 / 150 = 60; at the full 100 it would be 45.
  EXPECT_EQ(c->ProcessDamage(90, false), 60);
}

// The gain is 50 x damage / maximum HP, rounded: 10 of 1000 gives 0.5 and so 1 point, while 9
// gives 0.45 and so none. From 90, a hit of 900 would add 45 but stops at 100.
TEST_F(BattleCharacterCombatTest, AHitGivesFiftySPForTheWholeMaximumHPNeverAboveMaxSPAndNoneDuringTheSkill) {
  struct Case {
    int32_t damage, spBefore;
    bool skillPlays;
    int32_t spAfter;
  };
  for (auto [damage, spBefore, skillPlays, spAfter] : std::initializer_list<Case>{{10, 0, false, 1},
                                                                                  {9, 0, false, 0},
                                                                                  {100, 0, false, 5},
                                                                                  {900, 90, false, 100},
                                                                                  {100, 0, true, 0}}) {
    SCOPED_TRACE(testing::Message() << damage << " from SP " << spBefore);
    SetMode(Mode::Maze);
    BattleCharacter* c = Spawn(1000, 1000, 100);
    GiveAI(c).skillPlay = skillPlays;
    c->SetSP(spBefore);
    Hit(c, damage);
    EXPECT_EQ(c->SP, spAfter);
  }
}

// The shield absorbs what it can and HP takes the rest: 50 against 30 leaves 20 for HP, so 100
// becomes 80. A shield that survives keeps its buff in both modes.
TEST_F(BattleCharacterCombatTest, AShieldTakesTheHitFirstAndInAMazeItsBuffGoesWhenItBreaks) {
  for (Mode mode : {Mode::Maze, Mode::Tutorial}) {
    SCOPED_TRACE(static_cast<int>(mode));
    SetMode(mode);
    // Cleared on each pass, so the second mode starts from a single row 55 and not from the first
    // pass's table.
    TBL::BUFFDATA_TABLE::Clear();
    TBL::BUFFDATA_TABLE::LoadFromJson(R"([{"ID": 55, "BuffType": 21, "ApplyValue": 30}])");
    BattleCharacter* c = Spawn(100);
    AddBuff(c, Buff::Shield, 30, 55);
    // AddBuff records the entry without raising the shield, so the points are set by hand, here
    // and again before the second hit.
    c->SetShield(30);
    Hit(c, 20);
    EXPECT_EQ(c->ShieldHP, 10);
    EXPECT_EQ(c->HP, 100);
    EXPECT_TRUE(c->CheckApplyBuff(Buff::Shield));

    c->SetShield(30);
    Hit(c, 50);
    EXPECT_EQ(c->ShieldHP, 0);
    EXPECT_EQ(c->HP, 80);
    // Outside a maze the client leaves the broken shield's entry in the list.
    EXPECT_EQ(c->CheckApplyBuff(Buff::Shield), mode != Mode::Maze);
  }
}

TEST_F(BattleCharacterCombatTest, ALethalHitOnARevivalBuffInAMazeStartsATwoAndAHalfSecondComa) {
  SetMode(Mode::Maze);
  BattleCharacter* c = Spawn(100, 1000);
  CombatAI& ai = GiveAI(c);
  // The row carries the same id as the entry added below, 77, which is also the buff id handed on
  // with the revival.
  TBL::BUFFDATA_TABLE::LoadFromJson(R"([{"ID": 77, "BuffType": 17, "ApplyValue": 0.3}])");
  AddBuff(c, Buff::Revival, 0.3f, 77);
  // The hit falls into coma instead of death: HP goes to 0 and the AI receives the revival order
  // with 0.3 x 1000 = 300 hit points. No death is reported to the host.
  Hit(c, 500);
  EXPECT_TRUE(c->Live);
  EXPECT_EQ(c->State, State::COMA);
  ASSERT_TRUE(ai.revival);
  EXPECT_EQ(ai.revival->id, c->CharacterID);
  EXPECT_FLOAT_EQ(ai.revival->time, 2.5f);
  EXPECT_EQ(ai.revival->hp, 300);
  EXPECT_EQ(ai.revival->buffId, 77);
  EXPECT_FALSE(c->CheckApplyBuff(Buff::Revival));  // it revives once
  EXPECT_TRUE(host.deaths.empty());

  // In coma only a revival heals, and normal hits pass it by.
  c->SetTakeHP(NetworkTavoril::CharacterHealType_Skill, 50, nullptr, 0, 0);
  Hit(c, 10);
  EXPECT_EQ(c->HP, 0);
  c->SetTakeHP(NetworkTavoril::CharacterHealType_Revival, 300, nullptr, 0, 0);
  EXPECT_EQ(c->HP, 300);
}

TEST_F(BattleCharacterCombatTest, AKillStealsLifeFromTheVictimsHPBeforeTheHitASurvivedHitFromTheDamage) {
  SetMode(Mode::Maze);
  BattleCharacter* attacker = Spawn(10);
  AddBuff(attacker, Buff::Bloodsucking, 0.5f);
  BattleCharacter* victim = Spawn(80);
  // Set so that the recorded death can be seen to carry the victim's cell.
  victim->CurrentGridIndex = 4;
  // Far more than the victim has. Stealing half of the damage instead of half of the 80 would give
  // 250.
  Hit(victim, 500, attacker);
  EXPECT_EQ(attacker->HP, 50);  // 40 of the victim's 80
  ASSERT_EQ(host.deaths.size(), 1u);
  EXPECT_EQ(host.deaths[0].id, victim->CharacterID);
  EXPECT_EQ(host.deaths[0].cell, 4);
  EXPECT_EQ(host.deaths[0].soulPoint, 7);

  // This victim survives, so the base is now the damage dealt, added to the 50 the attacker
  // already has.
  BattleCharacter* sturdy = Spawn(1000);
  Hit(sturdy, 101, attacker);
  EXPECT_EQ(attacker->HP, 101);  // 51 of 101 (50.5 rounds up)
}

TEST_F(BattleCharacterCombatTest, ASkillKillLifeStealsWithSkillBloodsuckingAndCanFillTheKillersSP) {
  SetMode(Mode::Maze);
  BattleCharacter* attacker = Spawn(10, 1000, 100);
  // The killer's SP is filled up to this maximum.
  attacker->AddOriginStat(Stat::MaxSP, 100);
  // The normal life steal is set to a full share on purpose: if a skill kill used it, the attacker
  // would end at 90 instead of 10 + 40 = 50.
  AddBuff(attacker, Buff::Bloodsucking, 1, 1);
  AddBuff(attacker, Buff::SkillBloodsucking, 0.5f, 2);
  AddBuff(attacker, Buff::SetFullSPWhenKillBySkill, 1, 3);
  SkillHit(Spawn(80), 500, attacker);
  EXPECT_EQ(attacker->HP, 50);
  EXPECT_EQ(attacker->SP, 100);
}

// Each case sends one normal hit and then one skill hit of 100. The skill hit has to land in all
// of them; the normal hit lands without a guard, or as buff damage, which AttackInvalidity lets
// through.
TEST_F(BattleCharacterCombatTest, NormalHitsStopAtInvincibilityComaAndInvalidityWhereSkillHitsGoThrough) {
  struct Case {
    std::string_view what;
    std::optional<Buff> buff;
    bool coma, buffDamage;
    bool normalLands;
  };
  for (const Case& k :
       std::initializer_list<Case>{{"Invincible", Buff::Invincible, false, false, false},
                                   {"coma", std::nullopt, true, false, false},
                                   {"AttackInvalidity", Buff::AttackInvalidity, false, false, false},
                                   {"buff damage", Buff::AttackInvalidity, false, true, true},
                                   {"nothing", std::nullopt, false, false, true}}) {
    SCOPED_TRACE(k.what);
    BattleCharacter* c = Spawn(500);
    if (k.buff) AddBuff(c, *k.buff, 1);
    if (k.coma) {
      // In this mode SetComa empties HP, so it is filled again to make a landed hit measurable.
      c->SetComa(2.5f, 100, 0);
      c->RefreshCharacterHP(500, 1000, 0);
    }
    const int32_t hp = c->HP;
    c->SetTakeDamage(100, nullptr, false, kNoDamageType, -1, k.buffDamage);
    EXPECT_EQ(c->HP, k.normalLands ? hp - 100 : hp);
    SkillHit(c, 100);
    EXPECT_EQ(c->HP, (k.normalLands ? hp - 100 : hp) - 100);
  }
  // SetDie leaves HP at 500. A dead character ignores both kinds of hit and even the revival heal,
  // which works in coma.
  BattleCharacter* dead = Spawn(500);
  dead->SetDie(false, 0, 0);
  Hit(dead, 100);
  SkillHit(dead, 100);
  dead->SetTakeHP(NetworkTavoril::CharacterHealType_Revival, 100, nullptr, 0, 0);
  EXPECT_EQ(dead->HP, 500);
}

// A lateness of 0.3 seconds is enough to drop the heal's effect, as the effect test shows, but the
// hit points must still arrive.
TEST_F(BattleCharacterCombatTest, AReplayedHealThreeTenthsLateStillHealsUpToTheMaximum) {
  BattleCharacter* c = Spawn(900);
  c->SetTakeHP(NetworkTavoril::CharacterHealType_Skill, 50, nullptr, 0, 0.3f);
  EXPECT_EQ(c->HP, 950);
  c->SetTakeHP(NetworkTavoril::CharacterHealType_Buff, 80, nullptr, 0, 0.3f);
  EXPECT_EQ(c->HP, 1000);
  // A negative heal takes HP away and stops at 0 rather than reaching -200.
  c->SetTakeHP(NetworkTavoril::CharacterHealType_Buff, -1200, nullptr, 0, 0);
  EXPECT_EQ(c->HP, 0);
}

// 1 - 2 would be below zero and comes out at 0.3, while 1 + 5 and 2 + 2 are both held at 3. The
// last case lies inside the limits and passes as it is.
TEST_F(BattleCharacterCombatTest, AttackSpeedClampsTheBonusAndOutsideAMazeCapsAtThree) {
  struct Case {
    float origin, extend, speed;
  };
  for (auto [origin, extend, speed] :
       std::initializer_list<Case>{{1, 5, 3}, {1, -2, 0.3f}, {2, 2, 3}, {1, 0.5f, 1.5f}}) {
    SCOPED_TRACE(testing::Message() << origin << " + " << extend);
    SetMode(Mode::Tutorial);
    BattleCharacter* c = Spawn(100);
    c->AddOriginStat(Stat::AttackSpeed, origin);
    c->AddExtendStat(Stat::AttackSpeed, extend);
    c->UpdateAttackSpeed();
    EXPECT_NEAR(c->CharacterAnimator->GetFloat("AttackSpeed"), speed, 1e-6f);
  }
}

TEST_F(BattleCharacterCombatTest,
       InAMazeAttackSpeedRescalesTheAttackTimesToTheHundredthAndKeepsTheAttacksProgress) {
  SetMode(Mode::Maze);
  BattleCharacter* c = Spawn(100);
  CombatAI& ai = GiveAI(c);
  c->AddOriginStat(Stat::AttackSpeed, 1);
  // The AI's timing is still at its defaults here. The animator's history shows that the call
  // returned before touching the speed.
  c->UpdateAttackSpeed();  // no table data yet: nothing at all
  EXPECT_TRUE(c->CharacterAnimator->HistoryOf(engine::anim::Animator::Record::Kind::SetFloat).empty());

  ai.timing = {.DefaultAttackTotalTime = 1.0f,
               .DefaultAttackActiveTime = 0.5f,
               .AttackTotalTime = 1.0f,
               .AttackActiveTime = 0.5f,
               .AttackTimer = 0.5f};
  // The speed becomes 1 + 0.3 = 1.3. The total is 1 / 1.3 = 0.769, cut to 0.76 and not rounded to
  // 0.77; the active time is 0.3846, cut to 0.38. The timer stood halfway through the old total,
  // so it moves to half of the new one, 0.38.
  c->AddExtendStat(Stat::AttackSpeed, 0.3f);
  c->UpdateAttackSpeed();
  EXPECT_FLOAT_EQ(ai.timing.AttackTotalTime, 0.76f);
  EXPECT_FLOAT_EQ(ai.timing.AttackActiveTime, 0.38f);
  EXPECT_FLOAT_EQ(ai.timing.AttackTimer, 0.38f);
  EXPECT_FLOAT_EQ(c->CharacterAnimator->GetFloat("AttackSpeed"), 1.3f);
}

TEST_F(BattleCharacterCombatTest, InAMazeNoSpeedAboveZeroKeepsTheOldTimesAndAnOldTotalOfZeroKeepsTheTimer) {
  SetMode(Mode::Maze);
  BattleCharacter* c = Spawn(100);
  CombatAI& ai = GiveAI(c);
  // The current times differ from the defaults, so falling back to the defaults would be noticed.
  ai.timing = {.DefaultAttackTotalTime = 1,
               .DefaultAttackActiveTime = 0.5f,
               .AttackTotalTime = 0.8f,
               .AttackActiveTime = 0.4f,
               .AttackTimer = 0.2f};
  c->AddOriginStat(Stat::AttackSpeed, 0.5f);
  // 0.5 - 1 is below zero. Dividing the attack times by it would make no sense, so all three stay
  // as they were.
  c->AddExtendStat(Stat::AttackSpeed, -1);
  c->UpdateAttackSpeed();
  EXPECT_FLOAT_EQ(ai.timing.AttackTotalTime, 0.8f);
  EXPECT_FLOAT_EQ(ai.timing.AttackActiveTime, 0.4f);
  EXPECT_FLOAT_EQ(ai.timing.AttackTimer, 0.2f);

  // With an old total of 0 there is no progress to carry over, as that would be a division by
  // zero. The total is computed from the default time, and the timer keeps its 0.2.
  ai.timing.AttackTotalTime = 0;
  c->AddExtendStat(Stat::AttackSpeed, 1.5f);  // a = 1
  c->UpdateAttackSpeed();
  EXPECT_FLOAT_EQ(ai.timing.AttackTotalTime, 1);
  EXPECT_FLOAT_EQ(ai.timing.AttackTimer, 0.2f);
}

// A skill needs full SP, a target and no skill of its own in progress. For range type Me the
// host's attack check is off and does not matter, but a null target is still refused.
TEST_F(BattleCharacterCombatTest, AMeSkillStartsFromAnyDistanceATargetOneSkillOnlyWithinRange) {
  BattleCharacter* c = Spawn(100);
  c->AddOriginStat(Stat::MaxSP, 100);
  CombatAI& ai = GiveAI(c);
  BattleCharacter* target = Spawn(100);
  ai.range = TBL::E_TARGETRANGETYPE::Me;
  c->SetSP(99);
  EXPECT_FALSE(c->IsEnablePlaySkill(target));
  c->SetSP(100);
  EXPECT_TRUE(c->IsEnablePlaySkill(target));
  EXPECT_FALSE(c->IsEnablePlaySkill(nullptr));

  ai.range = TBL::E_TARGETRANGETYPE::TargetOne;
  EXPECT_FALSE(c->IsEnablePlaySkill(target));
  // The same character and target pass now, so the attack check alone made the difference for
  // TargetOne.
  host.attackEnable = true;
  EXPECT_TRUE(c->IsEnablePlaySkill(target));
  ai.skillPlay = true;
  EXPECT_FALSE(c->IsEnablePlaySkill(target));
}

TEST_F(BattleCharacterCombatTest, InAMazeReflectionHitsTheAttackerWithAFractionOrAFlatValue) {
  SetMode(Mode::Maze);
  BattleCharacter* attacker = Spawn(1000);
  BattleCharacter* victim = Spawn(1000);
  victim->AddOriginStat(Stat::Amor, 100);
  AddBuff(victim, Buff::ReflectionDamage, 0.5f);
  // The reflection works on the damage after armour. The attacker loses 25 points for the 25.5,
  // whereas the same half is rounded up when armour or life steal is computed.
  Hit(victim, 101, attacker);  // 51 after armour, 25.5 back
  EXPECT_EQ(victim->HP, 949);
  EXPECT_EQ(attacker->HP, 975);
  victim->m_ApplyBuffList.clear();
  // The last argument makes the value flat: the attacker loses 30, although the hit itself is just
  // 10 before armour.
  AddBuff(victim, Buff::ReflectionDamage, 30, 1, 1);
  Hit(victim, 10, attacker);
  EXPECT_EQ(attacker->HP, 945);
  Hit(victim, 10);  // nobody to reflect on
  EXPECT_EQ(attacker->HP, 945);
}

// Aggro sits on the one who hits, not on the victim. While the victim's own skill plays its target
// must not change; the same hit afterwards turns it to the taunter.
TEST_F(BattleCharacterCombatTest, ATauntingSkillHitTurnsTheVictimsAIUnlessItsOwnSkillPlays) {
  SetMode(Mode::Maze);
  BattleCharacter* taunter = Spawn(1000);
  AddBuff(taunter, Buff::Aggro, 1);
  BattleCharacter* other = Spawn(1000);
  BattleCharacter* victim = Spawn(1000);
  CombatAI& ai = GiveAI(victim);
  ai.target = other;
  ai.skillPlay = true;
  SkillHit(victim, 10, taunter);
  EXPECT_EQ(ai.target, other);
  ai.skillPlay = false;
  SkillHit(victim, 10, taunter);
  EXPECT_EQ(ai.target, taunter);
  ai.target = other;
  SkillHit(victim, 10, other);
  EXPECT_EQ(ai.target, other);
}

// Two shares are added up: 0.25 x 100 = 25 from the damage and the 300 hit points missing from
// 1000, together 325.
TEST_F(BattleCharacterCombatTest, TheSkillBonusAddsItsBuffsShareAndTheLostHitPoints) {
  BattleCharacter* c = Spawn(700, 1000);
  EXPECT_EQ(c->GetAddSkillEffectValue(100), 0);
  AddBuff(c, Buff::SkillDamageUp, 0.25f);
  EXPECT_EQ(c->GetAddSkillEffectValue(100), 25);
  AddBuff(c, Buff::SkillDamageUpByMinusHP, 1);
  EXPECT_EQ(c->GetAddSkillEffectValue(100), 325);
  // An entry marked as expired still sits in the list but no longer counts, so the 25 drop out.
  c->m_ApplyBuffList.front().m_bExpired = true;
  EXPECT_EQ(c->GetAddSkillEffectValue(100), 300);
}

TEST_F(BattleCharacterCombatTest, HitAndHealEffectsComeFromTheSourceAndStandOnTheVictimsAnchor) {
  using Type = BattleCharacter::EFFECT_ACTIVE_TYPE;
  using Pos = BattleCharacter::DAMAGE_EFFECT_POS;
  // The pool is registered before any hit, because the counts below are taken from it.
  auto prefab = ResourceManager::Instance().LoadAsset("Test/Effect/Spark", AssetKind::Template);
  ObjectPoolManager::Instance()->AddEffectPool(prefab, false);
  ObjListPool* sparks =
      ObjectPoolManager::Instance()->DicEffectPool.at(ObjectPoolManager::TemplateName(*prefab)).get();
  enum class Act {
    Hit,
    ProjectileHit,
    SpecialHit,
    TargetsHit,
    SkillHit,
    LateSkillHit,
    CellSkillHit,
    SkillHeal,
    LateSkillHeal,
    BuffHeal
  };
  struct Case {
    std::string_view what;
    Act act;
    std::optional<Type> active;
    bool namedDamageHit;
    Pos pos;
    // The anchor's position, which also tells FX_Hit and FX_Bottom apart.
    std::optional<Vec3> at;  // none: no effect
    std::optional<bool> attackFirst = false;  // the source's alternating bool; none: its model has none
  };
  const Vec3 hit(5, 1, 0), bottom(5, 0, 0);
  // The alternating bool picks the clip: false plays the second attack's effect, true or a missing
  // bool the first's. A named DamageHit serves normal hits that have no effect of their own, but
  // not special attacks or bullets. Skill hits show up to 0.2 seconds late and no longer at 0.3,
  // and cell skills and buff heals show nothing.
  for (const Case& k : std::initializer_list<Case>{
           {"second attack clip", Act::Hit, Type::AttackDamageHit_2, false, Pos::FX_Hit, hit},
           {"first clip's effect only", Act::Hit, Type::AttackDamageHit_1, false, Pos::FX_Hit, std::nullopt},
           {"first attack clip", Act::Hit, Type::AttackDamageHit_1, false, Pos::FX_Hit, hit, true},
           {"no alternating bool", Act::Hit, Type::AttackDamageHit_1, false, Pos::FX_Hit, hit, std::nullopt},
           {"no bool, second clip's effect only", Act::Hit, Type::AttackDamageHit_2, false, Pos::FX_Hit,
            std::nullopt, std::nullopt},
           {"named damage hit", Act::Hit, std::nullopt, true, Pos::FX_Bottom, bottom},
           {"bullet", Act::ProjectileHit, Type::AttackDamageHit_2, true, Pos::FX_Hit, std::nullopt},
           {"special", Act::SpecialHit, Type::SpecialDamageHit, false, Pos::FX_Bottom, bottom},
           {"special without its own", Act::SpecialHit, std::nullopt, true, Pos::FX_Hit, std::nullopt},
           {"the victim's target", Act::TargetsHit, Type::AttackDamageHit_2, false, Pos::FX_Hit, hit},
           {"skill", Act::SkillHit, Type::SkillDamageHit, false, Pos::FX_Hit, hit},
           {"late skill", Act::LateSkillHit, Type::SkillDamageHit, false, Pos::FX_Hit, std::nullopt},
           {"cell skill", Act::CellSkillHit, Type::SkillDamageHit, false, Pos::FX_Hit, std::nullopt},
           {"skill heal", Act::SkillHeal, Type::SkillHit, false, Pos::FX_Bottom, bottom},
           {"late skill heal", Act::LateSkillHeal, Type::SkillHit, false, Pos::FX_Hit, std::nullopt},
           {"buff heal", Act::BuffHeal, Type::SkillHit, false, Pos::FX_Hit, std::nullopt}}) {
    SCOPED_TRACE(k.what);
    BattleCharacter* source = Spawn(1000, 1000, 100, k.attackFirst);
    BattleCharacter* victim = Spawn(500);
    // FX_Bottom gets no position of its own and stands where the victim does; FX_Hit is moved one
    // unit above it.
    victim->GetObject().SetPosition(bottom);
    victim->FX_Hit = engine::Object::Create("FX_Hit", &victim->GetObject())->GetHandle();
    victim->FX_Hit->SetPosition(hit);
    victim->FX_Bottom = engine::Object::Create("FX_Bottom", &victim->GetObject())->GetHandle();
    if (k.active) source->DicActiveName[*k.active] = "Spark";
    if (k.namedDamageHit) source->DicEffectName[BattleCharacter::CH_EFFECT_TYPE::DamageHit] = "Spark";
    // All positions get the same anchor, so the case's choice applies whichever effect is played.
    source->AttackDamageHitPos_1 = source->AttackDamageHitPos_2 = source->SpecialDamageHitPos =
        source->SkillDamageHitPos = source->SkillHitPos = k.pos;
    // The pool is shared by all cases and earlier sparks may still be out, so the check compares
    // the number in use before and after the act.
    const int inUse = static_cast<int>(sparks->ObjList.size()) - sparks->AvailableCount;
    using Heal = NetworkTavoril::CharacterHealType;
    switch (k.act) {
      case Act::Hit:
        Hit(victim, 10, source);
        break;
      case Act::ProjectileHit:
        victim->SetTakeDamage(10, source, false, NetworkTavoril::CharacterDamageType_ProjectTile, -1, false);
        break;
      case Act::SpecialHit:
        victim->SetTakeDamage(10, source, false, NetworkTavoril::CharacterDamageType_SpecialAttack, -1,
                              false);
        break;
      case Act::TargetsHit:
        // Hit passes no attacker here, so the effect has to come from the character the victim is
        // targeting.
        victim->Target = engine::HandleOf(source);
        Hit(victim, 10);
        break;
      case Act::SkillHit:
        victim->SetTakeSkillDamage(10, source, 1, 0.2f, kNoDamageType, false, -1);
        break;
      case Act::LateSkillHit:
        victim->SetTakeSkillDamage(10, source, 1, 0.3f, kNoDamageType, false, -1);
        break;
      case Act::CellSkillHit:
        victim->SetTakeSkillDamage(10, source, 1, 0, kNoDamageType, true, -1);
        break;
      case Act::SkillHeal:
        victim->SetTakeHP(Heal::CharacterHealType_Skill, 10, source, 0, 0);
        break;
      case Act::LateSkillHeal:
        victim->SetTakeHP(Heal::CharacterHealType_Skill, 10, source, 0, 0.3f);
        break;
      case Act::BuffHeal:
        victim->SetTakeHP(Heal::CharacterHealType_Buff, 10, source, 0, 0);
        break;
    }
    const int shown = static_cast<int>(sparks->ObjList.size()) - sparks->AvailableCount - inUse;
    ASSERT_EQ(shown, k.at ? 1 : 0);
    if (k.at) {
      // Relies on the spark just shown being the last one in the pool's list.
      EXPECT_EQ(sparks->ObjList.back()->GetObject().Position(), *k.at);
    }
  }
}

// What each kind of round adds to a hit beyond showing it.
TEST_F(BattleCharacterCombatTest, ReplayedMazeAndTutorialRoundsEachApplyTheirOwnRules) {
  // Armour of 100 halves a hit wherever the client computes it: for both kinds in a maze, for
  // skill hits alone in the tutorial, for none in a replayed round. The three flags cover the
  // reported death, the team death count and whether a coma leaves HP alone and starts the AI's
  // revival.
  struct Case {
    Mode mode;
    int32_t normalDamage, skillDamage;
    bool dies, countsDeaths, comaKeepsHP;
  };
  for (auto [mode, normalDamage, skillDamage, dies, countsDeaths, comaKeepsHP] :
       std::initializer_list<Case>{{Mode::Replayed, 100, 100, false, false, false},
                                   {Mode::Maze, 50, 50, true, true, true},
                                   // The tutorial's coma is the client's to end, as in a maze.
                                   {Mode::Tutorial, 100, 50, true, false, true}}) {
    SCOPED_TRACE(static_cast<int>(mode));
    SetMode(mode);
    host.deaths.clear();
    host.blueDeaths = 0;
    BattleCharacter* c = Spawn(1000);
    c->AddOriginStat(Stat::Amor, 100);
    c->AddOriginStat(Stat::SkillAmor, 100);
    Hit(c, 100);
    EXPECT_EQ(c->HP, 1000 - normalDamage);
    SkillHit(c, 100);
    EXPECT_EQ(c->HP, 1000 - normalDamage - skillDamage);

    // HP reaches 0 in all three modes, but a replayed round must not report a death of its own.
    Hit(c, 100000);
    EXPECT_EQ(c->HP, 0);
    EXPECT_EQ(host.deaths.size(), dies ? 1u : 0u);
    // Changed after the lethal hit, so the blue count reflects the explicit SetDie below and
    // nothing before it.
    c->Enemy = true;
    c->SetDie(false, 3, 9);
    EXPECT_EQ(c->State, State::DIE);
    EXPECT_EQ(c->DeadSoulPoint(), 3);
    EXPECT_EQ(c->SoulPointGetUAID(), 9);
    EXPECT_EQ(host.blueDeaths, countsDeaths ? 1 : 0);

    // A fresh character, as the first one is dead. In a replayed round its HP drops to 0 and no
    // revival order reaches the AI.
    BattleCharacter* reviving = Spawn(600);
    CombatAI& ai = GiveAI(reviving);
    reviving->SetComa(2.5f, 100, 0);
    EXPECT_EQ(reviving->State, State::COMA);
    EXPECT_EQ(reviving->HP, comaKeepsHP ? 600 : 0);
    EXPECT_EQ(ai.revival.has_value(), comaKeepsHP);  // the client's revival timer ends the coma
  }
}

TEST_F(BattleCharacterCombatTest, TheResultPoseWinsDrawsToIdleAndLosesIntoDeath) {
  struct Case {
    NetworkTavoril::BattleResultPoseType pose;
    State state;
    bool live;
  };
  for (auto [pose, state, live] :
       std::initializer_list<Case>{{NetworkTavoril::BattleResultPoseType_Win, State::WIN, true},
                                   {NetworkTavoril::BattleResultPoseType_Draw, State::IDLE, true},
                                   {NetworkTavoril::BattleResultPoseType_Lose, State::DIE, false},
                                   {NetworkTavoril::BattleResultPoseType_None, State::FOLLOW, true}}) {
    SCOPED_TRACE(static_cast<int>(pose));
    BattleCharacter* c = Spawn(100);
    // Starts from a state that no pose leads to, so a pose without effect, as with None, can be
    // told from one that sets IDLE.
    c->ChangeCharacterState(State::FOLLOW);
    c->CharacterBattleResultPose(0, pose);
    EXPECT_EQ(c->State, state);
    EXPECT_EQ(c->Live, live);
  }
}

// HP is capped by the maximum arriving in the same call, 300 to 250, and a negative shield becomes
// 0. A negative maximum leaves the old one in place.
TEST_F(BattleCharacterCombatTest, HPAndSPRefreshesClampAndIgnoreNegativeMaxima) {
  BattleCharacter* c = Spawn(100, 200, 50);
  c->RefreshCharacterHP(300, 250, -5);
  EXPECT_EQ(c->HP, 250);
  EXPECT_EQ(c->ShieldHP, 0);
  c->RefreshCharacterHP(10, -1, 0);
  EXPECT_EQ(c->MaxHP, 250);
  c->RefreshCharacterSP(80, 60);
  EXPECT_EQ(c->SP, 60);
  // A negative SP is ignored rather than clamped, so the 60 stay.
  c->RefreshCharacterSP(-1, 60);
  EXPECT_EQ(c->SP, 60);
  // With a maximum of 0 any amount is clamped away.
  c->RefreshCharacterSP(0, 0);
  c->SetSP(5);  // no SP bar to fill
  EXPECT_EQ(c->SP, 0);
}

}  // namespace
}  // namespace tavoril
