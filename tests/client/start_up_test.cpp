// The root object, the start-up from "AppInit" through "AppStart" to "Login", the static-table
// load and what the root does with an exception in a frame.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/address_config.h"
#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/coroutine_ex.h"
#include "app/patch/patch_manager.h"
#include "app/system_def.h"
#include "app/tavoril_app.h"
#include "client/app_init.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/io/files.h"
#include "engine/ui/event_system.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_dump.h"
#include "net/login.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "scene/scene_change_manager.h"
#include "testing/process_state.h"
#include "testing/sample_data.h"
#include "testing/test_world.h"
#include "tutorial/tutorial_agent.h"
#include "tutorial/tutorial_lobby_ui.h"
#include "ui/popup/common_popup.h"
#include "ui/popup/popup_manager.h"
#include "ui/popup/system_popup.h"
#include "ui/popup/ticker.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {
namespace {

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddressConfig::builtinFolder = sample::SourceDir() / "sample";
    // Both platform settings start at values the start-up must change, so finding them changed
    // later proves that the root did it.
    engine::Platform::runInBackground = false;
    engine::Platform::sleepTimeout = engine::Platform::kSystemSetting;
    engine::ui::Screen::SetSize(1080, 2400);
    sample::ClearAllTables();
  }
  void TearDown() override {
    // The world is a member of the fixture, so it still exists while the process-wide state is
    // dropped; it is destroyed only after TearDown returns.
    process_state::Forget();
    AddressConfig::builtinFolder = savedFolder_;
  }

  bool IsActive(std::string_view scene) const {
    // There may be no active scene, which counts as not being in the one asked for.
    return world_.ActiveScene() && world_.ActiveScene()->Name() == scene;
  }
  // From the first scene to "Login", as the client starts.
  void StartToLogin() {
    ASSERT_TRUE(world_.LoadScene("AppInit"));
    // The first test below requires at least 0.1 s before AppStart and another second for the
    // intro, so a limit of 5 s leaves ample room.
    ASSERT_TRUE(world_.RunUntil([&] { return IsActive("Login"); }, 5));
  }

  engine::TestWorld world_;

 private:
  // Initialised when the fixture is constructed, before SetUp points the folder at the samples, so
  // TearDown can put the earlier value back.
  std::filesystem::path savedFolder_ = AddressConfig::builtinFolder;
};

// Keeps the log's order and repeats, so a comparison with a full list catches a step that is
// missing, doubled or moved.
std::vector<std::string> LinesStartingWith(const engine::log::Capture& log, std::string_view prefix) {
  std::vector<std::string> out;
  for (const auto& line : log.Lines())
    if (line.text.starts_with(prefix)) out.push_back(line.text);
  return out;
}

TEST_F(StartUpTest, TheFirstSceneLeadsThroughAppStartToLoginOnceTheIntroHasEnded) {
  engine::log::Capture log;
  std::vector<std::pair<std::string, double>> loads;
  // Records each load with the world's time, so both the order of scenes and the waits between
  // them can be checked. The first entry is AppInit itself.
  world_.onSceneLoaded = [&](const std::string& name) { loads.emplace_back(name, world_.Time().time); };
  ASSERT_TRUE(world_.LoadScene("AppInit"));
  AppInit* root = AppInit::Instance();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(SystemDef::monoCoroutineExcute.get(), root);
  EXPECT_EQ(TavorilApp::PatchManager()->MonoTarget.get(), root);
  EXPECT_EQ(engine::Platform::sleepTimeout, engine::Platform::kNeverSleep);

  // Just short of the 0.1 s that the root waits before it leaves the first scene.
  world_.Advance(0.09);
  EXPECT_TRUE(IsActive("AppInit"));
  ASSERT_TRUE(world_.RunUntil([&] { return IsActive("Login"); }, 5));

  ASSERT_EQ(loads.size(), 3u);
  EXPECT_EQ(loads[1].first, "AppStart");
  EXPECT_GE(loads[1].second, 0.1);
  EXPECT_EQ(loads[2].first, "Login");
  EXPECT_GE(loads[2].second - loads[1].second, 1.0) << "Login came before the intro ended";
  // The whole sequence is compared, so a step added to AppStart that logs with this prefix has to
  // be entered here at its place.
  EXPECT_EQ(LinesStartingWith(log, "AppStart: "),
            (std::vector<std::string>{"AppStart: PatchManager::Prepare_Patch", "AppStart: NetworkManager::InitOnce",
                                      "AppStart: SessionManager::Init", "AppStart: UIManager::InitManager",
                                      "AppStart: UIManager::LoadingUI_Init", "AppStart: UIManager::DownloadUI_Init",
                                      "AppStart: SoundManager::InitSoundManager",
                                      "AppStart: AnalyticsEventManager::EnableSendEvent",
                                      "AppStart: EndTween completed"}));

  // The root survived both changes; the managers are up.
  EXPECT_EQ(AppInit::Instance(), root);
  EXPECT_TRUE(engine::Platform::runInBackground);
  EXPECT_TRUE(NetworkManager::IsInstancing());
  EXPECT_GT(PacketHandler::Instance().ActionCount(), 0u);
  EXPECT_TRUE(UIManager::Instance()->LoadingUI);
}

TEST_F(StartUpTest, ASecondRootRaisesAndGoesNoFurther) {
  ASSERT_TRUE(world_.LoadScene("AppInit"));
  AppInit* root = AppInit::Instance();
  engine::log::Capture log;
  // The exception from Awake does not reach this call. The engine catches and logs it, so the test
  // looks for it in the log.
  engine::Object::Create("AppInit")->AddComponent<AppInit>();
  EXPECT_TRUE(log.Contains("Awake of AppInit threw: already exist instance")) << log.All();
  EXPECT_EQ(AppInit::Instance(), root);

  ASSERT_TRUE(world_.RunUntil([&] { return IsActive("Login"); }, 5));
  // The capture began after the first root was up but before AppStart ran, so the single line
  // belongs to the first root. The refused one did not begin a start-up of its own.
  EXPECT_EQ(log.Count("AppStart: PatchManager::Prepare_Patch"), 1u);
}

TEST_F(StartUpTest, ADevelopmentSceneWithTheRootStaysWhereItIs) {
  world_.RegisterScene("BattleSimulator", [](engine::Scene&) {
    // This call comes before the component is added, since the root's Awake runs during
    // AddComponent.
    AppInit::Create_Instance_ForEditor();
    engine::Object::Create("AppInit")->AddComponent<AppInit>();
  });
  ASSERT_TRUE(world_.LoadScene("BattleSimulator"));
  // Far beyond the 0.1 s after which the root leaves AppInit, so remaining here is not just a
  // matter of waiting longer.
  world_.Advance(2);
  EXPECT_TRUE(IsActive("BattleSimulator"));
  EXPECT_EQ(world_.GetScene("AppStart"), nullptr);
  // Staying in the scene does not skip the root's own set-up.
  EXPECT_TRUE(engine::Platform::runInBackground);
}

TEST_F(StartUpTest, TheFrameRateLabelShowsTheSmoothedRateWhileAskedFor) {
  // Set before the root exists, to show that the new root turns it off again.
  AppInit::ShowFrameLog = true;
  ASSERT_TRUE(world_.LoadScene("AppInit"));
  AppInit* root = AppInit::Instance();
  EXPECT_FALSE(root->FrameLog()) << "each root starts with the label off";

  AppInit::ShowFrameLog = true;
  world_.Step(0.1f);
  // The smoothed time starts at 0 and moves by a tenth of the gap: 0 + (0.1 - 0) * 0.1 = 0.01.
  EXPECT_NEAR(root->deltaTime, 0.01f, 1e-6f);  // a tenth of the way to the frame's time
  // Three seconds are 90 frames, which leave 0.9^90, less than a ten-thousandth, of the gap to
  // 1/30 s. The rate shown is then 30.
  world_.Advance(3, 1.0f / 30);
  auto label = root->FrameLog();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text, "Frame(30fps)");
  EXPECT_EQ(label->box, (engine::ui::Rect{0, 0, 1080, 48}));
  EXPECT_EQ(label->fontSize, 48);
  EXPECT_EQ(label->color, (engine::Color{0, 1, 1, 1}));
  // The flag is static and would otherwise outlast this test's world.
  AppInit::ShowFrameLog = false;
}

// Throws in every Update, counting them.
class Throwing final : public engine::Component {
 public:
  int updates = 0;

 protected:
  void Update() override {
    // Counted before the throw, so the count shows how often the engine called Update even though
    // no call finishes.
    ++updates;
    throw std::runtime_error("secret detail");
  }
};

engine::Routine ThrowOnTheNextFrame() {
  // Waiting a frame moves the throw out of StartRoutine and into the frame loop, where the engine
  // has to handle it.
  co_await engine::NextFrame();
  throw std::runtime_error("in a routine");
}

TEST_F(StartUpTest, AnExceptionInAFrameIsLoggedAndShowsOneGenericPopupWhileTheLoopGoesOn) {
  StartToLogin();
  // The login screen would stop at the unreachable directory with a popup of its own.
  ASSERT_TRUE(world_.LoadScene("scene_empty"));
  engine::log::Capture log;
  // A routine's own failure is only logged.
  auto host = world_.Spawn("RoutineHost");
  host->StartRoutine(ThrowOnTheNextFrame());
  world_.Advance(0.1);
  EXPECT_TRUE(log.Contains("routine of RoutineHost threw: in a routine")) << log.All();
  // Checked before the thrower exists, so a popup here could only come from the routine.
  EXPECT_TRUE(PopupManager::Instance().SystemStack.empty());

  auto* thrower = engine::Object::Create("Thrower")->AddComponent<Throwing>();
  const auto frames = world_.Time().frameCount;
  world_.Advance(0.5);
  EXPECT_EQ(world_.Time().frameCount - frames, 30);
  // The component is neither disabled nor skipped after a throw: 30 frames give 30 calls.
  EXPECT_EQ(thrower->updates, 30);
  EXPECT_TRUE(log.Contains("uncaught exception in Update of Thrower")) << log.All();

  const std::string screen = engine::ui::DumpVisibleTree();
  EXPECT_NE(screen.find("알 수 없는 오류가 발생했습니다."), std::string::npos) << screen;
  // The player sees only the generic sentence; the exception's own text must not appear on screen.
  EXPECT_EQ(screen.find("secret detail"), std::string::npos) << screen;
  ASSERT_EQ(PopupManager::Instance().SystemStack.size(), 1u) << "one popup, not one a frame";

  // Once it is closed, the next failure shows it again.
  auto* popup = PopupManager::Instance().SystemStack.back().get();
  auto closed = PopupManager::Instance().SystemStack.back();  // a new popup may take its address
  ASSERT_TRUE(engine::ui::EventSystem::Click(popup->GetObject().Find("Window/OkBtn")));
  world_.Step();
  world_.Step();
  // The thrower goes on throwing during both steps. The old popup's handle is empty by now, so the
  // one on the stack is a new popup and not the old one left open.
  EXPECT_FALSE(closed);
  EXPECT_EQ(PopupManager::Instance().SystemStack.size(), 1u);
}

TEST_F(StartUpTest, TheRebootResetsTheManagersInOrderInTheEmptySceneAndStartsAgainAtAppStart) {
  StartToLogin();
  // Handles turn empty when their object is destroyed, so they can tell after the reboot whether
  // the old objects are gone, even though new ones of the same type exist by then.
  engine::Handle<NetworkManager> network = NetworkManager::Instance()->GetHandle<NetworkManager>();
  int delayedCalls = 0;
  // Still pending when the reboot begins. The run back to Login at the end of the test lasts
  // longer than its 0.5 s, so it would be counted if its host had kept it.
  CoroutineEx::StartWaitThenCallback(0.5f, [&] { ++delayedCalls; });
  CommonPopup::ShowCommonPopup("t", "m");
  ASSERT_EQ(PopupManager::Instance().PopupList.size(), 1u);
  TutorialAgent::Instance()->StartLobbyTutorial();
  const engine::Handle<TutorialAgent> agent = TutorialAgent::Instance()->GetHandle<TutorialAgent>();
  const engine::Handle<TutorialLobbyUI> overlay = agent->tutorialLobbyUI;
  ASSERT_TRUE(overlay);
  // Starts after the preparations, so the scene loads of the first start-up are not part of the
  // order compared below.
  engine::log::Capture log;

  TavorilApp::Instance().RebootApp("connection lost");
  auto* scenes = SceneChangeManager::Instance();
  ASSERT_TRUE(world_.RunUntil([&] { return IsActive("AppStart"); }, 5));
  EXPECT_FALSE(scenes->IsLoading());
  world_.Step();  // "AppStart" starts
  EXPECT_EQ(scenes->NowScene(), SceneState::Start);
  std::vector<std::string> order;
  for (const auto& line : log.Lines())
    if (line.text.starts_with("scene loaded: ") || line.text.starts_with("ResetManager: ")) order.push_back(line.text);
  // The resets all fall between the two scene loads: the old scene is gone before its managers
  // are, and AppStart loads only when the last reset is done.
  EXPECT_EQ(order, (std::vector<std::string>{
                       "scene loaded: scene_empty",
                       "ResetManager: close the sessions, PacketHandler::RemoveAllAction, reset NetworkManager and SessionManager",
                       "ResetManager: UIManager::Clear", "ResetManager: reset UserInfoManager",
                       "ResetManager: ObjectPoolManager::ClearManager", "ResetManager: PopupManager::Clear",
                       "ResetManager: AssetBundleManagerCore::Clear", "ResetManager: ResourceManager::ClearCache",
                       "ResetManager: reset TutorialAgent", "ResetManager: PatchManager::ClearForRestart", "scene loaded: AppStart"}));

  // "AppStart" made the network managers again; the root and the intro's road are as before.
  EXPECT_FALSE(network);
  EXPECT_FALSE(agent) << "the tutorial agent outlived the reboot";
  EXPECT_FALSE(overlay) << "its lobby overlay stayed on the screen manager's canvas";
  // The old manager's handle is empty, so this instance must be a new one.
  EXPECT_TRUE(NetworkManager::IsInstancing());
  EXPECT_GT(PacketHandler::Instance().ActionCount(), 0u);
  EXPECT_TRUE(PopupManager::Instance().PopupList.empty());
  ASSERT_TRUE(world_.RunUntil([&] { return IsActive("Login"); }, 5));
  EXPECT_EQ(delayedCalls, 0) << "a delayed callback of the global host outlived the reboot";
}

TEST_F(StartUpTest, TheRebootLeavesFiveHiddenTickersAndTheNextOneHidesInTime) {
  StartToLogin();
  // A ticker is still showing when the reboot begins, so the reboot has a visible one to deal
  // with.
  PopupManager::Instance().ShowTicker("연결이 끊어졌습니다.");
  TavorilApp::Instance().RebootApp("connection lost");
  // Login is still the active scene right after RebootApp, so waiting for Login alone would return
  // at once. AppStart has to be seen first.
  ASSERT_TRUE(world_.RunUntil([&] { return IsActive("AppStart"); }, 5));
  ASSERT_TRUE(world_.RunUntil([&] { return IsActive("Login"); }, 5));
  engine::Object* anchor = UIManager::Instance()->Ticker_TF.get();
  ASSERT_TRUE(anchor);
  size_t tickers = 0, shown = 0;
  for (engine::Object* child : anchor->Children())
    if (!child->IsDestroying() && child->GetComponent<Ticker>()) {
      ++tickers;
      if (child->ActiveSelf()) ++shown;
    }
  // Five and not ten: the tickers from before the reboot do not remain beside the new set.
  EXPECT_EQ(tickers, 5u);
  EXPECT_EQ(shown, 0u);

  PopupManager::Instance().ShowTicker("다시");
  EXPECT_TRUE(PopupManager::Instance().TickerList[0]->GetObject().ActiveSelf());
  // A little past the show time, so the ticker must have hidden by itself.
  world_.Advance(Ticker::kShowSeconds + 0.1);
  EXPECT_FALSE(PopupManager::Instance().TickerList[0]->GetObject().ActiveSelf());
}

// ---- static tables

// The row count of every table the client loads, as its sample text gives it.
std::map<std::string_view, size_t> SampleRowCounts() {
  std::map<std::string_view, size_t> counts;
  sample::LoadCatalogue();
  // The callback receives a tag whose nested type is the table class; only that type is used, not
  // the tag's value.
  TBL::ForEachTable([&](auto table) {
    using T = typename decltype(table)::type;
    if (T::LoadedByClient) counts[T::Name] = T::RowsRef().size();
  });
  // Emptied again, so rows found later can only come from the load under test.
  sample::ClearAllTables();
  return counts;
}

TEST_F(StartUpTest, TableLoadTwiceFromThePacksGivesTheRowsOfOneLoad) {
  // Taken first, because it fills and then clears the same static tables that TableLoad writes to.
  const auto expected = SampleRowCounts();
  ASSERT_TRUE(world_.LoadScene("AppInit"));
  ASSERT_TRUE(sample::InstallPacks(world_));
  auto& app = TavorilApp::Instance();
  app.TableLoad();
  // A second load that appended its rows would double the counts compared below.
  app.TableLoad();

  TBL::ForEachTable([&](auto table) {
    using T = typename decltype(table)::type;
    SCOPED_TRACE(std::string(T::Name));
    // Tables outside the client's set have no entry in the expected counts, so they are checked
    // for emptiness and left before the lookup, which would throw.
    if (!T::LoadedByClient) {
      EXPECT_TRUE(T::RowsRef().empty());
      return;
    }
    EXPECT_EQ(T::RowsRef().size(), expected.at(T::Name));
    EXPECT_FALSE(ResourceManager::Instance().IsCached(T::Name)) << "table texts are not kept";
  });
  // Equal counts would also hold if both were 0; this shows that the samples do contain rows.
  EXPECT_GT(expected.at("MAZEREWARDDATA"), 0u);
  EXPECT_EQ(app.GetGameConstantDataIntValue("MaxLevel"), 15);
  EXPECT_EQ(PrefabConstData::Find("RewardUI"), "RewardUI");
}

// The sample tables and template names as built-in resources, with one text replaced (or left
// out when `text` is null).
void WriteBuiltinTables(const std::filesystem::path& folder, std::string_view table, const char* text) {
  // The folder must not hold these files yet, since copy_file without options fails on an existing
  // target. The test removes it before each case.
  std::filesystem::create_directories(folder);
  for (const auto& entry : std::filesystem::directory_iterator(sample::TablesFolder()))
    std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
  std::filesystem::copy_file(sample::SourceDir() / "sample/content/Table/PREFAB_CONST_DATA.json",
                             folder / "PREFAB_CONST_DATA.json");
  const auto file = folder / (std::string(table) + ".json");
  // Done after both copies, because the table to replace can be PREFAB_CONST_DATA itself. With no
  // text to write, the removal alone makes the file missing.
  std::filesystem::remove(file);
  if (text) {
    ASSERT_TRUE(engine::io::WriteFileAtomic(file, text));
  }
}

struct FailingTable {
  const char* table;
  const char* text;  // null: missing
  const char* loadedBefore;
  const char* notLoadedAfter;
};

TEST_F(StartUpTest, ATableThatDoesNotLoadStopsTheLoadByNameAndOffersAReboot) {
  StartToLogin();
  // The login screen would stop at the unreachable directory with a popup of its own.
  ASSERT_TRUE(world_.LoadScene("scene_empty"));
  const auto folder = world_.DataFolder() / "builtin";
  // The cases cover a list whose second entry is not an object, a missing file, text that breaks
  // off, and a bad file of template names. The last has no table after it to check.
  for (const FailingTable& c : {
           FailingTable{"QUESTDATA", R"([{"QuestID": 1}, 7])", "SOUNDDATA", "QUESTSLOTDATA"},
           FailingTable{"QUESTDATA", nullptr, "SOUNDDATA", "QUESTSLOTDATA"},
           FailingTable{"CLASSDATA", "{", "MAZEREWARDDATA", "TROPHYCOLLECTREWARD"},
           FailingTable{"PREFAB_CONST_DATA", "[1]", "LOADINGTIPDATA", nullptr},
       }) {
    SCOPED_TRACE(std::string(c.table) + (c.text ? "" : " missing"));
    // The pass before left its loaded rows behind, and those would hide a table that was not
    // loaded this time.
    sample::ClearAllTables();
    PrefabConstData::dic.clear();
    std::filesystem::remove_all(folder);
    WriteBuiltinTables(folder, c.table, c.text);
    // Set only now, after the start-up has used the intact sample folder.
    AddressConfig::builtinFolder = folder;
    engine::log::Capture log;

    EXPECT_FALSE(Login::TableLoadOrOfferReboot());
    EXPECT_TRUE(log.Contains(std::string("TableLoad stopped at ") + c.table)) << log.All();
    std::map<std::string_view, size_t> rows;
    TBL::ForEachTable([&](auto table) {
      using T = typename decltype(table)::type;
      rows[T::Name] = T::RowsRef().size();
    });
    EXPECT_GT(rows[c.loadedBefore], 0u);
    EXPECT_GT(rows["CARDDATA"], 0u);
    if (rows.count(c.table)) {
      // In the first case the row with QuestID 1 is readable, yet no row may stay once the entry
      // after it fails.
      EXPECT_EQ(rows[c.table], 0u);
    }
    if (c.notLoadedAfter) {
      EXPECT_EQ(rows[c.notLoadedAfter], 0u);
    }
    // Empty in all four cases: three stop before the template names are read, the last on the
    // names themselves.
    EXPECT_TRUE(PrefabConstData::dic.empty());

    ASSERT_EQ(PopupManager::Instance().SystemStack.size(), 1u);
    // The stack holds a more general type, so the cast both checks the kind of popup and gives
    // access to its text.
    auto* popup = dynamic_cast<SystemPopup*>(PopupManager::Instance().SystemStack.back().get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->SystemText->GetText(), std::string("게임 데이터를 불러오지 못했습니다. (") + c.table + ")");
    ASSERT_TRUE(engine::ui::EventSystem::Click(popup->GetObject().Find("Window/OkBtn")));
    // Also waits for the scene change to finish, so the next case does not begin in the middle of
    // this reboot.
    EXPECT_TRUE(world_.RunUntil([&] { return IsActive("AppStart") && !SceneChangeManager::Instance()->IsLoading(); }, 5));
    EXPECT_TRUE(log.Contains("RebootApp static tables did not load")) << log.All();
  }
}

}  // namespace
}  // namespace tavoril
