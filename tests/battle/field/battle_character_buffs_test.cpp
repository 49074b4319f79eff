/*
 * Exercises how a battle character takes, stacks, ticks, expires and loses buffs, and how battle
 * actions, support cards and masteries feed into them. A test picks a round mode, loads small JSON
 * rows into the global TBL tables, spawns characters into a test world, then calls them directly
 * and reads back stats, hit points, buff entries and pooled effects. The host and the fake AI hold
 * plain fields: a test sets their answers beforehand and afterwards reads the deaths, texts and
 * skill stops they recorded. Host pointer, tables, pools, zone type and tutorial flag are
 * process-wide, so the fixture sets them up and clears them around each test. The mode has to be
 * set before a buff is taken, because the same call leaves different traces in different rounds.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/battle_mastery.h"
#include "battle/field/effect_unit.h"
#include "battle/screen/hud.h"
#include "battle/screen/hud_text.h"
#include "data/tbl.h"
#include "engine/anim/particle_system.h"
#include "engine/scene/templates.h"
#include "field_fakes.h"
#include "net/network_manager.h"
#include "testing/test_world.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {
namespace {

using Buff = TBL::E_BUFFTYPE;
using Rule = TBL::E_REITERATIONTYPE;
using Stat = CharacterStat;
using State = CharacterState;

struct Death {
  int32_t id;
  bool suicide;
};

// Answers from fields a test may change between two calls, so one character can see the round move
// on, as the death count test does.
struct BuffHost final : IBattleFieldHost {
  bool simulated = false;
  int32_t blueDeaths = 0, redDeaths = 0;
  int32_t redWomen = 0, redMen = 0;
  // No value means there is no mastery list at all, which is a different answer from an empty
  // list; the shield mastery test covers it with reset().
  std::optional<std::vector<int32_t>> mastery;
  std::vector<std::pair<std::string, HUDTextStyle>> texts;
  std::vector<Death> deaths;
  bool IsEnablePVEAIProcess() const override { return simulated; }
  engine::Object* HUDRoot() const override { return nullptr; }
  // Records the death and does nothing to the character, so a reported death does not by itself
  // put it into the DIE state.
  void CharacterDie(int32_t id, int32_t, bool suicide, int32_t, int32_t) override {
    deaths.push_back({id, suicide});
  }
  int32_t GetCurrentRoundSoulPointPerPawn() const override { return 0; }
  // The enemy side counts as blue and the own side as red; TeamDeathCount reads with the same
  // mapping, so the two have to change together.
  void AddTeamDeathCount(bool enemySide) override { ++(enemySide ? blueDeaths : redDeaths); }
  int32_t TeamDeathCount(bool enemySide) const override { return enemySide ? blueDeaths : redDeaths; }
  // Blue always answers 0, so a test about team genders must put its character on the red team.
  int32_t TeamGenderCount(bool redTeam, bool women) const override {
    return redTeam ? (women ? redWomen : redMen) : 0;
  }
  std::optional<std::vector<int32_t>> OwnMasterySkills() const override { return mastery; }
  void PrintHUDText(const std::string& text, HUDTextStyle style, engine::Vec3) override {
    texts.emplace_back(text, style);
  }
};

engine::Object* BuildAura(engine::Object* parent) {
  auto* root = engine::Object::Create("Aura", parent);
  // A timed effect of its own: a buff keeps it on show for as long as the buff lasts.
  root->AddComponent<engine::anim::ParticleSystem>()->main.duration = 1.5f;
  root->AddComponent<EffectUnit>();
  return root;
}
// The path has to match the BuffPrefabPath that SetUp writes into the effect table, or the buffs
// find no aura to show.
REGISTER_TEMPLATE("Test/Buff/Aura", BuildAura);

constexpr int32_t kAura = 5;  // BUFF_EFFECT_PREFAB id of the aura template

// One BUFFDATA row; value type 1 unless a case says otherwise.
struct Row {
  int32_t id;
  Buff type;
  float value = 0;
  float duration = 0;
  Rule rule = Rule::None;
  // Stat changes read 2 as a fraction of the origin stat, while value queries read 1 as a flat
  // amount and 0 as a fraction of the number passed in.
  int32_t valueType = 1;
  // Counts the repeats after the first take: a limit of 3 allows four takes to add up.
  int32_t limit = 0;
  int32_t actionType = 0;
  // Seconds between two ticks; the ticking rows in these tests pair it with actionType 2.
  float dot = 0;
  // 0 leaves the buff without an effect, as SetUp loads a row for kAura alone.
  int32_t effect = 0;
  std::vector<int32_t> apply{}, expired{}, targets{};
};

// Builds the JSON object for one row. Doubled braces are fmt's escape for a literal brace, the
// enums go out as their integers, and an empty list joins to nothing and so becomes []. A new
// column needs its key in the format string and its argument at the same place in the list below.
std::string Json(const Row& r) {
  return fmt::format(
      R"({{"ID": {}, "BuffType": {}, "ApplyValue": {}, "DurationTime": {}, "ReiterationType": {}, "ValueType": {},)"
      R"( "ReiterationLimitCount": {}, "ActionType": {}, "DotActionTime": {}, "ApplyEffectID": {},)"
      R"( "CharacterDummyPos": 1, "ApplyActionList": [{}], "ExpiredActionList": [{}], "TargetBuffList": [{}]}})",
      r.id, static_cast<int>(r.type), r.value, r.duration, static_cast<int>(r.rule), r.valueType, r.limit,
      r.actionType, r.dot, r.effect, fmt::join(r.apply, ","), fmt::join(r.expired, ","),
      fmt::join(r.targets, ","));
}

// Replayed and Tutorial both use the player-against-player zone and differ in the UI manager's
// tutorial flag. Maze uses the PVE zone and is the one mode here in which the host reports a
// simulated round.
enum class Mode { Replayed, Maze, Tutorial };

class BattleCharacterBuffsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host is a member of the fixture, so the global pointer is valid from here until TearDown
    // unsets it.
    BattleFieldHost::Set(&host);
    TBL::BUFF_EFFECT_PREFAB_TABLE::LoadFromJson(
        fmt::format(R"([{{"ID": {}, "BuffPrefabPath": "Test/Buff/Aura"}}])", kAura));
  }
  // Runs before the fixture's members are destroyed, so the world still exists while the pools and
  // resources are reset. Any table a new test loads has to be cleared here too, or its rows leak
  // into the next test.
  void TearDown() override {
    BattleFieldHost::Set(nullptr);
    ObjectPoolManager::Reset();
    ResourceManager::Reset();
    NetworkManager::Instance()->SetBattleZoneType(NetworkTavoril::BattleZoneType_None);
    UIManager::Instance()->IsTutorial = false;
    TBL::BUFFDATA_TABLE::Clear();
    TBL::BUFF_EFFECT_PREFAB_TABLE::Clear();
    TBL::ACTIONDATA_TABLE::Clear();
    TBL::SUPPORTGRADEDATA_TABLE::Clear();
    TBL::SUPPORTLEVELDATA_TABLE::Clear();
    TBL::MASTERYDATA_TABLE::Clear();
    TBL::MASTERYDETAILDATA_TABLE::Clear();
  }

  // Writes all three switches on each call, so a test can loop over modes without the previous one
  // showing through.
  void SetMode(Mode mode) {
    NetworkManager::Instance()->SetBattleZoneType(mode == Mode::Maze
                                                      ? NetworkTavoril::BattleZoneType_PVE
                                                      : NetworkTavoril::BattleZoneType_PVP_Matching);
    host.simulated = mode == Mode::Maze;
    UIManager::Instance()->IsTutorial = mode == Mode::Tutorial;
  }

  // Joins the rows into one JSON array and loads them in a single call.
  static void Load(std::initializer_list<Row> rows) {
    std::vector<std::string> texts;
    for (const Row& r : rows) texts.push_back(Json(r));
    TBL::BUFFDATA_TABLE::LoadFromJson(fmt::format("[{}]", fmt::join(texts, ",")));
  }
  // ActionType, TargetRangeType Me, Condition, ActionValue, ActionID.
  static void LoadAction(int32_t id, TBL::E_ACTIONTYPE type, float value, int32_t actionId = 0,
                         int32_t condition = 0) {
    // Range and team type are fixed; tests choose who is reached through the fake AI's reached
    // list instead. The function can be called several times in one test: the battle action test
    // loads four rows this way and uses them all.
    TBL::ACTIONDATA_TABLE::LoadFromJson(fmt::format(
        R"([{{"ID": {}, "ActionType": {}, "TargetRangeType": 7, "TeamType": 1, "Condition": {}, "ActionValue": {}, "ActionID": {}}}])",
        id, static_cast<int>(type), condition, value, actionId));
  }

  BattleCharacter* Spawn(int32_t hp = 1000, int32_t maxHp = 1000) {
    auto* object = engine::Object::Create("Fighter");
    auto* c = object->AddComponent<BattleCharacter>();
    // Buff effects are parented to Center, so it has to be set before the first buff with an
    // effect.
    c->Center = engine::HandleOf(engine::Object::Create("Center", object));
    // Ids start at 1 and are unique within a test, which lets a recorded death be matched to its
    // character.
    c->CharacterID = ++lastId;
    c->RefreshCharacterHP(hp, maxHp, 0);
    c->RefreshCharacterSP(0, 100);
    return c;
  }
  // The character takes ownership of the AI. The reference is taken before the move and stays
  // valid as long as the character keeps this AI.
  FakeCharacterAI& GiveAI(BattleCharacter* c) {
    auto ai = std::make_unique<FakeCharacterAI>();
    FakeCharacterAI& out = *ai;
    c->SetBattleAIProcess(std::move(ai));
    return out;
  }
  // Reads the extend part alone, without the origin stat, so a buff's own share can be checked
  // even where the character has a base value.
  static float Extend(const BattleCharacter* c, Stat stat) {
    return c->m_arrExtendStat[static_cast<size_t>(stat)];
  }

  // Declared before the host, so it is built first and destroyed last.
  engine::TestWorld world;
  BuffHost host;
  int32_t lastId = 0;
};

// The three ids share the type AttackDamageUp and therefore one entry. Exchange judges value and
// duration separately, so the result can combine the value of one take with the duration of
// another.
TEST_F(BattleCharacterBuffsTest, ExchangeKeepsTheGreaterValueRestartsTheClockAndTakesTheLongerDuration) {
  SetMode(Mode::Maze);
  Load({{.id = 1,
         .type = Buff::AttackDamageUp,
         .value = 10,
         .duration = 5,
         .rule = Rule::Exchange,
         .valueType = 0},
        {.id = 2,
         .type = Buff::AttackDamageUp,
         .value = 8,
         .duration = 7,
         .rule = Rule::Exchange,
         .valueType = 0},
        {.id = 3,
         .type = Buff::AttackDamageUp,
         .value = 12,
         .duration = 3,
         .rule = Rule::Exchange,
         .valueType = 0}});
  BattleCharacter* c = Spawn();
  c->TakeBuff(1, 10, true);
  // Moves the clock to 2 so that the restart at 0 is visible. The second take then loses on value,
  // 8 against 10, but wins on duration, 7 against 5.
  c->ProcessApplyBuff(2);
  c->TakeBuff(2, 8, true);
  ASSERT_EQ(c->m_ApplyBuffList.size(), 1u);
  const ApplyBuffInfo& b = c->m_ApplyBuffList[0];
  EXPECT_FLOAT_EQ(b.m_fApplyValue, 10);
  EXPECT_FLOAT_EQ(b.m_fCurrentTime, 0);
  EXPECT_FLOAT_EQ(b.m_fDurationTime, 7);
  EXPECT_FLOAT_EQ(Extend(c, Stat::AttackDamage), 10);

  // The other way round: 12 beats 10 while the 3 seconds lose to 7. The old amount has to leave
  // the stat first, otherwise it would read 22.
  c->TakeBuff(3, 12, true);
  EXPECT_FLOAT_EQ(c->m_ApplyBuffList[0].m_fApplyValue, 12);
  EXPECT_FLOAT_EQ(c->m_ApplyBuffList[0].m_fDurationTime, 7);
  EXPECT_FLOAT_EQ(Extend(c, Stat::AttackDamage), 12);  // 10 out, 12 in
}

// With a limit of 3 the first take gives 5, the next three add 5 each and the fifth adds nothing.
// Five steps of one second bring the clock to 5; a restart on each take would leave it at 1.
TEST_F(BattleCharacterBuffsTest, CountReiterationStacksUpToItsLimitAndLeavesTheFirstTakesClockRunning) {
  SetMode(Mode::Maze);
  Load({{.id = 1,
         .type = Buff::AmorUp,
         .value = 5,
         .duration = 10,
         .rule = Rule::CountReiteration,
         .limit = 3}});
  BattleCharacter* c = Spawn();
  for (int take = 0; take < 5; ++take) {
    c->TakeBuff(1, 5, true);
    c->ProcessApplyBuff(1);
  }
  ASSERT_EQ(c->m_ApplyBuffList.size(), 1u);
  EXPECT_EQ(c->m_ApplyBuffList[0].m_iReiterationCount, 3);
  EXPECT_FLOAT_EQ(c->m_ApplyBuffList[0].m_fApplyValue, 20);  // the first and three more
  EXPECT_FLOAT_EQ(c->m_ApplyBuffList[0].m_fCurrentTime, 5);
  EXPECT_FLOAT_EQ(c->GetCharacterStatValue(Stat::Amor), 20);
}

// A repeat lengthens the one entry, 5 + 5 = 10 seconds, and leaves its value at 5.
TEST_F(BattleCharacterBuffsTest, TimeReiterationAddsTheDurationsAndExpiryRevertsTheStat) {
  SetMode(Mode::Maze);
  Load({{.id = 1, .type = Buff::AmorUp, .value = 5, .duration = 5, .rule = Rule::TimeReiteration}});
  BattleCharacter* c = Spawn();
  c->TakeBuff(1, 5, true);
  c->TakeBuff(1, 5, true);
  ASSERT_EQ(c->m_ApplyBuffList.size(), 1u);
  EXPECT_FLOAT_EQ(c->m_ApplyBuffList[0].m_fDurationTime, 10);
  EXPECT_FLOAT_EQ(c->GetCharacterStatValue(Stat::Amor), 5);
  c->ProcessApplyBuff(9.5f);
  EXPECT_TRUE(c->CheckApplyBuff(Buff::AmorUp));
  // Brings the clock to exactly 10. Reaching the duration is enough to expire; the clock does not
  // have to pass it.
  c->ProcessApplyBuff(0.5f);
  EXPECT_TRUE(c->m_ApplyBuffList.empty());
  EXPECT_FLOAT_EQ(c->GetCharacterStatValue(Stat::Amor), 0);
}

// Both ids are of type Hide, and the second is refused while the first runs. Expiry empties the
// buff list but not the one-time memory, so a later take still does nothing until
// DeleteAllOneApplyBuff.
TEST_F(BattleCharacterBuffsTest, OneApplyIsIgnoredAfterItsExpiryUntilTheOneTimeListIsCleared) {
  SetMode(Mode::Maze);
  Load({{.id = 1, .type = Buff::Hide, .value = 1, .duration = 1, .rule = Rule::OneApply},
        {.id = 2, .type = Buff::Hide, .value = 1, .duration = 1, .rule = Rule::OneApply}});
  BattleCharacter* c = Spawn();
  c->TakeBuff(1, 0, true);
  c->TakeBuff(2, 0, true);
  EXPECT_EQ(c->m_ApplyBuffList.size(), 1u);
  c->ProcessApplyBuff(1);
  EXPECT_TRUE(c->m_ApplyBuffList.empty());
  c->TakeBuff(2, 0, true);
  EXPECT_FALSE(c->CheckApplyBuff(Buff::Hide));
  c->DeleteAllOneApplyBuff();
  c->TakeBuff(2, 0, true);
  EXPECT_TRUE(c->CheckApplyBuff(Buff::Hide));
}

TEST_F(BattleCharacterBuffsTest,
       StatChangesReadValueTypeTwoAsAFractionOfOriginWhileQueriesReadOnlyOneAsFlat) {
  SetMode(Mode::Maze);
  Load({{.id = 1, .type = Buff::AttackDamageUp, .value = 0.2f, .duration = 3, .valueType = 2},
        {.id = 2, .type = Buff::AmorUp, .value = 5, .valueType = 0},
        {.id = 3, .type = Buff::ReflectionDamage, .value = 0.3f, .valueType = 0}});
  BattleCharacter* c = Spawn();
  // The fraction needs a base: 0.2 of 100 gives 20. With an origin of 0 the buff would change
  // nothing.
  c->AddOriginStat(Stat::AttackDamage, 100);
  c->TakeBuff(1, 0.2f, true);
  EXPECT_FLOAT_EQ(Extend(c, Stat::AttackDamage), 20);
  // Expiry has to take out the computed 20, not the raw 0.2 of the row.
  c->ProcessApplyBuff(3);
  EXPECT_FLOAT_EQ(Extend(c, Stat::AttackDamage), 0);

  BattleCharacter* victim = Spawn();
  victim->TakeBuff(2, 5, true);
  EXPECT_FLOAT_EQ(victim->GetCharacterStatValue(Stat::Amor), 5);
  victim->TakeBuff(3, 0.3f, true);
  // Value type 0 is a flat 5 when AmorUp changes a stat, yet a fraction here: 0.3 x 100 = 30.
  EXPECT_FLOAT_EQ(victim->GetApplyBuffValue(Buff::ReflectionDamage, 100), 30);
  BattleCharacter* attacker = Spawn();
  // Armour comes first, 105 x 100 / 105 = 100, and the reflection is taken from that reduced
  // damage.
  victim->SetTakeDamage(105, attacker, false, NetworkTavoril::CharacterDamageType_None, -1, false);
  EXPECT_EQ(victim->HP, 900);    // 105 against armour 5
  EXPECT_EQ(attacker->HP, 970);  // 30 % of the 100 taken
}

// With Rule::None two ids of one type keep separate entries, clocks and stat shares. Effects are
// stored by buff id, but an expiring id gives its effect back only when no other entry of its type
// is left.
TEST_F(BattleCharacterBuffsTest, TwoIdsOfATypeKeepTheEffectUntilTheLastOfThemRunsOut) {
  SetMode(Mode::Maze);
  Load({{.id = 1, .type = Buff::AmorUp, .value = 5, .duration = 1, .effect = kAura},
        {.id = 2, .type = Buff::AmorUp, .value = 7, .duration = 2, .effect = kAura}});
  BattleCharacter* c = Spawn();
  c->TakeBuff(1, 5, true);
  c->TakeBuff(2, 7, true);
  ASSERT_TRUE(c->DicApplyBuffEffect.at(2));
  // Kept as a raw pointer because the dictionary entry goes away later. The effect object is
  // switched off rather than destroyed, so it can still be asked whether it is active.
  EffectUnit* second = c->DicApplyBuffEffect.at(2).get();
  EXPECT_TRUE(second->NonDuration);
  EXPECT_EQ(second->GetObject().Parent(), c->Center.get());
  EXPECT_TRUE(second->GetObject().ActiveSelf());

  c->ProcessApplyBuff(1);
  ASSERT_EQ(c->m_ApplyBuffList.size(), 1u);
  EXPECT_EQ(c->m_ApplyBuffList[0].m_iBuffID, 2);
  EXPECT_TRUE(c->DicApplyBuffEffect.contains(1));  // only the entry went
  EXPECT_FLOAT_EQ(c->GetCharacterStatValue(Stat::Amor), 7);

  c->ProcessApplyBuff(1);
  EXPECT_TRUE(c->m_ApplyBuffList.empty());
  EXPECT_FALSE(c->DicApplyBuffEffect.contains(2));
  EXPECT_FALSE(second->GetObject().ActiveSelf());
}

// The row has no duration, so the aura has to stay until the removal call.
TEST_F(BattleCharacterBuffsTest, ABuffsEffectPlaysPastItsOwnDurationOnceATakeAndGoesWithTheRemoval) {
  SetMode(Mode::Replayed);
  Load({{.id = 1, .type = Buff::Hide, .effect = kAura}});
  BattleCharacter* c = Spawn();
  c->TakeBuff(1, 0, true);
  EffectUnit* aura = c->DicApplyBuffEffect.at(1).get();
  ASSERT_NE(aura, nullptr);
  // A repeated take keeps the effect already on show instead of fetching a second one, which would
  // leave the first without an owner.
  c->TakeBuff(1, 0, true);
  EXPECT_EQ(c->DicApplyBuffEffect.at(1).get(), aura);
  // Twice the aura's own 1.5 seconds, so an effect following its particle duration would have
  // ended by now.
  world.Advance(3);
  EXPECT_TRUE(aura->GetObject().ActiveSelf());
  EXPECT_TRUE(aura->PS->IsPlaying());
  c->TakeBuff(1, 0, false);
  EXPECT_FALSE(aura->GetObject().ActiveSelf());
  EXPECT_TRUE(c->DicApplyBuffEffect.empty());
}

// A step pays out all ticks that fit and keeps the remainder: 2.5 seconds at an interval of 1 are
// two ticks, 10 damage, with 0.5 left over. The next half second completes the third tick.
TEST_F(BattleCharacterBuffsTest, ABurnTicksAsOftenAsItsIntervalFitsAndCarriesTheRest) {
  SetMode(Mode::Maze);
  Load({{.id = 1, .type = Buff::Burn, .value = 5, .duration = 10, .actionType = 2, .dot = 1},
        {.id = 2, .type = Buff::Heal, .value = 3, .duration = 10, .actionType = 2, .dot = 1},
        {.id = 3, .type = Buff::RecoverySP, .value = 40, .duration = 10, .actionType = 2, .dot = 1}});
  BattleCharacter* c = Spawn();
  c->AddOriginStat(Stat::MaxSP, 100);
  c->TakeBuff(1, 5, true);
  c->ProcessApplyBuff(2.5f);
  EXPECT_EQ(c->HP, 990);
  EXPECT_FLOAT_EQ(c->m_ApplyBuffList[0].m_fDotPlayTime, 0.5f);
  c->ProcessApplyBuff(0.5f);
  EXPECT_EQ(c->HP, 985);

  // Both buffs start with an empty tick clock, and the burn's remainder is 0 again, so the 3
  // seconds below mean three ticks for each. Six seconds in total stay inside the burn's duration
  // of 10.
  c->TakeBuff(2, 3, true);
  c->TakeBuff(3, 40, true);
  c->ProcessApplyBuff(3);  // burn 15, heal 9, SP 40 a tick up to its maximum
  EXPECT_EQ(c->HP, 979);
  EXPECT_EQ(c->SP, 100);
}

// Half a second at an interval of 0.0001 would be about 5000 ticks. The step stops at 1000 of
// them, and the 5000 hit points make the cap visible, since without it the character would end
// near 0.
TEST_F(BattleCharacterBuffsTest, ABrokenIntervalRunsAtMostAThousandRepeatsAStep) {
  SetMode(Mode::Maze);
  Load({{.id = 1, .type = Buff::Burn, .value = 1, .duration = 10, .actionType = 2, .dot = 1e-4f}});
  BattleCharacter* c = Spawn(5000, 5000);
  c->TakeBuff(1, 1, true);
  c->ProcessApplyBuff(0.5f);
  EXPECT_EQ(c->HP, 4000);
}

// ProcessCountAction is called after each change of the count and must remember which deaths it
// has already paid for. With a value of 2 the heal of 50 comes at deaths 2 and 4, not again at 3
// and 5.
TEST_F(BattleCharacterBuffsTest, ADeathCountActionRunsEachTimeTheOwnSideHasLostTwoMore) {
  SetMode(Mode::Maze);
  LoadAction(900, TBL::E_ACTIONTYPE::Heal, 50);
  Load({{.id = 1, .type = Buff::DeathCountAction, .value = 2, .apply = {900}},
        {.id = 2, .type = Buff::KillCountAction, .value = 1, .apply = {900}}});
  BattleCharacter* c = Spawn(100);
  // The character is its own target, so the heal action shows in its own HP. It starts at 100 of
  // 1000 to leave room.
  GiveAI(c).reached = {c};
  c->TakeBuff(1, 2, true);
  const std::vector<int32_t> expected{100, 150, 150, 200, 200};
  for (int deaths = 1; deaths <= 5; ++deaths) {
    SCOPED_TRACE(deaths);
    host.redDeaths = deaths;
    host.blueDeaths = 0;  // the other side's losses count for the kill action only
    c->ProcessCountAction();
    EXPECT_EQ(c->HP, expected[deaths - 1]);
  }
  c->TakeBuff(2, 1, true);
  // The own side's count stays at 5, so the death action has nothing new to pay and the 50 come
  // from the kill action alone.
  host.blueDeaths = 1;
  c->ProcessCountAction();
  EXPECT_EQ(c->HP, 250);
}

TEST_F(BattleCharacterBuffsTest, AStunOrSilenceStopsTheSkillGoesIdleAndInAReplayedRoundLeavesNoEntry) {
  Load({{.id = 7, .type = Buff::Stun, .duration = 2, .effect = kAura},
        {.id = 8, .type = Buff::Silence, .duration = 2}});
  struct Case {
    std::string_view what;
    Mode mode;
    int32_t id;
    bool skillPlays, dashing;
    // Expected results: the stun flag, whether a list entry exists, and how often the AI was told
    // to stop its skill.
    bool stunned, entry;
    int skillStops;
  };
  // A replayed stun sets the flag and shows the effect but records no entry. A maze records it and
  // stops the skill; a dash there refuses the stun altogether. The tutorial records it without
  // stopping the skill through the AI. Silence leaves the stun flag alone.
  for (const Case& k : std::initializer_list<Case>{
           {"replayed stun", Mode::Replayed, 7, true, false, true, false, 0},
           {"maze stun during the skill", Mode::Maze, 7, true, false, true, true, 1},
           {"maze silence during the skill", Mode::Maze, 8, true, false, false, true, 1},
           {"maze stun on a dash", Mode::Maze, 7, true, true, false, false, 0},
           {"tutorial stun", Mode::Tutorial, 7, true, false, true, true, 0}}) {
    SCOPED_TRACE(k.what);
    SetMode(k.mode);
    BattleCharacter* c = Spawn();
    FakeCharacterAI& ai = GiveAI(c);
    ai.skillPlay = k.skillPlays;
    if (k.dashing) c->SetDashPosition(engine::Vec3::Zero());
    // A state other than IDLE, so that both the switch to idle and its absence on a dash can be
    // seen.
    c->State = State::ATTACK;
    c->TakeBuff(k.id, 0, true);
    EXPECT_EQ(c->onStun, k.stunned);
    EXPECT_EQ(c->State, k.dashing ? State::ATTACK : State::IDLE);
    EXPECT_EQ(!c->m_ApplyBuffList.empty(), k.entry);
    EXPECT_EQ(ai.skillStops, k.skillStops);
    EXPECT_EQ(c->DicApplyBuffEffect.contains(7), k.id == 7 && !k.dashing);
    // The removal has to be harmless where nothing was taken, as on the dash, and must clear flag
    // and effect in each of the modes.
    c->TakeBuff(k.id, 0, false);
    EXPECT_FALSE(c->onStun);
    EXPECT_TRUE(c->DicApplyBuffEffect.empty());
  }
}

// The removal call gives back the effect here but leaves entry and stat alone. In a maze it takes
// the stat back as well, as the opposite gender test shows.
TEST_F(BattleCharacterBuffsTest, ARemovalOutsideAMazeReturnsTheEffectButKeepsTheEntryAndItsStat) {
  SetMode(Mode::Tutorial);
  Load({{.id = 1, .type = Buff::AmorUp, .value = 5, .effect = kAura}});
  BattleCharacter* c = Spawn();
  c->TakeBuff(1, 5, true);
  c->TakeBuff(1, 0, false);
  EXPECT_TRUE(c->DicApplyBuffEffect.empty());
  EXPECT_TRUE(c->CheckApplyBuff(Buff::AmorUp));
  EXPECT_FLOAT_EQ(c->GetCharacterStatValue(Stat::Amor), 5);
}

// Immunity and invincibility turn the burn away, while immunity lets an armour buff through. A
// refused buff must leave neither an effect nor an entry, so both are checked.
TEST_F(BattleCharacterBuffsTest, ComaImmunityAndInvincibilityRefuseBuffsWithoutATrace) {
  SetMode(Mode::Maze);
  Load({{.id = 1, .type = Buff::Burn, .value = 5, .effect = kAura},
        {.id = 2, .type = Buff::AmorUp, .value = 5, .effect = kAura},
        {.id = 3, .type = Buff::EmptyEffect, .effect = kAura},
        {.id = 4, .type = Buff::Immune},
        {.id = 5, .type = Buff::Invincible}});
  struct Case {
    std::string_view what;
    std::optional<int32_t> guard;
    bool coma;
    int32_t id;
    bool taken;
  };
  for (const Case& k : std::initializer_list<Case>{{"burn on immune", 4, false, 1, false},
                                                   {"burn on invincible", 5, false, 1, false},
                                                   {"armour on immune", 4, false, 2, true},
                                                   {"armour in coma", std::nullopt, true, 2, false},
                                                   {"empty effect in coma", std::nullopt, true, 3, true}}) {
    SCOPED_TRACE(k.what);
    BattleCharacter* c = Spawn();
    GiveAI(c);
    if (k.guard) c->TakeBuff(*k.guard, 0, true);
    if (k.coma) c->State = State::COMA;
    // Counted after the guard buff is on, so its own entry does not pass for the one under test.
    const size_t before = c->m_ApplyBuffList.size();
    c->TakeBuff(k.id, 0, true);
    EXPECT_EQ(c->DicApplyBuffEffect.contains(k.id), k.taken);
    // A character in coma shows its empty effect but records nothing.
    EXPECT_EQ(c->m_ApplyBuffList.size(), before + (k.taken && !k.coma ? 1 : 0));
  }
}

// The floating text shows the value given to TakeBuff, not the 0.2 of the row, with its fraction
// cut off: 15.7 becomes 15. The removal prints nothing, hence one text after two calls.
TEST_F(BattleCharacterBuffsTest, AnAttackBuffFloatsItsValueAsAnInteger) {
  Load({{.id = 1, .type = Buff::AttackDamageUp, .value = 0.2f}});
  BattleCharacter* c = Spawn();
  c->TakeBuff(1, 15.7f, true);
  c->TakeBuff(1, 3, false);
  ASSERT_EQ(host.texts.size(), 1u);
  EXPECT_EQ(host.texts[0].first, "15");
  EXPECT_EQ(host.texts[0].second, HUDTextStyle::AttackBuff);
}

TEST_F(BattleCharacterBuffsTest, ASupportCardTakesItsGradeBuffsAndAboveLevelOneItsLevelBuffs) {
  SetMode(Mode::Maze);
  // Buff 12 must not be applied in any case. It hangs on level row 3001, the key of card 3000 at
  // level 1, and level buffs start above level 1.
  Load({{.id = 10, .type = Buff::AmorUp, .value = 5},
        {.id = 11, .type = Buff::SkillAmorUp, .value = 7},
        {.id = 12, .type = Buff::HpUp, .value = 9}});
  // Grade and level rows are keyed by card id + grade and card id + level.
  TBL::SUPPORTGRADEDATA_TABLE::LoadFromJson(
      R"([{"ID": 3001, "ImagePathHUD": "Icon/Shield", "BuffList": [10, 99]}])");
  TBL::SUPPORTLEVELDATA_TABLE::LoadFromJson(
      R"([{"ID": 3001, "BuffList": [12]}, {"ID": 3002, "BuffList": [11]}])");
  struct Case {
    int32_t level;
    TBL::E_CARDTYPE type;
    float amor, skillAmor, maxHp;
    size_t icons;
  };
  for (auto [level, type, amor, skillAmor, maxHp, icons] :
       std::initializer_list<Case>{{1, TBL::E_CARDTYPE::Support, 5, 0, 0, 1},
                                   {2, TBL::E_CARDTYPE::Support, 5, 7, 0, 1},
                                   {2, TBL::E_CARDTYPE::Character, 0, 0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "level " << level << " type " << static_cast<int>(type));
    BattleCharacter* c = Spawn();
    auto* hud = engine::Object::Create("HUD")->AddComponent<RecordingHUD>();
    // Set before SetApplySupportCard, so the recording HUD is there to receive the card's icon.
    c->CharacterHUD = engine::HandleOf(static_cast<HUD*>(hud));
    c->SupportCards = {CardInfo(3000, 1, level, type)};
    c->SetApplySupportCard();
    EXPECT_FLOAT_EQ(Extend(c, Stat::Amor), amor);
    EXPECT_FLOAT_EQ(Extend(c, Stat::SkillAmor), skillAmor);
    EXPECT_FLOAT_EQ(Extend(c, Stat::MaxHP), maxHp);
    EXPECT_EQ(hud->icons.size(), icons);
  }
}

// The damage is a fraction of the bomber's MaxHP stat, 0.5 x 200 = 100, while the revival heals a
// fraction of its MaxHP field, which Spawn set to 500. The different numbers keep the two sources
// apart.
TEST_F(BattleCharacterBuffsTest, ASuicideBombingSparesItsSourceWhichThenDiesOrFallsIntoARevivalComa) {
  SetMode(Mode::Maze);
  // For this action type the last argument is the id of the buff handed to the characters that are
  // hit.
  LoadAction(1, TBL::E_ACTIONTYPE::SuicideBombing, 0.5f, 20);
  Load({{.id = 20, .type = Buff::AmorUp, .value = 3},
        {.id = 21, .type = Buff::Revival, .value = 0.4f, .valueType = 0},
        {.id = 22, .type = Buff::Shield, .value = 30}});
  for (bool revives : {false, true}) {
    SCOPED_TRACE(revives);
    host.deaths.clear();
    BattleCharacter* bomber = Spawn(500, 500);
    bomber->AddOriginStat(Stat::MaxHP, 200);
    BattleCharacter* a = Spawn();
    BattleCharacter* b = Spawn();
    FakeCharacterAI& ai = GiveAI(bomber);
    // The bomber stands among those reached, so its own exclusion is really put to the test.
    ai.reached = {a, bomber, b};
    if (revives) {
      bomber->TakeBuff(21, 0.4f, true);
      bomber->TakeBuff(22, 30, true);
      ASSERT_EQ(bomber->ShieldHP, 30);
    }
    // Afterwards the bomber goes through its own end: without a revival buff it dies as a suicide,
    // with one it falls into coma and loses its shield together with the shield's buff.
    bomber->ProcessBattleAction(1);
    for (BattleCharacter* x : {a, b}) {
      EXPECT_EQ(x->HP, 900);
      EXPECT_TRUE(x->CheckApplyBuff(Buff::AmorUp));
    }
    EXPECT_FALSE(bomber->CheckApplyBuff(Buff::AmorUp));
    if (revives) {
      EXPECT_TRUE(host.deaths.empty());
      EXPECT_EQ(bomber->State, State::COMA);
      EXPECT_EQ(bomber->HP, 0);
      EXPECT_EQ(bomber->ShieldHP, 0);
      EXPECT_FALSE(bomber->CheckApplyBuff(Buff::Shield));
      ASSERT_TRUE(ai.revival);
      EXPECT_EQ(ai.revival->hp, 200);  // 40 % of 500
    } else {
      ASSERT_EQ(host.deaths.size(), 1u);
      EXPECT_EQ(host.deaths[0].id, bomber->CharacterID);
      EXPECT_TRUE(host.deaths[0].suicide);
    }
  }
}

TEST_F(BattleCharacterBuffsTest, BattleActionsHealDamageEraseAndArmTheNextAttacks) {
  SetMode(Mode::Maze);
  LoadAction(1, TBL::E_ACTIONTYPE::Damage, 40);
  // EraseBuff reads ActionID as a buff type, unlike the suicide bombing, where it is a buff id.
  LoadAction(2, TBL::E_ACTIONTYPE::EraseBuff, 0, static_cast<int32_t>(Buff::Burn));
  // Condition 1 ties the bonus to the abnormal state of the target; the skill bonus below has no
  // condition and is armed at once.
  LoadAction(3, TBL::E_ACTIONTYPE::AddSpecialAttackDamage, 0.5f, 0, 1);
  LoadAction(4, TBL::E_ACTIONTYPE::AddSkillAttackDamage, 0.25f);
  Load({{.id = 30, .type = Buff::Burn, .value = 1, .effect = kAura}});
  BattleCharacter* source = Spawn();
  BattleCharacter* x = Spawn(500);
  FakeCharacterAI& xai = GiveAI(x);
  GiveAI(source).reached = {x};
  x->AddOriginStat(Stat::IncreaseSP, 10);
  source->ProcessBattleAction(1);
  EXPECT_EQ(x->HP, 460);
  EXPECT_EQ(x->SP, 10 + 2);  // the action's SP, then two for a hit of 4 % of the maximum HP

  x->TakeBuff(30, 1, true);
  source->ProcessBattleAction(2);
  EXPECT_FALSE(x->CheckApplyBuff(Buff::Burn));
  EXPECT_TRUE(x->DicApplyBuffEffect.empty());

  // The special attack counts only against a target in an abnormal state.
  BattleCharacter* foe = Spawn();
  GiveAI(foe);
  // The action is run by source but works on x, so the bonus lands in x's AI, and the condition
  // looks at that AI's target.
  xai.target = foe;
  source->ProcessBattleAction(3);
  EXPECT_FLOAT_EQ(xai.m_fAddSpecialAttackDamage, 0.5f);
  EXPECT_FALSE(xai.m_bApplySpecialAttack);
  // The burn puts the foe into an abnormal state. The bonus was added the first time too, without
  // being armed, so the second run brings it to 0.5 + 0.5 = 1.
  foe->TakeBuff(30, 1, true);
  source->ProcessBattleAction(3);
  EXPECT_FLOAT_EQ(xai.m_fAddSpecialAttackDamage, 1);
  EXPECT_TRUE(xai.m_bApplySpecialAttack);
  source->ProcessBattleAction(4);
  EXPECT_FLOAT_EQ(xai.m_fAddSkillAttackDamage, 0.25f);
  EXPECT_TRUE(xai.m_bApplyAddSkillAttackDamage);
}

TEST_F(BattleCharacterBuffsTest, DeletingAnIdRunsItsExpiredActionsOnce) {
  SetMode(Mode::Maze);
  LoadAction(900, TBL::E_ACTIONTYPE::Heal, 50);
  // The expired action is listed twice on purpose: HP ends at 150 and not 200, so a repeated id in
  // the list runs once.
  Load({{.id = 1, .type = Buff::OnlyExpiredAction, .duration = 1, .expired = {900, 900}}});
  BattleCharacter* c = Spawn(100);
  GiveAI(c).reached = {c};
  c->TakeBuff(1, 0, true);
  // A single take without repeats reports a count of 0, although its entry is in the list.
  EXPECT_EQ(c->GetSameTypeApplyBuffCount(Buff::OnlyExpiredAction), 0);
  c->ProcessApplyBuff(1);
  EXPECT_TRUE(c->m_ApplyBuffList.empty());
  EXPECT_EQ(c->HP, 150);
}

// The threshold is half of the maximum, 500. The first hit leaves 600 and fires nothing; the skill
// hit lands exactly on 500, which counts.
TEST_F(BattleCharacterBuffsTest, TheBerserkerTriggerFiresOnceWhenHPFallsToItsThreshold) {
  SetMode(Mode::Maze);
  // Target 404 has no row and is skipped. Buff 2 stacks up to five times, so a trigger firing
  // again would show as 20 instead of 10.
  Load({{.id = 1, .type = Buff::BerserkerByHP, .value = 0.5f, .valueType = 0, .targets = {2, 404}},
        {.id = 2, .type = Buff::AttackDamageUp, .value = 10, .rule = Rule::CountReiteration, .limit = 5}});
  BattleCharacter* c = Spawn();
  GiveAI(c);
  // The value passed is 0, so the threshold has to come from the buff's own row.
  c->TakeBuff(1, 0, true);
  c->SetTakeDamage(400, nullptr, false, NetworkTavoril::CharacterDamageType_None, -1, false);
  EXPECT_FLOAT_EQ(Extend(c, Stat::AttackDamage), 0);
  c->SetTakeSkillDamage(100, nullptr, 0, 0, NetworkTavoril::CharacterDamageType_None, false, -1);
  EXPECT_FLOAT_EQ(Extend(c, Stat::AttackDamage), 10);
  EXPECT_FALSE(c->CheckApplyBuff(Buff::BerserkerByHP));
  c->SetTakeDamage(100, nullptr, false, NetworkTavoril::CharacterDamageType_None, -1, false);
  EXPECT_FLOAT_EQ(Extend(c, Stat::AttackDamage), 10);
}

TEST_F(BattleCharacterBuffsTest, AShieldBuffAddsItsValueRaisedByTheOwnShieldMasteryInAMaze) {
  // A learned skill id leads to its detail row, whose MasteryNo leads to the mastery type. The 0.9
  // belongs to type 1 and must not count, so the shield becomes 40 x 1.5 = 60.
  TBL::MASTERYDATA_TABLE::LoadFromJson(
      R"([{"ID": 70, "MasteryNo": 70, "MasteryType": 7}, {"ID": 10, "MasteryNo": 10, "MasteryType": 1}])");
  TBL::MASTERYDETAILDATA_TABLE::LoadFromJson(
      R"([{"ID": 1001, "MasteryNo": 10, "ApplyValue": 0.9}, {"ID": 7001, "MasteryNo": 70, "ApplyValue": 0.5}])");
  Load({{.id = 1, .type = Buff::Shield, .value = 40}});
  // 404 has no detail row, and it comes first so that an unknown id must not end the search.
  host.mastery = std::vector<int32_t>{404, 1001, 7001};
  struct Case {
    std::string_view what;
    Mode mode;
    bool enemy;
    int32_t shield;
  };
  for (const Case& k : std::initializer_list<Case>{{"own in a maze", Mode::Maze, false, 60},
                                                   {"enemy in a maze", Mode::Maze, true, 40},
                                                   {"own in the tutorial", Mode::Tutorial, false, 40}}) {
    SCOPED_TRACE(k.what);
    SetMode(k.mode);
    BattleCharacter* c = Spawn();
    c->Enemy = k.enemy;
    c->TakeBuff(1, 40, true);
    EXPECT_EQ(c->ShieldHP, k.shield);
  }
  // Without a mastery list the base value comes back unchanged.
  host.mastery.reset();
  SetMode(Mode::Maze);
  EXPECT_FLOAT_EQ(GetMasterySkillAppliedValue(Spawn(), TBL::E_MASTERYTYPE::ShieldValue_UP, 40), 40);
}

// For Gender 1 the host's count of red women applies: 3 x 10 = 30, the 10.9 being cut to 10 before
// multiplying. Using the one man would give 10.
TEST_F(BattleCharacterBuffsTest, OppositeGenderBuffsScaleWithTheOtherGenderOnTheOwnTeam) {
  SetMode(Mode::Maze);
  Load({{.id = 1, .type = Buff::OppositeGenderHpUp, .value = 10.9f}});
  host.redWomen = 3;
  host.redMen = 1;
  BattleCharacter* c = Spawn();
  c->TeamType = NetworkTavoril::BattleTeamType_Red;
  c->Gender = 1;
  c->TakeBuff(1, 0, true);
  EXPECT_FLOAT_EQ(Extend(c, Stat::MaxHP), 30);  // 3 x the integer part
  // The value passed is 0 again, so the removal has to work out or remember the 30 by itself.
  c->TakeBuff(1, 0, false);
  EXPECT_FLOAT_EQ(Extend(c, Stat::MaxHP), 0);
}

}  // namespace
}  // namespace tavoril
