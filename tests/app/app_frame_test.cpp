/*
 * Tests the application's base layer: delayed callbacks, shared waits, time and size conversions,
 * device preferences, singletons, JSON reading, type titles and wire vector conversion. Tests that
 * need frames or files make a TestWorld and move its clock themselves. Much of the tested state is
 * static, such as the clock hook, the global coroutine host, the yield count, the singletons and
 * the JSON build mode. Tests therefore set what they depend on first, and clear hooks and
 * instances that would reach into the next test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "app/coroutine_ex.h"
#include "app/csingleton_mono.h"
#include "app/device_config_manager.h"
#include "app/json_wrapper.h"
#include "app/singleton.h"
#include "app/system_def.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/scene/templates.h"
#include "net/net_utils.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

using engine::TestWorld;

TEST(CoroutineEx, WaitThenCallbackFiresAtItsTimeAndDiesWithItsHost) {
  TestWorld world;
  auto host = world.Spawn("host");
  int calls = 0;
  CoroutineEx::StartWaitThenCallback(host.get(), 0.1f, [&] { ++calls; });

  // Five whole frames and a short sixth reach 0.09 s, just under the wait; the next 0.02 s carries
  // the clock past 0.1.
  world.Advance(0.09f, 1.0f / 60);
  EXPECT_EQ(calls, 0);
  world.Advance(0.02f, 1.0f / 60);
  EXPECT_EQ(calls, 1);

  CoroutineEx::StartWaitThenCallback(host.get(), 0.1f, [&] { ++calls; });
  // Destroyed before any time passes, so the second wait is still pending when its host goes.
  world.Destroy(host);
  world.Advance(1.0f, 1.0f / 60);
  EXPECT_EQ(calls, 1);  // the second one went with its host
}

TEST(CoroutineEx, GlobalHostRunsNextUpdateCallbacksAndNothingStartsWithoutIt) {
  TestWorld world;
  // The global host is static, so whatever an earlier test left there is cleared first. Without a
  // host the start gives a handle that is not running, and the callback never counts.
  SystemDef::monoCoroutineExcute.reset();
  int calls = 0;
  EXPECT_FALSE(CoroutineEx::StartWaitThenCallback(0.1f, [&] { ++calls; }).IsRunning());

  auto root = world.Spawn("root");
  SystemDef::monoCoroutineExcute = root;
  auto handle = CoroutineEx::StartNextUpdateCallback([&] { ++calls; });
  EXPECT_TRUE(handle.IsRunning());
  // The callback does not run inside the call that starts it; it takes the next frame.
  EXPECT_EQ(calls, 0);
  world.Step();
  EXPECT_EQ(calls, 1);
  // This overload makes a routine for the caller to start and passes the trailing values to the
  // callback: 1 from before plus 3 * 4 gives 13.
  auto withValues = CoroutineEx::WaitThenCallback(0.0f, [&](int a, int b) { calls += a * b; }, 3, 4);
  root->StartRoutine(std::move(withValues));
  world.Step();
  EXPECT_EQ(calls, 13);
  // The host's world ends with this test, so the static handle is cleared.
  SystemDef::monoCoroutineExcute.reset();
}

TEST(YieldInstructionCache, SharesWaitsAndCountsEveryHundredAndFirstRead) {
  TestWorld world;
  // Waits on game time are shared by length: the same length gives the same object, another length
  // a different one.
  EXPECT_EQ(&YieldInstructionCache::WaitForSeconds(0.5f), &YieldInstructionCache::WaitForSeconds(0.5f));
  EXPECT_NE(&YieldInstructionCache::WaitForSeconds(0.5f), &YieldInstructionCache::WaitForSeconds(0.25f));

  auto& first = YieldInstructionCache::WaitForSecondsRealtime(0.75f);
  // KeepWaiting is what starts a realtime wait. From here until its time is up the object is
  // taken, so the next request for the same length gets another one.
  first.KeepWaiting();  // in use
  auto& second = YieldInstructionCache::WaitForSecondsRealtime(0.75f);
  EXPECT_NE(&first, &second);
  second.KeepWaiting();
  // One second outlasts both 0.75 s waits, and the first object is then handed out again.
  world.Advance(1.0);
  EXPECT_EQ(&YieldInstructionCache::WaitForSecondsRealtime(0.75f), &first);

  // The count is static, so it is set to a known start. A hundred reads give false, the 101st
  // gives true and starts the count over, and the 102nd is false again.
  YieldInstructionCache::YieldCount = 0;
  for (int i = 1; i <= 100; ++i) ASSERT_FALSE(YieldInstructionCache::IsYieldCountOver()) << i;
  EXPECT_TRUE(YieldInstructionCache::IsYieldCountOver());
  EXPECT_FALSE(YieldInstructionCache::IsYieldCountOver());
}

TEST(YieldInstructionCache, SharedWaitsServeRoutines) {
  TestWorld world;
  auto host = world.Spawn("host");
  int done = 0;
  // The counter comes in as a parameter because parameters are copied into the coroutine's frame,
  // while captures would be read through the lambda object after each suspension.
  auto body = [](int* d) -> engine::Routine {
    co_await Await(YieldInstructionCache::WaitForSeconds(0.5f));
    co_await YieldInstructionCache::WaitForSecondsRealtime(0.5f);
    ++*d;
  };
  host->StartRoutine(body(&done));
  // The two half-second waits run one after the other, so the body ends at about 1.0 s: not yet at
  // 0.9, done by 1.1.
  world.Advance(0.9);
  EXPECT_EQ(done, 0);
  world.Advance(0.2);
  EXPECT_EQ(done, 1);
}

TEST(YieldInstructionCache, RealtimeWaitsThatRoutinesFinishedAreHandedOutAgain) {
  TestWorld world;
  auto host = world.Spawn("host");
  std::vector<const void*> used;
  auto body = [](std::vector<const void*>* u) -> engine::Routine {
    auto& wait = YieldInstructionCache::WaitForSecondsRealtime(0.3f);
    // The address identifies the wait object that each routine was given; it is compared below and
    // never read through.
    u->push_back(&wait);
    co_await wait;
  };
  host->StartRoutine(body(&used));
  host->StartRoutine(body(&used));
  // Both 0.3 s waits are over by 0.5 s, so both objects are free again.
  world.Advance(0.5);
  ASSERT_EQ(used.size(), 2u);
  EXPECT_NE(used[0], used[1]);  // the second asked while the first was waiting
  EXPECT_EQ(&YieldInstructionCache::WaitForSecondsRealtime(0.3f), used[0]);
  EXPECT_EQ(&YieldInstructionCache::WaitForSecondsRealtime(0.3f), used[0]);  // asking starts nothing
}

TEST(SystemDef, MegabytesAndUtc9Times) {
  struct MbCase {
    int64_t bytes;
    int digits;
    const char* text;
  };
  // A megabyte is 1048576 bytes, and trailing zeros are dropped: 2096104 bytes are about 1.999,
  // which rounds to 2.00 and prints "2mb". With 0 digits the fraction is cut off instead of
  // rounded, so 1.5 gives "1mb" and -1.5 gives "-1mb". 1179648 bytes are exactly 1.125 and go up
  // to 1.13, while one byte less stays at 1.12.
  for (auto [bytes, digits, text] : std::initializer_list<MbCase>{{1572864, 1, "1.5mb"},
                                                                  {1572864, 0, "1mb"},
                                                                  {0, 2, "0mb"},
                                                                  {1048576, 2, "1mb"},
                                                                  {1363149, 2, "1.3mb"},
                                                                  {1373634, 2, "1.31mb"},
                                                                  // exact halves round away from zero
                                                                  {1179648, 2, "1.13mb"},
                                                                  {2752512, 2, "2.63mb"},
                                                                  {1310720, 1, "1.3mb"},
                                                                  {-1179648, 2, "-1.13mb"},
                                                                  {1179647, 2, "1.12mb"},
                                                                  {2096104, 2, "2mb"},
                                                                  {-1572864, 0, "-1mb"}}) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(SystemDef::ToMbStr(bytes, digits), text);
  }

  // Times are shown at UTC+9, so second 0 reads nine in the morning, and the way back takes the
  // nine hours off again.
  auto epoch = SystemDef::ConvertFromUnixTimestamp(0);
  EXPECT_EQ(epoch.ToString(), "1970-01-01 09:00:00");
  EXPECT_EQ(SystemDef::ConvertToUnixTimestamp(epoch), 0);
  // Part seconds round down, not toward zero: 0.9 s after the epoch is still 0, and half a second
  // before it is -1.
  EXPECT_EQ(SystemDef::ConvertToUnixTimestamp(DateTime::From(1970, 1, 1, 9, 0, 0, 900000)), 0);
  EXPECT_EQ(SystemDef::ConvertToUnixTimestamp(DateTime::From(1970, 1, 1, 8, 59, 59, 500000)), -1);
  auto t = SystemDef::ConvertFromUnixTimestamp(1767225600);  // 2026-01-01 00:00 UTC
  EXPECT_EQ(t.ToString(), "2026-01-01 09:00:00");
  EXPECT_EQ(SystemDef::ConvertToUnixTimestamp(t), 1767225600);

  SystemDef::localNow = [] { return DateTime::From(2026, 12, 27, 23, 59, 30); };
  // Adds the seconds to the local clock: 23:59:30 plus 45 s crosses midnight into the next day.
  EXPECT_EQ(SystemDef::ConvertFromUnixNowTime(45).ToString(), "2026-12-28 00:00:15");
  SystemDef::localNow = nullptr;
}

TEST(SystemDef, FindTakesAPathAndAComponentType) {
  TestWorld world;
  auto* root = engine::Object::Create("root");
  auto* leaf = engine::Object::Create("leaf", engine::Object::Create("mid", root));
  auto* b = leaf->AddComponent<engine::Behaviour>();
  // The path starts below the given object, so the root's own name is not part of it.
  EXPECT_EQ(SystemDef::Find<engine::Behaviour>(root, "mid/leaf"), b);
  // An object without the component and a path that leads nowhere both give null.
  EXPECT_EQ(SystemDef::Find<engine::Behaviour>(root, "mid"), nullptr);
  EXPECT_EQ(SystemDef::Find<engine::Behaviour>(root, "mid/none"), nullptr);
}

// Each test gets device preferences in its own world's data folder.
class DeviceConfigTest : public ::testing::Test {
 protected:
  // Drops an instance that an earlier test may have left, so that the first Instance() call opens
  // the files of this test's world.
  void SetUp() override { DeviceConfigManager::Reset(); }
  // Runs before the world member is destroyed, so the store closes while its data folder still
  // exists.
  void TearDown() override { DeviceConfigManager::Reset(); }
  TestWorld world;
};

TEST_F(DeviceConfigTest, KnownKeysReadWithTheirDefaultsRangesAndSwitchRule) {
  auto& config = DeviceConfigManager::Instance();
  EXPECT_EQ(config.ReadInt(DeviceConfigKey::EFFECTSOUNDVOL), 50);
  EXPECT_EQ(config.ReadInt(DeviceConfigKey::FPS), 60);
  EXPECT_EQ(config.ReadInt(DeviceConfigKey::ServerSelect), 1);
  EXPECT_TRUE(config.ReadSwitch(DeviceConfigKey::SCREENSHAKE));
  EXPECT_TRUE(config.ReadSwitch(DeviceConfigKey::Shadow));
  EXPECT_FALSE(config.ReadSwitch(DeviceConfigKey::SHOWFPS));

  // Out-of-range volumes come back at the nearest end, 150 as 100 and -5 as 0. A switch holding 2
  // reads as off and one holding 1 as on.
  config.SetInt(DeviceConfigKey::EFFECTSOUNDVOL, 150);
  config.SetInt(DeviceConfigKey::BGMSOUNDVOL, -5);
  config.SetInt(DeviceConfigKey::GAMEPUSH, 2);
  config.SetInt(DeviceConfigKey::EVENTPUSH, 1);
  EXPECT_EQ(config.ReadInt(DeviceConfigKey::EFFECTSOUNDVOL), 100);
  EXPECT_EQ(config.ReadInt(DeviceConfigKey::BGMSOUNDVOL), 0);
  EXPECT_FALSE(config.ReadSwitch(DeviceConfigKey::GAMEPUSH));
  EXPECT_TRUE(config.ReadSwitch(DeviceConfigKey::EVENTPUSH));

  // False until SaveFirstRunApp has been called and true from then on, so true means that the
  // first run has been recorded.
  EXPECT_FALSE(config.IsFirstRunApp());
  config.SaveFirstRunApp();
  // The reset makes the next Instance() read from disk, which shows that the mark and the volume
  // were both stored.
  DeviceConfigManager::Reset();
  EXPECT_TRUE(DeviceConfigManager::Instance().IsFirstRunApp());
  EXPECT_EQ(DeviceConfigManager::Instance().ReadInt(DeviceConfigKey::EFFECTSOUNDVOL), 100);
}

TEST_F(DeviceConfigTest, TokensStayOutOfThePreferencesFileAndTheLog) {
  // Starts before the first write, so that messages from setting, saving and deleting the tokens
  // are all covered.
  engine::log::Capture log;
  auto& config = DeviceConfigManager::Instance();
  config.SetString(DeviceConfigKey::GuestToken, "guest-secret-123");
  config.SetString(DeviceConfigKey::SubToken, "sub-secret-456");
  config.SetString(DeviceConfigKey::USER_ID, "player");
  config.Save();
  EXPECT_TRUE(config.HasKey(DeviceConfigKey::GuestToken));
  EXPECT_EQ(config.GetString(DeviceConfigKey::GuestToken, ""), "guest-secret-123");

  auto prefs = engine::io::ReadFile(world.DataFolder() / "preferences.json").value_or("");
  EXPECT_NE(prefs.find("player"), std::string::npos);
  // Both token values contain "secret", so one search covers the two; finding "player" above shows
  // that the file was really written.
  EXPECT_EQ(prefs.find("secret"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat((world.DataFolder() / "credentials.json").c_str(), &st), 0);
  // Read and write for the owner, nothing for group and others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  config.DeleteKey(DeviceConfigKey::GuestToken);
  config.DeleteKey(DeviceConfigKey::SubToken);
  config.Save();
  EXPECT_FALSE(config.HasKey(DeviceConfigKey::GuestToken));
  EXPECT_FALSE(log.Contains("secret"));
}

TEST_F(DeviceConfigTest, TokensFoundInAnOlderPreferencesFileMoveToTheCredentialStore) {
  // The file has to be in place before Instance() opens the store below, since the tokens are
  // moved as it opens.
  engine::io::WriteFileAtomic(world.DataFolder() / "preferences.json",
                              R"({"string":{"GuestToken":"old-guest","SubToken":"old-sub","USER_ID":"u"}})");
  engine::log::Capture log;
  auto& config = DeviceConfigManager::Instance();
  EXPECT_EQ(config.GetString(DeviceConfigKey::GuestToken, ""), "old-guest");
  EXPECT_EQ(config.GetString(DeviceConfigKey::SubToken, ""), "old-sub");
  EXPECT_EQ(config.GetString(DeviceConfigKey::USER_ID, ""), "u");
  auto prefs = engine::io::ReadFile(world.DataFolder() / "preferences.json").value_or("");
  // Both old tokens start with "old-", so this one search shows that neither is left in the file.
  EXPECT_EQ(prefs.find("old-"), std::string::npos);
  EXPECT_FALSE(log.Contains("old-"));
}

TEST_F(DeviceConfigTest, TokensStayInThePreferencesUntilTheCredentialStoreHasWrittenThem) {
  const auto prefsFile = world.DataFolder() / "preferences.json";
  const auto credentialsFile = world.DataFolder() / "credentials.json";
  engine::io::WriteFileAtomic(prefsFile, R"({"string":{"GuestToken":"old-guest","SubToken":"old-sub"}})");
  // A directory at the store's path makes the final rename of a file onto it fail.
  std::filesystem::create_directory(credentialsFile);  // no write can replace it
  // The move has failed, yet the token can still be read.
  EXPECT_EQ(DeviceConfigManager::Instance().GetString(DeviceConfigKey::GuestToken, ""), "old-guest");
  // Deleting while the move is held up must clear the preferences copy too, or the token would
  // come back at the next start.
  DeviceConfigManager::Instance().DeleteKey(DeviceConfigKey::SubToken);  // gone for good
  // Closes the store, so the file read next shows what a restart would find: the guest token kept
  // and the deleted one gone.
  DeviceConfigManager::Reset();
  auto prefs = engine::io::ReadFile(prefsFile).value_or("");
  EXPECT_NE(prefs.find("old-guest"), std::string::npos);
  EXPECT_EQ(prefs.find("old-sub"), std::string::npos);

  // With the path free, opening the store again completes the move: the token is then in the
  // credentials file and no longer in the preferences.
  std::filesystem::remove(credentialsFile);
  auto& config = DeviceConfigManager::Instance();
  EXPECT_EQ(config.GetString(DeviceConfigKey::GuestToken, ""), "old-guest");
  EXPECT_FALSE(config.HasKey(DeviceConfigKey::SubToken));
  EXPECT_EQ(engine::io::ReadFile(prefsFile).value_or("").find("old-"), std::string::npos);
  EXPECT_NE(engine::io::ReadFile(credentialsFile).value_or("").find("old-guest"), std::string::npos);
}

TEST_F(DeviceConfigTest, CorruptPreferencesGiveDefaultsAndAreKeptAside) {
  // The text breaks off inside an object. Nothing of it is used, so FPS reads its default 60 and
  // not the 30 that stands there.
  engine::io::WriteFileAtomic(world.DataFolder() / "preferences.json", "{\"int\": {\"FPS\": 30");
  auto& config = DeviceConfigManager::Instance();
  EXPECT_EQ(config.ReadInt(DeviceConfigKey::FPS), 60);
  EXPECT_TRUE(std::filesystem::exists(world.DataFolder() / "preferences.json.corrupt"));
  // After the broken file has been set aside, new values are stored and read back as usual.
  config.SetInt(DeviceConfigKey::FPS, 30);
  DeviceConfigManager::Reset();  // unsaved writes flush when the store closes
  EXPECT_EQ(DeviceConfigManager::Instance().ReadInt(DeviceConfigKey::FPS), 30);
}

class PlainThing : public Singleton<PlainThing> {
 public:
  int value = 1;
};

// Asks for Instance() from inside its own Awake, which works only if the instance is registered
// before Awake runs; otherwise the call would find none and make another.
class TestManager : public CSingletonMono<TestManager> {
 public:
  int awakeCalls = 0;
  TestManager* seenInAwake = nullptr;

 protected:
  void Awake() override {
    ++awakeCalls;
    seenInAwake = Instance();
  }
};

// Goes with the template registered below, whose name ends in the same title, so that Instance()
// builds this manager from the template.
class PrefabManager : public CSingletonMono<PrefabManager> {
 public:
  static constexpr std::string_view kTitle = "NetworkTavoril.PrefabManager";
};
// The object gets a name of its own, by which the test can tell a manager built here from one made
// under its title.
engine::Object* BuildPrefabManager(engine::Object* parent) {
  auto* o = engine::Object::Create("FromTemplate", parent);
  o->AddComponent<PrefabManager>();
  return o;
}
REGISTER_TEMPLATE("Manager/NetworkTavoril.PrefabManager", BuildPrefabManager);

TEST(Singletons, PlainSingletonResetGivesAFreshObject) {
  PlainThing::Instance().value = 5;
  EXPECT_EQ(&PlainThing::Instance(), &PlainThing::Instance());
  // The value is checked rather than the address, since a new object may be placed where the old
  // one was.
  PlainThing::Reset();
  EXPECT_EQ(PlainThing::Instance().value, 1);
}

// Counts its constructions, which shows whether threads racing for the first call made more than
// one. The count is atomic because such constructors could run at the same time.
class SharedThing : public SingletonTS<SharedThing> {
 public:
  SharedThing() { ++made; }
  static inline std::atomic<int> made = 0;
  int value = 1;
};

TEST(Singletons, ThreadSafeSingletonIsMadeOnceAndAReplacedInstanceStaysUsable) {
  std::vector<std::thread> threads;
  // Sized before the threads start: each thread writes its own slot through a reference, which
  // growing the vector would invalidate.
  std::vector<SharedThing*> seen(8);
  std::atomic<bool> go = false;
  for (auto& slot : seen)
    threads.emplace_back([&] {
      while (!go) std::this_thread::yield();
      // The threads spin until the flag is set, so that their first calls come as close together
      // as possible.
      slot = &SharedThing::instance();
    });
  go = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(SharedThing::made, 1);
  for (auto* s : seen) EXPECT_EQ(s, &SharedThing::instance());

  // A thread may still be working with the instance that Reset replaces.
  auto& before = SharedThing::instance();
  before.value = 5;
  // Reset swaps in a new instance but keeps the old one alive: its value is still 5, and the new
  // one cannot share its address.
  SharedThing::Reset();
  EXPECT_EQ(before.value, 5);
  EXPECT_NE(&SharedThing::instance(), &before);
  EXPECT_EQ(SharedThing::instance().value, 1);
}

TEST(Singletons, ManagerIsMadeOnceSurvivesSceneChangesAndIsRemadeAfterDestroy) {
  TestWorld world;
  world.RegisterScene("A", [](engine::Scene&) {});
  world.RegisterScene("B", [](engine::Scene&) {});
  world.LoadScene("A");
  EXPECT_EQ(TestManager::Title(), "TestManager");
  // Asking whether an instance exists does not create one.
  EXPECT_FALSE(TestManager::IsInstancing());
  auto* made = TestManager::Instance();
  EXPECT_EQ(made->awakeCalls, 1);
  EXPECT_EQ(made->seenInAwake, made);
  EXPECT_EQ(made->GetObject().Name(), "TestManager");
  world.LoadScene("B");
  // The same pointer after a scene load shows that a manager made on demand does not belong to the
  // scene that was loaded at the time.
  EXPECT_EQ(TestManager::Instance(), made);

  world.Destroy(&made->GetObject());
  auto* fresh = TestManager::Instance();
  EXPECT_NE(fresh, nullptr);
  // A count of 1 belongs to a new object, since Awake runs once in each life of the manager.
  EXPECT_EQ(fresh->awakeCalls, 1);
  TestManager::Reset();
  EXPECT_FALSE(TestManager::IsInstancing());
}

TEST(Singletons, ManagerFoundInASceneLivesWithItAndTemplatesAreUsedWhenRegistered) {
  TestWorld world;
  // The scene brings a manager of its own under the name "M"; Instance() has to take that one
  // rather than make a second.
  world.RegisterScene("WithManager", [](engine::Scene&) { engine::Object::Create("M")->AddComponent<TestManager>(); });
  world.RegisterScene("Empty", [](engine::Scene&) {});
  world.LoadScene("WithManager");
  auto* inScene = TestManager::Instance();
  EXPECT_EQ(inScene->GetObject().Name(), "M");
  // Loading the next scene ends the manager with its scene, so the call after it makes a new one,
  // named by its title.
  world.LoadScene("Empty");
  auto* made = TestManager::Instance();
  EXPECT_EQ(made->GetObject().Name(), "TestManager");

  auto* fromTemplate = PrefabManager::Instance();
  EXPECT_EQ(fromTemplate->GetObject().Name(), "FromTemplate");
  // An instance built from a template is kept in the persistent scene, so later scene loads leave
  // it alone.
  EXPECT_EQ(fromTemplate->GetObject().GetScene(), world.PersistentScene());
}

struct Inner {
  int Level = 0;
  static constexpr auto JsonFields() { return std::make_tuple(JsonField("Level", &Inner::Level)); }
};
// ID and id differ in case alone, to tell an exact match from one that ignores case. The defaults
// are unusual values, so a member that was not read can be recognised.
struct Row {
  int ID = -1;
  int id = -2;
  std::string Name = "unset";
  float Rate = 0.5f;
  bool On = false;
  std::vector<int> List;
  std::optional<Inner> Child;
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("ID", &Row::ID), JsonField("id", &Row::id), JsonField("Name", &Row::Name),
                           JsonField("Rate", &Row::Rate), JsonField("On", &Row::On), JsonField("List", &Row::List),
                           JsonField("Child", &Row::Child));
  }
};

TEST(JsonWrapper, MembersMatchExactlyThenIgnoringCaseAndUnknownOrAbsentOnesChangeNothing) {
  // The mode is static and decides how bad members are treated, so each JSON test sets it before
  // reading.
  JsonWrapper::SetDevelopmentBuild(false);
  // "id" has an exact match and must not fall to ID. "NAME" and "child" match by ignoring case,
  // "Extra" matches nothing and is skipped, and the whole number 2 is accepted for a float.
  auto row = JsonWrapper::FromJson<Row>(
      R"({"id": 7, "NAME": "카드", "rate": 2, "Extra": {"x": 1}, "List": [1,2], "child": {"level": 3}})");
  EXPECT_EQ(row.id, 7);   // the exact member
  EXPECT_EQ(row.ID, -1);  // untouched
  EXPECT_EQ(row.Name, "카드");
  EXPECT_FLOAT_EQ(row.Rate, 2);
  EXPECT_FALSE(row.On);
  EXPECT_EQ(row.List, (std::vector<int>{1, 2}));
  ASSERT_TRUE(row.Child.has_value());
  EXPECT_EQ(row.Child->Level, 3);

  // A key with a letter outside ASCII matches no member and does no harm to the read.
  EXPECT_EQ(JsonWrapper::FromJson<Row>(R"({"Iд": 1})").Name, "unset");
  auto back = JsonWrapper::FromJson<Row>(JsonWrapper::ToJson(row));
  EXPECT_EQ(back.id, 7);
  EXPECT_EQ(back.Name, "카드");
  EXPECT_EQ(back.Child->Level, 3);
  // A null pointer is written as an empty text, not as the JSON word null.
  const Row* none = nullptr;
  EXPECT_EQ(JsonWrapper::ToJson(none), "");
}

TEST(JsonWrapper, ReleaseBuildFailsTheReadAndDevelopmentBuildSkipsTheMember) {
  // One case for each kind of misfit: a text, a fraction and too large a number for an int, an
  // object for a list, and null for a plain number.
  for (const char* text : {R"({"ID": "abc"})", R"({"ID": 1.5})", R"({"ID": 99999999999})", R"({"List": {}})",
                           R"({"ID": null})"}) {
    SCOPED_TRACE(text);
    JsonWrapper::SetDevelopmentBuild(false);
    EXPECT_THROW(JsonWrapper::FromJson<Row>(text), JsonError);
    JsonWrapper::SetDevelopmentBuild(true);
    // Position 1 is just after the opening brace, so {"ID": "abc"} becomes {"Name": "kept", "ID":
    // "abc"}. The good member must survive while the bad one keeps its default.
    auto row = JsonWrapper::FromJson<Row>(std::string(text).insert(1, R"("Name": "kept", )"));
    EXPECT_EQ(row.ID, -1);
    EXPECT_EQ(row.Name, "kept");
    // rfind from position 0 finds the text only at the very start, so this checks how the error
    // log begins.
    EXPECT_EQ(JsonWrapper::ErrorLog().rfind("Json.ErrorHandler\nOriginalObject:", 0), 0u);
  }
  // A text that is not JSON fails in both modes.
  EXPECT_THROW(JsonWrapper::FromJson<Row>("{"), JsonError);
  JsonWrapper::SetDevelopmentBuild(false);
  // Valid JSON that is not an object fails as a whole, because there are no members to match.
  EXPECT_THROW(JsonWrapper::FromJson<Row>("[1]"), JsonError);
}

struct Numbers {
  int32_t Int = -1;
  uint8_t Small = 7;
  int64_t Long = -1;
  uint64_t ULong = 1;
  float Real = 0.5f;
  std::string Name = "unset";
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("Int", &Numbers::Int), JsonField("Small", &Numbers::Small),
                           JsonField("Long", &Numbers::Long), JsonField("ULong", &Numbers::ULong),
                           JsonField("Real", &Numbers::Real), JsonField("Name", &Numbers::Name));
  }
};

TEST(JsonWrapper, NumbersOutsideTheMemberTypeAreMemberErrors) {
  // What a skipped member must leave behind: all defaults except the name. Comparing the two as
  // JSON checks all the fields at once.
  Numbers untouched;
  untouched.Name = "kept";
  // Most values lie just past an end of their type's range: -2147483649.0 is one below the
  // smallest int32, 256.0 one above the largest uint8, and 9223372036854775808.0 is 2^63, one
  // above the largest int64. Others are far outside, and 2.5 is in range but not whole.
  for (const char* member : {R"("Int": 1e10)", R"("Int": -2147483649.0)", R"("Int": 2147483648)",
                             R"("Int": 2.5)", R"("Small": -1.0)", R"("Small": -1)", R"("Small": 256.0)",
                             R"("Long": 9223372036854775808.0)", R"("Long": 1e19)", R"("Long": -1e300)",
                             R"("ULong": -1)", R"("ULong": 18446744073709551616.0)", R"("Real": 1e300)",
                             R"("Real": -3.5e38)"}) {
    SCOPED_TRACE(member);
    // The name comes after the bad member, so finding it in development mode shows that reading
    // went on past the error.
    std::string text = std::string("{") + member + R"(, "Name": "kept"})";
    JsonWrapper::SetDevelopmentBuild(false);
    EXPECT_THROW(JsonWrapper::FromJson<Numbers>(text), JsonError);
    JsonWrapper::SetDevelopmentBuild(true);
    auto read = JsonWrapper::FromJson<Numbers>(text);
    EXPECT_EQ(JsonWrapper::ToJson(read), JsonWrapper::ToJson(untouched));
    EXPECT_NE(JsonWrapper::ErrorLog().find("Member:"), std::string::npos);
  }
  JsonWrapper::SetDevelopmentBuild(false);
  // The ends of each range, written as integers or as whole reals, still read.
  auto edges = JsonWrapper::FromJson<Numbers>(
      R"({"Int": -2147483648.0, "Small": 255.0, "Long": -9223372036854775808.0, "ULong": 1.8446744073709550e19,
          "Real": 3.4028234663852886e38})");
  EXPECT_EQ(edges.Int, INT32_MIN);
  EXPECT_EQ(edges.Small, 255);
  EXPECT_EQ(edges.Long, INT64_MIN);
  // The largest double below 2^64, which is 2^64 - 2048; doubles of this size lie 2048 apart.
  EXPECT_EQ(edges.ULong, 18446744073709549568ull);
  EXPECT_EQ(edges.Real, std::numeric_limits<float>::max());
  // The largest int64 has no exact double, so it comes out right only when integers are not read
  // by way of a double. The same text has 1e3, a whole number in real form, for an int.
  EXPECT_EQ(JsonWrapper::FromJson<Numbers>(R"({"Int": 1e3, "Small": 0, "Long": 9223372036854775807})").Long,
            INT64_MAX);
}

// Dots replace the double colons, and the game's namespace is dropped from the front of a name but
// kept inside template arguments, as in std.optional<tavoril.Numbers>.
TEST(TypeTitle, FullNameWithDotsAndTheGameNamespaceLeftOut) {
  EXPECT_EQ(TypeTitle(typeid(engine::Object)), "engine.Object");
  EXPECT_EQ(TypeTitle(typeid(JsonError)), "JsonError");
  EXPECT_EQ(TypeTitle(typeid(Numbers)), "Numbers");  // in an anonymous namespace
  EXPECT_EQ(TypeTitle(typeid(std::optional<Numbers>)), "std.optional<tavoril.Numbers>");
}

// Has the X(), Y() and Z() accessors that the conversions call, so they can be tested without
// building a message.
struct FakeVec3 {
  float x, y, z;
  float X() const { return x; }
  float Y() const { return y; }
  float Z() const { return z; }
};

TEST(NetUtils, WireVectorsBecomePositionsAndLookRotations) {
  // A null vector gives a neutral result, the origin here and no rotation below, so that callers
  // can pass on an absent field.
  EXPECT_EQ(NetUtils::ToVector3<FakeVec3>(nullptr), engine::Vec3::Zero());
  FakeVec3 v{1, 2, 3};
  EXPECT_EQ(NetUtils::ToVector3(&v), (engine::Vec3{1, 2, 3}));
  EXPECT_EQ(NetUtils::ToQuaternion<FakeVec3>(nullptr), engine::Quat::Identity());
  FakeVec3 right{1, 0, 0};
  auto q = NetUtils::ToQuaternion(&right);
  // The vector is taken as a direction to look in: the rotation turns the forward axis onto (1, 0,
  // 0).
  EXPECT_TRUE(engine::Approximately(q * engine::Vec3::Forward(), engine::Vec3{1, 0, 0}));
  // The id 0x0305 has 3 in its high byte and 5 in its low byte; both are passed separately as
  // well, and the sub-command is the last argument.
  PacketInfo info(0x0305, 5, 3);
  EXPECT_EQ(info.m_shortID, 0x0305);
  EXPECT_EQ(info.m_byteSubCMD, 3);
}

}  // namespace
}  // namespace tavoril
