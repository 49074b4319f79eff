/*
 * Drives SceneChangeManager through whole scene changes in a test world and checks the order of
 * loads, releases, preloads and failures. A change is started with LoadScene and then carried on
 * by stepping the world until IsLoading turns false; the registered scenes and the lobby hooks
 * append to one event list, which the tests compare as a whole. SceneChangeFixture sets up the
 * managers, CleanUpFixture adds leftovers to be released, and PreloadFixture adds effects and card
 * decks. The managers and data tables are shared by the whole process, so they are put back after
 * each fixture test.
 */
#include "scene/scene_change_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/pool/obj_list_pool.h"
#include "app/pool/object_pool_manager.h"
#include "app/system_def.h"
#include "client/battle_scene_change_context.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/scene/camera.h"
#include "engine/scene/templates.h"
#include "engine/ui/screen.h"
#include "net/network_manager.h"
#include "scene/player_scene_change_context.h"
#include "testing/test_world.h"
#include "ui/popup/popup_manager.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/ui_manager.h"
#include "user/card_data_info.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

using engine::LoadSceneMode;

// The sixteen effects a battle pools, in the order it pools them.
const std::vector<std::string> kBattleEffects = {
    "Common_SoulEat_Force",    "Common_SoulEat_Force_Hit", "UI_Card_Flash_05",        "Common_SoulEat_Enemy",
    "UI_SoulPoint_Hit_03",     "Common_SoulEat_Enemy_01",  "UI_SoulStone_Hit_01",     "UI_SoulStone_Hit_02",
    "Common_SoulEat_Force_01", "Summon_Monster_03",        "FX_DropCoin_001",         "FX_DropPawn_001",
    "Common_Victory_Force_01", "Common_Die_Force_02",      "Common_Victory_Enemy_01", "UI_SoulPoint_Atk_01"};

// A bare object without components. The arguments are turned round so that scene builders and
// templates can pass the parent first.
engine::Object* Plain(engine::Object* parent, const std::string& name) { return engine::Object::Create(name, parent); }

// The argument only carries the table type. ASSERT_TRUE returns from this helper alone, so after a
// missing sample file the calling test still goes on, already marked as failed.
void LoadSampleTable(auto table) {
  using T = typename decltype(table)::type;
  // Without the variable, the sample tables are looked for under the working directory.
  const char* dir = std::getenv("TAVORIL_SOURCE_DIR");
  auto text = engine::io::ReadFile(std::filesystem::path(dir ? dir : ".") / "sample/tables" /
                                   (std::string(T::Name) + ".json"));
  ASSERT_TRUE(text) << T::Name;
  T::Clear();
  T::LoadFromJson(*text);
}

// An empty value that names a type, so a table type can be handed over as an ordinary argument.
template <typename T>
struct TableTag {
  using type = T;
};

// The screen manager as start-up leaves it, the scenes of a change registered on the world, and
// every scene load noted in `events`.
struct SceneChangeFixture : ::testing::Test {
  // Declared first and so destroyed last, after the handle to an object that lives in it.
  engine::TestWorld world;
  engine::Handle<engine::Behaviour> root;
  UIManager* ui = nullptr;
  SceneChangeManager* scenes = nullptr;
  // The shared record of what happened, in order; the derived fixtures add their hooks' entries to
  // it.
  std::vector<std::string> events;
  // PreloadFixture empties the global name table, so it is saved here and restored in TearDown.
  std::unordered_map<std::string, std::string> savedPrefabNames;

  void SetUp() override {
    savedPrefabNames = PrefabConstData::dic;
    PopupManager::Reset();
    TBL::LOADINGTIPDATA_TABLE::Clear();
    // Loads an empty list, so no tip rows from elsewhere reach the loading screen.
    TBL::LOADINGTIPDATA_TABLE::LoadFromJson("[]");
    root = world.Spawn("AppInit");
    // Root has to outlive the scenes that a change replaces, since it is also handed out as the
    // object that runs coroutines.
    world.DontDestroyOnLoad(&root->GetObject());
    SystemDef::monoCoroutineExcute = root;
    ui = UIManager::Instance();
    ui->InitManager();
    ui->LoadingUI_Init();
    scenes = SceneChangeManager::Instance();
    for (const char* name : {"scene_empty", "AppStart", "LobbyScene", "MazeMap_01"}) {
      // The lambda keeps the bare pointer, which is fine because the names are string literals.
      // The root object named after the scene lets a test see where the scene's contents ended up.
      world.RegisterScene(name, [this, name](engine::Scene&) {
        events.push_back(name);
        Plain(nullptr, std::string(name) + "Root");
      });
    }
    world.RegisterScene("BattleScene", [this](engine::Scene&) {
      events.push_back("BattleScene");
      // The battle scene needs a main camera, because a test reads its field of view after the
      // change.
      auto* camera = Plain(nullptr, "Main Camera")->AddComponent<engine::Camera>();
      camera->isMain = true;
    });
  }
  void TearDown() override {
    PrefabConstData::dic = savedPrefabNames;
    SceneChangeManager::Reset();
    ObjectPoolManager::Reset();
    UserInfoManager::Reset();
    PopupManager::Reset();
    ResourceManager::Reset();
    SystemDef::monoCoroutineExcute.reset();
    // Each Clear is a static function of the same type, so they can share one list and be called
    // in turn. Without this, rows loaded by one test would still be there in the next.
    for (auto* t : {&TBL::CARDDATA_TABLE::Clear, &TBL::CHARACTERCOMMONDATA_TABLE::Clear,
                    &TBL::UTILCOMMONDATA_TABLE::Clear, &TBL::TRAPCOMMONDATA_TABLE::Clear,
                    &TBL::MAZEMAPDATA_TABLE::Clear, &TBL::BATTLEROUNDDATA_TABLE::Clear})
      t();
  }

  // Relies on LoadScene and RebootLoadScene setting IsLoading before they return; otherwise the
  // condition would hold at once. A change that failed also ends the wait, so callers must check
  // the outcome themselves.
  bool RunChange(double maxSeconds = 20) {
    return world.RunUntil([&] { return !scenes->IsLoading(); }, maxSeconds);
  }
  std::vector<std::string> PoolNamesInOrder() const {
    std::vector<std::string> names;
    // Goes by the scene's root order rather than the pool map, because the tests need to know
    // which pool was made first.
    for (auto* r : world.ActiveScene()->Roots())
      if (r->GetComponent<ObjListPool>()) names.push_back(r->Name());
    return names;
  }
  // The client's context, which also hands the names to the battle, keeps the player's records.
  PlayerSceneChangeContext& Records() {
    // The pointer cast gives null when the context is of another kind. The reference cast after it
    // throws if the context is not the player's either, so a wrong setup fails loudly.
    if (auto* client = dynamic_cast<BattleSceneChangeContext*>(&scenes->Context())) return client->Player();
    return dynamic_cast<PlayerSceneChangeContext&>(scenes->Context());
  }
};

// The states 0 to 3 have names; -1 before them and 4 and 7 beyond them must give an empty string
// rather than read past a list.
TEST(SceneNames, StatesNameTheBuiltInScenesAndOnlyThoseFourAreBuiltIn) {
  for (auto [state, name] : std::initializer_list<std::pair<int32_t, const char*>>{
           {-1, ""}, {0, "AppInit"}, {1, "AppStart"}, {2, "Login"}, {3, "scene_empty"}, {4, ""}, {7, ""}}) {
    SCOPED_TRACE(state);
    EXPECT_EQ(SceneChangeManager::GetSceneName(static_cast<SceneState>(state)), name);
  }
  // The match is exact, so "login" in lower case is not built in, and neither is an empty name.
  for (auto [name, builtIn] : std::initializer_list<std::pair<const char*, bool>>{
           {"AppInit", true}, {"AppStart", true}, {"Login", true}, {"scene_empty", true}, {"login", false},
           {"LobbyScene", false}, {"BattleScene", false}, {"MazeMap_01", false}, {"", false}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SceneChangeManager::IsBuildAppinScene(name), builtIn);
  }
}

// Asking for the current scene must work before any manager exists. There is no fixture here, so
// the test resets the manager itself.
TEST(SceneNames, NowSceneIsNoneWithoutAManager) {
  engine::TestWorld world;
  EXPECT_EQ(SceneChangeManager::GetNowScene(), SceneState::None);
  SceneChangeManager::Instance()->SetNowScene(SceneState::Login);
  EXPECT_EQ(SceneChangeManager::GetNowScene(), SceneState::Login);
  SceneChangeManager::Reset();
}

TEST(FieldOfView, TallSafeAreasGetTheWiderView) {
  engine::TestWorld world;
  for (auto [width, height, fov] : std::initializer_list<std::tuple<float, float, float>>{
           {1080, 2400, 75}, {1080, 2376, 70}, {1080, 1920, 70}, {1000, 2201, 75}}) {
    SCOPED_TRACE(height);
    engine::ui::Screen::SetSafeArea({0, 0, width, height});
    EXPECT_EQ(SceneChangeManager::FieldOfViewForSafeArea(), fov);
  }
}

// The lobby's hooks note what had been released when the lobby screen went.
struct CleanUpSnapshot {
  // True means that the manager in question had already let go of its leftover.
  bool poolsCleared, popupsRemoved, cacheCleared;
  // Comparing member by member lets whole lists of snapshots go into a single EXPECT_EQ.
  bool operator==(const CleanUpSnapshot&) const = default;
};

struct CleanUpFixture : SceneChangeFixture {
  std::vector<CleanUpSnapshot> atLobbyDelete;
  std::vector<float> gauge;  // at the lobby's delete and its load complete

  // The base must run first, as it creates the ui that the hooks are attached to.
  void SetUp() override {
    SceneChangeFixture::SetUp();
    ui->currentUI = CurrentUIType::Lobby;
    ui->deleteLobbyUI = [this] {
      events.push_back("DeleteLobbyUI");
      gauge.push_back(ui->GetProgress());
      // Taken in the middle of the change, since at the end everything has been released and the
      // order could no longer be seen.
      atLobbyDelete.push_back({ObjectPoolManager::Instance()->DicCharacterPool.empty(),
                               PopupManager::Instance().PopupList.empty(),
                               !ResourceManager::Instance().IsCached("Cached/Thing")});
    };
    ui->lobbyLoadComplete = [this] {
      events.push_back("OnLobbyLoadComplete");
      gauge.push_back(ui->GetProgress());
    };
    // Notes whether the loading screen is still up, so a reward shown too early changes the event
    // text and fails the comparison.
    ui->lobbyItemRewardAction = [this] {
      events.push_back(std::string("LobbyItemRewardAction") + (ui->IsGuageActive() ? " under loading" : ""));
    };
    // What the left scene leaves behind.
    ObjectPoolManager::Instance()->DicCharacterPool[1001] = {};
    // One entry per manager is enough, and it can be empty, because only its presence is checked.
    PopupManager::Instance().PopupList.emplace_back();
    ResourceManager::Instance().CachedResourceDic["Cached/Thing"] = {};
  }
  // The end state is the same for lobby and battle changes; only the order of the releases
  // differs.
  void ExpectAllReleased() {
    EXPECT_TRUE(ObjectPoolManager::Instance()->DicCharacterPool.empty());
    EXPECT_TRUE(PopupManager::Instance().PopupList.empty());
    EXPECT_FALSE(ResourceManager::Instance().IsCached("Cached/Thing"));
  }
};

// The snapshot {true, false, false} says that the pools go before the lobby screen does, the
// popups and the cache after it. The reward arriving without " under loading" shows that it waits
// for the fade-out.
TEST_F(CleanUpFixture, LobbyChangePassesTheEmptySceneReleasesThePoolsFirstAndRewardsAfterTheFadeOut) {
  UserInfoManager::Instance()->UserGameOptionInfo.Game_FixedFrame = 30;
  scenes->LoadScene("LobbyScene");
  // Checked before the world takes a step: the flag is set by the call itself.
  EXPECT_TRUE(scenes->IsLoading());
  ASSERT_TRUE(RunChange());

  EXPECT_EQ(events, (std::vector<std::string>{"scene_empty", "DeleteLobbyUI", "LobbyScene", "OnLobbyLoadComplete",
                                              "LobbyItemRewardAction"}));
  EXPECT_EQ(atLobbyDelete, (std::vector<CleanUpSnapshot>{{true, false, false}}));
  ASSERT_EQ(gauge.size(), 2u);
  EXPECT_FLOAT_EQ(gauge[0], 0.1f);  // the empty scene's share
  EXPECT_FLOAT_EQ(gauge[1], 1.0f);
  ExpectAllReleased();
  EXPECT_EQ(ui->currentUI, CurrentUIType::Lobby);
  // The frame rate set in the user's options has been applied by the end of the change.
  EXPECT_EQ(world.TargetFrameRate(), 30);
  EXPECT_FALSE(ui->IsGuageActive());
  EXPECT_TRUE(world.GetScene("LobbyScene"));
}

// Here the snapshot is all false: the lobby screen is deleted before anything is released, the
// other way round from a lobby change.
TEST_F(CleanUpFixture, BattleChangeDeletesTheLobbyFirstAddsTheMapAndMergesIt) {
  ui->IsTutorial = true;  // keeps the preload off the network manager
  // A ratio of exactly 2.2, so the camera is expected to end up at 70.
  engine::ui::Screen::SetSafeArea({0, 0, 1080, 2376});
  scenes->LoadScene("BattleScene", "MazeMap_01");
  ASSERT_TRUE(RunChange());

  EXPECT_EQ(events, (std::vector<std::string>{"scene_empty", "DeleteLobbyUI", "BattleScene", "MazeMap_01"}));
  EXPECT_EQ(atLobbyDelete, (std::vector<CleanUpSnapshot>{{false, false, false}}));
  // One reading only, because a battle change does not call the lobby's load-complete hook.
  EXPECT_EQ(gauge, (std::vector<float>{0.1f}));
  ExpectAllReleased();
  EXPECT_EQ(ui->currentUI, CurrentUIType::Battle);
  EXPECT_FALSE(ui->IsGuageActive());
  // The map's objects now belong to the battle scene.
  EXPECT_FALSE(world.GetScene("MazeMap_01"));
  // The map scene itself is gone by now, so its root object has to turn up among the battle
  // scene's roots.
  auto* battle = world.GetScene("BattleScene");
  ASSERT_TRUE(battle);
  std::vector<std::string> roots;
  for (auto* r : battle->Roots()) roots.push_back(r->Name());
  EXPECT_NE(std::find(roots.begin(), roots.end(), "MazeMap_01Root"), roots.end());
  ASSERT_TRUE(engine::Camera::Main());
  EXPECT_EQ(engine::Camera::Main()->fieldOfView, 70);
}

// ---- battle preload

REGISTER_TEMPLATE("Test/Scene/Unit", [](engine::Object* parent) { return Plain(parent, "Unit"); });

// Starts with a name table that holds nothing but the sixteen effects, so an effect can only be
// found if a test provided it.
struct PreloadFixture : SceneChangeFixture {
  void SetUp() override {
    SceneChangeFixture::SetUp();
    ui->IsTutorial = true;
    PrefabConstData::dic.clear();
    for (const auto& name : kBattleEffects) GiveEffect(name);
  }
  // Two steps lead to an effect: its name gives a path in PrefabConstData, and the path gives a
  // template that builds the object.
  static void GiveEffect(const std::string& name) {
    const std::string path = "Test/Scene/Effect/" + name;
    PrefabConstData::dic[name] = path;
    engine::Templates::Register(path, [name](engine::Object* parent) { return Plain(parent, name); });
  }
  // Fills the deck from the front; the ids must fit into DeckCardArray, as no bounds are checked
  // here.
  void Deck(const std::vector<int32_t>& ids) {
    auto* user = UserInfoManager::Instance();
    UserInfoManager::DeckCardArray deck;
    for (size_t i = 0; i < ids.size(); ++i) {
      deck[i] = std::make_shared<CardDataInfo>();
      deck[i]->CardID = ids[i];
    }
    // The deck sits at index 1 behind an empty one, so code that ignored CurDeckCardIndex would
    // find no cards.
    user->UserDeckCard = {UserInfoManager::DeckCardArray{}, deck};
    user->CurDeckCardIndex = 1;
  }
  // Leaves the character pools out, since both kinds are root objects of the same scene, and keeps
  // the order in which they were made.
  std::vector<std::string> EffectPools() const {
    std::vector<std::string> pools;
    for (const auto& name : PoolNamesInOrder())
      if (ObjectPoolManager::Instance()->DicEffectPool.contains(name)) pools.push_back(name);
    return pools;
  }
};

TEST_F(PreloadFixture, TutorialAfterTheMazeTutorialPoolsItsFiveCardsTheDeckAndTheSixteenEffects) {
  const std::vector<int32_t> deck = {1101000, 1102000, 1103000, 1104000, 1105000, 1106000, 1107000, 1108000};
  std::string cards = "[", characters = "[";
  // The five cards of the tutorial itself. None of them is in the deck, so the two sources can be
  // told apart in the result.
  for (int32_t id : {1022000, 1004000, 1001000, 1006000, 1021000}) {
    cards += "{\"CardID\": " + std::to_string(id) + ", \"CardType\": 0},";
    characters += "{\"ID\": " + std::to_string(id) + ", \"PrefabPath\": \"Test/Scene/Unit\"},";
  }
  for (int32_t id : deck) {
    cards += "{\"CardID\": " + std::to_string(id) + ", \"CardType\": 0},";
    characters += "{\"ID\": " + std::to_string(id) + ", \"PrefabPath\": \"Test/Scene/Unit\"},";
  }
  // Each row ends in a comma; the last one is overwritten to close the array.
  cards.back() = ']';
  characters.back() = ']';
  TBL::CARDDATA_TABLE::LoadFromJson(cards);
  TBL::CHARACTERCOMMONDATA_TABLE::LoadFromJson(characters);
  UserInfoManager::Instance()->tutorialStep = static_cast<int32_t>(TutorialID::MazeEnd);
  Deck(deck);
  // This id is also one of the five tutorial cards, so it adds no pool of its own. The test wants
  // the list emptied by the preload.
  UserInfoManager::Instance()->BattleMatchCardList = {1001000};

  scenes->LoadScene("BattleScene", "MazeMap_01");
  ASSERT_TRUE(RunChange());

  auto* pools = ObjectPoolManager::Instance();
  std::vector<int32_t> keys;
  for (const auto& [key, pool] : pools->DicCharacterPool) {
    EXPECT_TRUE(pool) << key;
    keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  // A pool's key is the card id divided by 1000, so 1101000 becomes 1101. Five tutorial cards and
  // eight deck cards make thirteen keys.
  EXPECT_EQ(keys, (std::vector<int32_t>{1001, 1004, 1006, 1021, 1022, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108}));
  EXPECT_EQ(EffectPools(), kBattleEffects);
  EXPECT_TRUE(UserInfoManager::Instance()->BattleMatchCardList.empty());
  // The names kept for the battle must match effects that were pooled, here the first and the
  // sixth of the list.
  EXPECT_EQ(Records().effectNames.SoulPointEffectName, "Common_SoulEat_Force");
  EXPECT_EQ(Records().effectNames.BattleRoundSoulAttackEffectName, "Common_SoulEat_Enemy_01");
  // Preloaded instances are back in their pools once the map is in.
  auto* pool = pools->DicCharacterPool[1101].get();
  ASSERT_TRUE(pool);
  ASSERT_FALSE(pool->ObjList.empty());
  // Inactive means handed back: a preloaded instance must not stay visible in the battle.
  EXPECT_FALSE(pool->ObjList[0]->GetObject().ActiveSelf());
}

// The tutorial step is left at its default, which selects the cards of the first tutorial.
TEST_F(PreloadFixture, FirstTutorialUsesTheSampleCardsAndSkipsTemplatesItCannotFind) {
  LoadSampleTable(TableTag<TBL::CARDDATA_TABLE>{});
  LoadSampleTable(TableTag<TBL::CHARACTERCOMMONDATA_TABLE>{});
  LoadSampleTable(TableTag<TBL::UTILCOMMONDATA_TABLE>{});
  LoadSampleTable(TableTag<TBL::TRAPCOMMONDATA_TABLE>{});
  for (const auto& row : TBL::CHARACTERCOMMONDATA_TABLE::RowsRef())
    engine::Templates::Register(row->PrefabPath, [](engine::Object* parent) { return Plain(parent, "Unit"); });
  // The instances are called Fx, so a pool named FX_Support_Add_01 cannot have taken its name from
  // the object. The util effect has a template as well, yet no pool is expected for it.
  for (auto* path : {"Effect/FX_Support_Add_01", "Effect/FX_Util_Draw_01"})
    engine::Templates::Register(path, [](engine::Object* parent) { return Plain(parent, "Fx"); });
  // The preload must pass over this one effect and still pool the fifteen others in order.
  PrefabConstData::dic.erase("FX_DropPawn_001");  // a name the template table lacks

  scenes->LoadScene("BattleScene", "MazeMap_01");
  ASSERT_TRUE(RunChange());

  auto* pools = ObjectPoolManager::Instance();
  std::vector<int32_t> keys;
  for (const auto& [key, pool] : pools->DicCharacterPool) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<int32_t>{1003, 1006, 1009, 1014, 4009}));  // the characters and the monster
  // The supports with an effect have theirs pooled before the battle's own.
  auto expected = std::vector<std::string>{"FX_Support_Add_01"};
  for (const auto& name : kBattleEffects)
    if (name != "FX_DropPawn_001") expected.push_back(name);
  EXPECT_EQ(EffectPools(), expected);
  EXPECT_TRUE(Records().m_UtilEffectName.empty());
  // Two support cards share one effect, so there are two records but only one pool.
  EXPECT_EQ(Records().m_SupportEffectName,
            (std::map<int32_t, std::string>{{2001000, "FX_Support_Add_01"}, {2003000, "FX_Support_Add_01"}}));
  EXPECT_TRUE(UserInfoManager::Instance()->BattleMatchCardList.empty());
}

// Map 101 lists rounds 11, 12 and 99. Round 99 has no row and monster 7777000 has no character
// row, so only 5001 and 5002 get pools.
TEST_F(PreloadFixture, MazeBattlePoolsTheMonstersOfItsRoundsSkippingMissingRows) {
  // Undoes the fixture's tutorial setting, so that the preload goes by the network manager's zone
  // type and map.
  ui->IsTutorial = false;
  TBL::MAZEMAPDATA_TABLE::LoadFromJson(R"([{"MazeID": 101, "RoundDataID": [11, 12, 99]}])");
  TBL::BATTLEROUNDDATA_TABLE::LoadFromJson(
      R"([{"Round": 11, "Monster_ID": [5001000, 7777000]}, {"Round": 12, "Monster_ID": [5002000]}])");
  TBL::CHARACTERCOMMONDATA_TABLE::LoadFromJson(
      R"([{"ID": 5001000, "PrefabPath": "Test/Scene/Unit"}, {"ID": 5002000, "PrefabPath": "Test/Scene/Unit"}])");
  auto* network = NetworkManager::Instance();
  network->BattleZoneType = NetworkTavoril::BattleZoneType_PVE;
  network->BattleMapID = 101;

  scenes->LoadScene("BattleScene", "MazeMap_01");
  ASSERT_TRUE(RunChange());

  std::vector<int32_t> keys;
  for (const auto& [key, pool] : ObjectPoolManager::Instance()->DicCharacterPool) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<int32_t>{5001, 5002}));
  // TearDown does not cover the network manager, so the zone type and map set above are cleared
  // here.
  NetworkManager::Reset();
}

// ---- failures, refusals and the reboot

TEST_F(SceneChangeFixture, FailedStepClearsLoadingTakesTheScreenDownAndOffersAReboot) {
  // In place before the change starts, so that the message about the failure is caught.
  engine::log::Capture log;
  int resets = 0;
  scenes->resetManager = [&] { ++resets; };
  scenes->LoadScene("NoSuchScene");
  ASSERT_TRUE(RunChange());
  EXPECT_TRUE(log.Contains("NoSuchScene"));
  // After a failure IsLoading is already false while the screen is still fading, unlike a
  // successful change, where the screen is gone by then.
  world.Advance(2.5);  // the fade-out
  EXPECT_FALSE(ui->IsGuageActive());
  auto& stack = PopupManager::Instance().SystemStack;
  ASSERT_FALSE(stack.empty());
  ASSERT_TRUE(stack.back());

  // Closing the popup starts the reboot at once, before the next step of the world.
  stack.back()->OnClick_Close();
  EXPECT_TRUE(scenes->IsLoading());
  ASSERT_TRUE(RunChange());
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(scenes->NowScene(), SceneState::Start);
  EXPECT_TRUE(world.GetScene("AppStart"));
  // The first scene_empty belongs to the failed change, the second to the reboot, which goes
  // through the empty scene again.
  EXPECT_EQ(events, (std::vector<std::string>{"scene_empty", "scene_empty", "AppStart"}));
}

// The second request is dropped, not queued: neither BattleScene nor the map appears among the
// events.
TEST_F(SceneChangeFixture, ChangeAskedForDuringAChangeIsRefused) {
  engine::log::Capture log;
  scenes->LoadScene("LobbyScene");
  scenes->LoadScene("BattleScene", "MazeMap_01");
  EXPECT_TRUE(log.Contains("refused"));
  ASSERT_TRUE(RunChange());
  scenes->LoadScene("LobbyScene");  // a later one goes ahead
  ASSERT_TRUE(RunChange());
  EXPECT_EQ(events, (std::vector<std::string>{"scene_empty", "LobbyScene", "scene_empty", "LobbyScene"}));
}

TEST_F(SceneChangeFixture, RebootStopsTheRunningChangeAndEndsAtAppStart) {
  std::vector<std::string> resetSaw;
  // Copies the events at the moment of the reset, which places it between the empty scene and
  // AppStart.
  scenes->resetManager = [&] { resetSaw = events; };
  scenes->LoadScene("LobbyScene");
  world.Advance(0.5);  // behind the loading screen's fade-in
  scenes->RebootLoadScene();
  ASSERT_TRUE(RunChange());
  // Long enough for a leftover step of the stopped change to load LobbyScene and spoil the event
  // list.
  world.Advance(5);  // nothing of the stopped change comes back

  EXPECT_EQ(resetSaw, (std::vector<std::string>{"scene_empty"}));
  EXPECT_EQ(events, (std::vector<std::string>{"scene_empty", "AppStart"}));
  EXPECT_EQ(scenes->NowScene(), SceneState::Start);
  EXPECT_FALSE(scenes->IsLoading());
}

// The name is not registered in this world, and the routine still ends normally, because it only
// waits for one frame.
TEST_F(SceneChangeFixture, AddSceneEndsAfterAFrameLoadingNothing) {
  auto running = root->StartRoutine(scenes->LoadAddScene("MazeMap_03"));
  EXPECT_TRUE(running.IsRunning());
  world.Step();
  EXPECT_FALSE(running.IsRunning());
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace tavoril
