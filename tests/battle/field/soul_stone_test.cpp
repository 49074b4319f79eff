/*
 * Runs stones in a simulated world and checks how they set up their platform and character, show
 * charge, play their skill, report round results and send soul points to the opposing stone. A
 * stub host stands in for the battle and records what the stones report, while small registered
 * templates and animator controllers with known clip times replace the real assets. The usual path
 * is to build a stone, step the world once so that it sets itself up, call it, then advance time
 * and read the animator history, the gems and the host's records. Host, prefab map and managers
 * are shared global state, so the fixture installs them before each test and clears them
 * afterwards.
 */
#include <gtest/gtest.h>


#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/stones/platform_character.h"
#include "battle/field/stones/soul_stone_object.h"
#include "data/tbl.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/scene/templates.h"
#include "field_fixture.h"
#include "net/network_manager.h"
#include "testing/test_world.h"
#include "ui/screen/ui_manager.h"
#include "ui/widget/particle_movement.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using engine::Object;
using engine::Vec3;
using engine::anim::AnimationEvent;
using engine::anim::AnimatorController;
using engine::anim::AnimatorParameterType;
using engine::anim::AnimatorState;
using Kind = engine::anim::Animator::Record::Kind;

constexpr int32_t kMe = 7, kOther = 8;

// Each override stores its arguments instead of acting on them, so a test can read what a stone
// asked of the battle. The stone pointers are not owned and are not cleared when a stone is
// destroyed; a later stone of the same side overwrites them.
struct StoneHost final : NeutralFieldHost {
  struct Credit {
    int32_t uaid, added;
    bool fromUser;
    // The world's clock at the moment of the credit, which lets a test measure the delay since the
    // give began.
    double time;
  };
  void SetSoulStone(SoulStoneObject& stone, bool enemy) override { (enemy ? enemyStone : myStone) = &stone; }
  // The request overwrites the previous one, so an empty scenery means that no stone has asked for
  // a character yet.
  BattleCharacter* CreateSceneryCharacter(int32_t cardId, int32_t grade, int32_t level) override {
    scenery = {cardId, grade, level};
    auto* object = Object::Create("TutorialEnemy");
    object->SetActive(false);  // monsters come hidden
    return object->AddComponent<BattleCharacter>();
  }
  // This is the id that a give by kMe is expected to credit, while a give by kOther is expected to
  // credit kMe.
  std::optional<int32_t> AnotherBattleUserUAID() override { return kOther; }
  void AddBattleUserSoulPoint(int32_t uaid, int32_t added, bool fromUser) override {
    credits.push_back({uaid, added, fromUser, engine::Time().time});
  }

  SoulStoneObject* myStone = nullptr;
  SoulStoneObject* enemyStone = nullptr;
  std::vector<int32_t> scenery;
  std::vector<Credit> credits;
};

std::vector<engine::anim::AnimatorParameter> Triggers(std::initializer_list<const char*> names) {
  std::vector<engine::anim::AnimatorParameter> out;
  for (const char* n : names) out.emplace_back(n, AnimatorParameterType::Trigger);
  return out;
}

// The stone's clips call back near their ends; a silent one never does.
std::shared_ptr<const AnimatorController> StoneController(bool silent) {
  // A silent controller keeps the same states and lengths but has no callbacks, so whatever waits
  // for one has to end by other means.
  auto events = [silent](float at, const char* name) {
    return silent ? std::vector<AnimationEvent>{} : std::vector<AnimationEvent>{{at, name}};
  };
  // The callbacks come 0.05 s before their clips end: charge at 0.45 of 0.5 s, skill at 0.95 of
  // 1.0 s. The waits and expected end times in the charge and skill tests are built on these
  // numbers, so change them together.
  return std::make_shared<const AnimatorController>(AnimatorController{
      Triggers({"IDLE", "CHARGE", "SKILL"}),
      {AnimatorState("IDLE", 1).Looping(), AnimatorState("CHARGE", 0.5f, events(0.45f, "OnFinishCharge")).Then("IDLE"),
       AnimatorState("SKILL", 1.0f, events(0.95f, "OnFinishSkill")).Then("IDLE")},
      {{"", "CHARGE", {{"CHARGE"}}}, {"", "SKILL", {{"SKILL"}}}, {"", "IDLE", {{"IDLE"}}}}});
}

// The character's give clip lets the flight go 0.3 s in.
const std::shared_ptr<const AnimatorController> kCharacterController =
    std::make_shared<const AnimatorController>(AnimatorController{
        Triggers({"IDLE", "CHARGE", "SKILL", "HIT", "DOWN", "NORMAL_WIN", "NORMAL_LOSE", "MATCH_WIN", "MATCH_LOSE",
                  "GAME_WIN", "GAME_LOSE", "CHARGE02", "CHARGE03"}),
        {AnimatorState("IDLE", 1).Looping(), AnimatorState("GIVE", 0.6f, {{0.3f, "OnSoulPointGive"}}).Then("IDLE")},
        {{"", "GIVE", {{"CHARGE02"}}}}});

// Returns a builder that captures the name by value, because the registered template runs long
// after this call has returned. The root carries the animator and the script that points to it.
// The Hit child sits 2 above the root, so a character standing at height 1 has its hit point at
// height 3.
engine::TemplateBuilder CharacterModel(std::string name) {
  return [name](Object* parent) {
    auto* root = Object::Create(name, parent);
    auto* animator = root->AddComponent<engine::anim::Animator>();
    animator->SetController(kCharacterController);
    auto* script = root->AddComponent<PlatformCharacter>();
    script->PlatformCharacterAnimator = engine::HandleOf(animator);
    auto* hit = Object::Create("Hit", root);
    hit->GetTransform().localPosition = {0, 2, 0};
    script->HitTransform = hit->GetHandle();
    return root;
  };
}
// The three models differ only in the name of their root object, which is how the tests tell which
// prefab a stone picked.
REGISTER_TEMPLATE("Test/Stone/Dozoz", CharacterModel("Dozoz"));
REGISTER_TEMPLATE("Test/Stone/DozozP", CharacterModel("DozozP"));
REGISTER_TEMPLATE("Test/Stone/Maze7", CharacterModel("Maze7"));
// The CharacterPosition child is 1 above the platform's root. A stone at (-5, 0, 0) therefore
// stands its character at (-5, 1, 0).
Object* BuildPlatform(Object* parent) {
  auto* root = Object::Create("Platform", parent);
  Object::Create("CharacterPosition", root)->GetTransform().localPosition = {0, 1, 0};
  return root;
}
REGISTER_TEMPLATE("Test/Stone/Platform", BuildPlatform);
Object* BuildSoulGive(Object* parent) {
  auto* root = Object::Create("SoulGive", parent);
  auto* ps = root->AddComponent<engine::anim::ParticleSystem>();
  // The particles have no start speed and a lifetime of 5, longer than the system's 3 s duration,
  // so they neither drift off by themselves nor die of age before the system's run is over.
  ps->main.duration = 3;
  ps->main.loop = false;
  ps->main.startSpeed = 0;
  ps->main.startLifetime = 5;
  ps->emission.rateOverTime = 0;
  ps->emission.bursts = {{0, 5}};
  root->AddComponent<Effects::ParticleMovement>();
  return root;
}
REGISTER_TEMPLATE("Test/Stone/SoulGive", BuildSoulGive);
REGISTER_TEMPLATE("Test/Stone/Summon_Monster_03", [](Object* parent) { return Object::Create("Summon_Monster_03", parent); });

class SoulStoneTest : public ::testing::Test {
 protected:
  // All of this must be in place before a test steps a stone for the first time, since setup then
  // looks up the host, the prefabs and the battle zone. The prefab map is static and is saved
  // first, so that other tests get it back unchanged.
  void SetUp() override {
    BattleFieldHost::Set(&host);
    savedPrefabs = PrefabConstData::dic;
    PrefabConstData::dic = {{"Platform", "Test/Stone/Platform"},
                            {"SHR_0001_Dozoz_Platform", "Test/Stone/Dozoz"},
                            {"SHR_0001_Dozoz_Platform_P", "Test/Stone/DozozP"},
                            {"Maze_7", "Test/Stone/Maze7"}};
    NetworkManager::Instance()->SetUAID(kMe);
    NetworkManager::Instance()->SetBattleZoneType(NT::BattleZoneType_PVP_Matching);
  }
  // Members are destroyed in reverse order, so host goes before world, and stones still alive in
  // world outlast it. Unsetting the host here keeps them from reaching a dead object. Resetting
  // the UI manager also drops the tutorial flag that one test sets.
  void TearDown() override {
    BattleFieldHost::Set(nullptr);
    PrefabConstData::dic = savedPrefabs;
    TBL::MAZEMAPDATA_TABLE::Clear();
    ObjectPoolManager::Reset();
    ResourceManager::Reset();
    NetworkManager::Reset();
    UIManager::Reset();
  }

  // Builds a stone with an animator and three gems but does not step the world. The side, animator
  // and gems are assigned after the component is added, so callers must call world.Step() before
  // they expect a platform or a character.
  SoulStoneObject* MakeStone(SoulStone side, Vec3 at, bool silent = false) {
    auto* object = Object::Create(side == SoulStone::Mine ? "MySoulStone" : "EnemySoulStone");
    object->SetPosition(at);
    auto* animator = object->AddComponent<engine::anim::Animator>();
    animator->SetController(StoneController(silent));
    auto* stone = object->AddComponent<SoulStoneObject>();
    stone->SoulStoneType = side;
    stone->SoulStoneAnimator = engine::HandleOf(animator);
    for (int i = 0; i < 3; ++i) {
      auto* gem = Object::Create("Gem" + std::to_string(i), object);
      stone->SoulGems.push_back(gem->GetHandle());
    }
    return stone;
  }
  // One digit per gem in list order, so "110" means that the first two are lit and the third is
  // dark.
  static std::string Gems(const SoulStoneObject& stone) {
    std::string out;
    for (auto& g : stone.SoulGems) out += g->ActiveSelf() ? '1' : '0';
    return out;
  }
  // Keeps the order of the history, so back() on the result is the latest trigger; on an empty
  // result back() would be undefined.
  static std::vector<std::string> Names(const engine::anim::Animator& animator, Kind kind) {
    std::vector<std::string> out;
    for (auto& r : animator.HistoryOf(kind)) out.push_back(r.name);
    return out;
  }
  // Needs a stone that has been stepped and has a character. It must not be used in the tutorial
  // or simulator cases, where the stone has none.
  static engine::anim::Animator& CharacterAnimator(const SoulStoneObject& stone) {
    return *stone.PlatformCharacterComponent->PlatformCharacterAnimator;
  }
  // The asset is loaded by its full path, but the tests then refer to the pool by the short name,
  // such as "SoulGive".
  static void AddPool(const std::string& path) {
    ObjectPoolManager::Instance()->AddEffectPool(ResourceManager::Instance().LoadAsset(path, AssetKind::Template),
                                                 false);
  }

  engine::TestWorld world;
  StoneHost host;
  std::unordered_map<std::string, std::string> savedPrefabs;
};

TEST_F(SoulStoneTest, TheOwnStoneStandsItsCharacterOnThePlatformAndTakesItsPlace) {
  SoulStoneObject* stone = MakeStone(SoulStone::Mine, {-5, 0, 0});
  // Lit beforehand, so the "000" below shows that setup turns the gems off and not merely that
  // they started dark.
  stone->SoulGems[1]->SetActive(true);
  world.Step();

  EXPECT_EQ(host.myStone, stone);
  EXPECT_EQ(host.enemyStone, nullptr);
  EXPECT_EQ(Gems(*stone), "000");
  EXPECT_EQ(stone->CurrentChargeCount, 0);
  ASSERT_TRUE(stone->PlatformObject);
  EXPECT_EQ(stone->PlatformObject->Position(), (Vec3{-5, 0, 0}));
  ASSERT_TRUE(stone->PlatformCharacter);
  EXPECT_EQ(stone->PlatformCharacter->Name(), "Dozoz");
  EXPECT_EQ(stone->PlatformCharacterPosition, (Vec3{-5, 1, 0}));
  EXPECT_EQ(stone->PlatformCharacter->Position(), (Vec3{-5, 1, 0}));
  EXPECT_NEAR(stone->PlatformCharacter->Rotation().EulerAngles().y, 90, 1e-3f);
  ASSERT_TRUE(stone->HitTransform());
  // Stone height 0, plus 1 for the platform's character spot, plus 2 for the Hit child, gives 3.
  EXPECT_EQ(stone->HitTransform()->Position(), (Vec3{-5, 3, 0}));
  EXPECT_EQ(Names(CharacterAnimator(*stone), Kind::SetTrigger), (std::vector<std::string>{"IDLE"}));
  EXPECT_EQ(Names(*stone->SoulStoneAnimator, Kind::SetTrigger), (std::vector<std::string>{"IDLE"}));
}

TEST_F(SoulStoneTest, TheEnemyStoneCarriesTheMazeBossOnlyInAMazeWhoseBossIsSet) {
  TBL::MAZEMAPDATA_TABLE::LoadFromJson(R"([{"MazeID": 30, "MazeBossID": 7}, {"MazeID": 31, "MazeBossID": 0}])");
  struct Case {
    NT::BattleZoneType zone;
    int32_t map;
    const char* character;
  };
  // Map 30 has boss 7, which leads through the "Maze_7" prefab entry to the Maze7 model. Map 31
  // has boss 0, which counts as none, so the usual enemy character appears. The last case keeps
  // map 30 but leaves the maze zone, which shows that the map alone is not enough.
  for (auto [zone, map, character] : {Case{NT::BattleZoneType_PVE, 30, "Maze7"}, Case{NT::BattleZoneType_PVE, 31, "DozozP"},
                                      Case{NT::BattleZoneType_PVP_Matching, 30, "DozozP"}}) {
    SCOPED_TRACE(character);
    // Zone and map are set before the stone is made, because it chooses its character during its
    // first step.
    NetworkManager::Instance()->SetBattleZoneType(zone);
    NetworkManager::Instance()->SetBattleMapID(map);
    SoulStoneObject* stone = MakeStone(SoulStone::Enemy, {5, 0, 0});
    world.Step();
    EXPECT_EQ(host.enemyStone, stone);
    ASSERT_TRUE(stone->PlatformCharacter);
    EXPECT_EQ(stone->PlatformCharacter->Name(), character);
    EXPECT_NEAR(stone->PlatformCharacter->Rotation().EulerAngles().y, 270, 1e-3f);
    world.Destroy(&stone->GetObject());
  }
}

TEST_F(SoulStoneTest, ALowerChargeShowsAtOnceAndAHigherOneOnceTheChargeClipHasPlayed) {
  SoulStoneObject* stone = MakeStone(SoulStone::Mine, {});
  world.Step();
  auto& animator = *stone->SoulStoneAnimator;

  stone->UpdateSoulStoneCharge(2);
  EXPECT_TRUE(stone->IsCurrentPlayChargeAnimation());
  EXPECT_EQ(Names(CharacterAnimator(*stone), Kind::SetTrigger).back(), "CHARGE");
  // At 0.4 s the callback at 0.45 s is still to come, so the gems are dark; a further 0.1 s passes
  // it and lights two of them.
  world.Advance(0.4f);
  EXPECT_EQ(Gems(*stone), "000");
  world.Advance(0.1f);
  EXPECT_FALSE(stone->IsCurrentPlayChargeAnimation());
  EXPECT_EQ(Gems(*stone), "110");

  stone->UpdateSoulStoneCharge(5);  // more than the gems can show: they stay as they are
  world.Advance(0.6f);
  EXPECT_EQ(stone->CurrentChargeCount, 5);
  EXPECT_EQ(Gems(*stone), "110");

  // Clearing the history here makes the final check cover just the next two calls: a drop from 5
  // to 1 and a repeat of 1. Neither may start the charge clip.
  animator.ClearHistory();
  stone->UpdateSoulStoneCharge(1);
  EXPECT_EQ(Gems(*stone), "100");
  stone->UpdateSoulStoneCharge(1);
  EXPECT_FALSE(stone->IsCurrentPlayChargeAnimation());
  EXPECT_TRUE(Names(animator, Kind::SetTrigger).empty());
}

// Awaits the skill and then writes the time, so a value that stays at the caller's -1 means it is
// still running. The coroutine keeps the raw pointers, so both the stone and endedAt must outlive
// it.
engine::Routine RunSkill(SoulStoneObject* stone, int32_t resetCount, double* endedAt) {
  co_await stone->PlaySoulStonSkill(resetCount);
  *endedAt = engine::Time().time;
}

TEST_F(SoulStoneTest, TheSkillEndsWithItsClipAtOnceOnAnEmptyStoneAndAtTheLatestASecondPastAClipThatNeverEnds) {
  struct Case {
    int32_t charge;
    bool silent;
    double endsAfter;  // seconds from the start; 0: in the same frame
  };
  // An empty stone finishes without a clip. With callbacks the skill ends at 0.95 s; a silent clip
  // lasts 1.0 s and the one second of grace brings the end to 2.0 s.
  for (auto [charge, silent, endsAfter] : {Case{0, false, 0}, Case{3, false, 0.95}, Case{3, true, 2.0}}) {
    SCOPED_TRACE(::testing::Message() << charge << (silent ? " silent" : ""));
    SoulStoneObject* stone = MakeStone(SoulStone::Mine, {}, silent);
    world.Step();
    // Sets the count and the gems directly, which gets a charged stone without playing the charge
    // clip first.
    stone->CurrentChargeCount = charge;
    stone->RefreshSoulCharge(charge);
    stone->SoulStoneAnimator->ClearHistory();
    double endedAt = -1;
    const double start = engine::Time().time;
    auto runner = world.Spawn("runner");
    runner->StartRoutine(RunSkill(stone, 0, &endedAt));
    if (charge == 0) {
      // No step lies between the start and this check, so the routine must have run to its end
      // inside StartRoutine.
      EXPECT_EQ(endedAt, start);
      EXPECT_TRUE(Names(*stone->SoulStoneAnimator, Kind::SetTrigger).empty());
    } else {
      EXPECT_TRUE(stone->IsCurrentPlaySkillAnimation());
      EXPECT_EQ(Names(*stone->SoulStoneAnimator, Kind::SetTrigger), (std::vector<std::string>{"SKILL"}));
      EXPECT_EQ(Names(CharacterAnimator(*stone), Kind::SetTrigger).back(), "SKILL");
      EXPECT_EQ(Gems(*stone), "111");  // the reset charge shows once the skill is over
      world.RunUntil([&] { return endedAt >= 0; }, 5);
      // The end is only noticed on a frame, so a few frames of tolerance are allowed.
      EXPECT_NEAR(endedAt - start, endsAfter, 4 * engine::TestWorld::kFrame);
      EXPECT_FALSE(stone->IsCurrentPlaySkillAnimation());
      EXPECT_EQ(Gems(*stone), "000");
    }
    world.Destroy(&stone->GetObject());
    world.Destroy(runner);
    world.Step();
  }
}

TEST_F(SoulStoneTest, TheCharacterPlaysEachResultByItsOwnTriggerAndAnEndingClearsOnlyTheOtherEndings) {
  SoulStoneObject* stone = MakeStone(SoulStone::Mine, {});
  world.Step();
  auto& animator = CharacterAnimator(*stone);
  struct Case {
    bool win, battleRound;
    const char* trigger;
  };
  for (auto [win, battleRound, trigger] : {Case{true, false, "NORMAL_WIN"}, Case{false, false, "NORMAL_LOSE"},
                                           Case{true, true, "MATCH_WIN"}, Case{false, true, "MATCH_LOSE"}}) {
    SCOPED_TRACE(trigger);
    animator.ClearHistory();
    stone->PlayPlatformCharacterRoundResult(win, battleRound);
    EXPECT_EQ(Names(animator, Kind::SetTrigger), (std::vector<std::string>{trigger}));
    // The controller has 13 triggers, so 12 resets fit every one but the trigger being played. The
    // battle result further down resets just three, which is why its list is spelled out in full.
    EXPECT_EQ(Names(animator, Kind::ResetTrigger).size(), 12u);
  }
  animator.ClearHistory();
  stone->PlayPlatformCharacterBattleResult(false);
  EXPECT_EQ(Names(animator, Kind::SetTrigger), (std::vector<std::string>{"GAME_LOSE"}));
  EXPECT_EQ(Names(animator, Kind::ResetTrigger), (std::vector<std::string>{"GAME_WIN", "CHARGE02", "CHARGE03"}));
}

TEST_F(SoulStoneTest, AGiveFliesToTheOtherStoneAndCreditsTheOtherUserWhenTheGiverIsThePlayer) {
  AddPool("Test/Stone/SoulGive");
  struct Case {
    int32_t giver, credited;
  };
  // The giver's id selects both the sending stone and the credited user: when kMe gives, the
  // flight goes from the own stone to the enemy's and kOther is credited, and the other way round.
  for (auto [giver, credited] : {Case{kMe, kOther}, Case{kOther, kMe}}) {
    SCOPED_TRACE(giver);
    SoulStoneObject* mine = MakeStone(SoulStone::Mine, {-5, 0, 0});
    SoulStoneObject* enemy = MakeStone(SoulStone::Enemy, {5, 0, 0});
    world.Step();
    host.credits.clear();
    SoulStoneObject* from = giver == kMe ? mine : enemy;
    SoulStoneObject* to = giver == kMe ? enemy : mine;
    const double start = engine::Time().time;
    from->PlayPlatformCharacterSoulGive(giver, 40, to, "SoulGive");
    EXPECT_EQ(Names(CharacterAnimator(*from), Kind::SetTrigger).back(), "CHARGE02");
    // The clip lets the flight go at 0.3 s, so at 0.5 s it has left but not landed.
    world.Advance(0.5f);
    EXPECT_TRUE(host.credits.empty());  // under way
    world.RunUntil([&] { return !host.credits.empty(); }, 4);
    ASSERT_EQ(host.credits.size(), 1u);
    EXPECT_EQ(host.credits[0].uaid, credited);
    EXPECT_EQ(host.credits[0].added, 40);
    EXPECT_TRUE(host.credits[0].fromUser);
    EXPECT_GT(host.credits[0].time - start, 1.0);
    // The receiving character reacts only on landing, so CHARGE03 as its latest trigger shows that
    // the flight arrived.
    EXPECT_EQ(Names(CharacterAnimator(*to), Kind::SetTrigger).back(), "CHARGE03");
    world.Destroy(&mine->GetObject());
    world.Destroy(&enemy->GetObject());
    world.Step();
  }
}

TEST_F(SoulStoneTest, AGiveWhoseFlightCannotLeaveCreditsWhenItWouldHaveLeftAndAGiveOfNothingPlaysNothing) {
  SoulStoneObject* mine = MakeStone(SoulStone::Mine, {-5, 0, 0});
  SoulStoneObject* enemy = MakeStone(SoulStone::Enemy, {5, 0, 0});
  world.Step();
  // A give of zero must leave the character on its IDLE trigger. It must not credit either, or the
  // count of one at the end would be wrong.
  mine->PlayPlatformCharacterSoulGive(kMe, 0, enemy, "SoulGive");
  mine->PlayPlatformCharacterSoulGive(kMe, 10, enemy, "");
  EXPECT_EQ(Names(CharacterAnimator(*mine), Kind::SetTrigger).back(), "IDLE");

  // No pool exists under this name, so there is nothing to fly. The points must still be credited,
  // at the clip's 0.3 s callback: not yet at 0.29 s, but done by 0.34 s.
  mine->PlayPlatformCharacterSoulGive(kMe, 10, enemy, "NoSuchEffect");
  world.Advance(0.29f);
  EXPECT_TRUE(host.credits.empty());
  world.Advance(0.05f);
  ASSERT_EQ(host.credits.size(), 1u);
  EXPECT_EQ(host.credits[0].uaid, kOther);
  EXPECT_EQ(host.credits[0].added, 10);
}

TEST_F(SoulStoneTest, AGiveWhoseFlightEndsBeforeItLandsCreditsOnceAndShowsNoLanding) {
  AddPool("Test/Stone/SoulGive");
  // Each entry pairs a description with a way to end the flight object early, and each runs
  // against a fresh pair of stones.
  for (const FlightEnd& k : EarlyFlightEnds(world)) {
    SCOPED_TRACE(k.what);
    SoulStoneObject* mine = MakeStone(SoulStone::Mine, {-5, 0, 0});
    SoulStoneObject* enemy = MakeStone(SoulStone::Enemy, {5, 0, 0});
    world.Step();
    host.credits.clear();
    mine->PlayPlatformCharacterSoulGive(kMe, 40, enemy, "SoulGive");
    world.Advance(0.5f);  // the flight left at 0.3 s
    ASSERT_TRUE(host.credits.empty());
    Object* flight = nullptr;
    // The pool is shared by all passes, and its list may hold idle objects or handles whose object
    // is gone. The active one is the flight now in the air.
    for (auto& o : ObjectPoolManager::Instance()->DicEffectPool.at("SoulGive")->ObjList)
      if (o && o->GetObject().ActiveSelf()) flight = &o->GetObject();
    ASSERT_NE(flight, nullptr);
    k.end(*flight);
    // Checked without stepping the world, so the credit has to be made while the flight is being
    // ended, not on a later frame.
    ASSERT_EQ(host.credits.size(), 1u);
    EXPECT_EQ(host.credits[0].uaid, kOther);
    EXPECT_EQ(host.credits[0].added, 40);
    // Long enough for a normal flight to land, which would expose a second credit or a late
    // landing reaction.
    world.Advance(4);
    EXPECT_EQ(host.credits.size(), 1u);
    EXPECT_NE(Names(CharacterAnimator(*enemy), Kind::SetTrigger).back(), "CHARGE03");
    world.Destroy(&mine->GetObject());
    world.Destroy(&enemy->GetObject());
    world.Step();
  }
}

TEST_F(SoulStoneTest, AMonsterCardTakingTheCharactersPlaceHidesItBehindTheSummonEffect) {
  AddPool("Test/Stone/Summon_Monster_03");
  SoulStoneObject* stone = MakeStone(SoulStone::Enemy, {5, 0, 0});
  world.Step();
  stone->ShowPlatformCharacterEffect("Summon_Monster_03", true);
  // Indexing the map adds an empty entry if the name is missing, so the null check below is what
  // catches a pool that was never added.
  ObjListPool* pool = ObjectPoolManager::Instance()->DicEffectPool["Summon_Monster_03"].get();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->ObjList.back()->GetObject().Position(), (Vec3{5, 3, 0}));  // the hit point

  // Hiding the character also places the effect, this time at the character's own spot at height 1
  // instead of the hit point at height 3.
  stone->SetInvisiblePlatformCharacter();
  EXPECT_FALSE(stone->PlatformCharacter->ActiveSelf());
  EXPECT_EQ(pool->ObjList.back()->GetObject().Position(), (Vec3{5, 1, 0}));  // where it stood
}

TEST_F(SoulStoneTest, InTheMazeTutorialTheEnemyStoneShowsTheTutorialMonsterInsteadOfACharacter) {
  // Must be set before the stone's first step, when it decides between a character and the
  // monster.
  UIManager::Instance()->IsTutorial = true;
  SoulStoneObject* stone = MakeStone(SoulStone::Enemy, {5, 0, 0});
  world.Step();
  EXPECT_EQ(host.enemyStone, stone);
  EXPECT_TRUE(host.scenery.empty());  // a frame later
  // The stone registers with the host in its first step, but asks for the monster only in the next
  // one, so a second step is needed.
  world.Step();
  EXPECT_EQ(host.scenery, (std::vector<int32_t>{4009000, 1, 1}));
  EXPECT_FALSE(stone->PlatformCharacter);
  EXPECT_TRUE(stone->PlatformObject);
  EXPECT_EQ(Gems(*stone), "000");
  auto* monster = world.FindObjectOfType<BattleCharacter>();
  ASSERT_NE(monster, nullptr);
  // The host creates the monster inactive, so finding it active shows that the stone turned it on.
  EXPECT_TRUE(monster->GetObject().ActiveSelf());
  // The platform's character spot is at height 1, so the monster stands 0.1 above it.
  EXPECT_NEAR(monster->GetObject().Position().y, 1.1f, 1e-5f);
  EXPECT_NEAR(monster->GetObject().Rotation().EulerAngles().y, 270, 1e-3f);
}

TEST_F(SoulStoneTest, InTheSimulatorsSceneTheStoneHidesAndStaysOutOfTheBattle) {
  // The scene's builder does nothing, so the scene's name is all the stone has to go by. It must
  // be loaded before the stone takes its first step.
  world.RegisterScene("SimulateBattleScene", [](engine::Scene&) {});
  ASSERT_TRUE(world.LoadScene("SimulateBattleScene"));
  SoulStoneObject* stone = MakeStone(SoulStone::Mine, {});
  world.Step();
  EXPECT_FALSE(stone->GetObject().ActiveSelf());
  // The host is installed as in the other tests, so a null pointer here means that the stone
  // itself chose not to register.
  EXPECT_EQ(host.myStone, nullptr);
  EXPECT_FALSE(stone->PlatformObject);
}

}  // namespace
}  // namespace tavoril
