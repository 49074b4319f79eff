// Patching against a real loopback HTTP host: the storage folder holds the header and the pack
// files; the client downloads into its own data folder. Pack files are opaque bytes here.
#include "app/patch/patch_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "app/device_config_manager.h"
#include "app/system_def.h"
#include "app/tavoril_app.h"
#include "engine/assets/pack.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/scene/templates.h"
#include "engine/ui/graphic.h"
#include "testing/loopback_http_host.h"
#include "testing/test_world.h"
#include "ui/screen/download_ui.h"

namespace tavoril {
namespace {

// A hundred steps make one second of game time; the wait checks allow three steps, 0.03 s, of
// slack.
constexpr float kDt = 0.01f;

// A test publishes packs and a header into Storage(), calls FetchHeader for a manager that knows
// both headers, and then DownloadAll. Results are read from disk rather than from the manager:
// Installed() gives a pack's place and Recorded() the names in the stored local header.
class PatchTest : public ::testing::Test {
 public:
  void SetUp() override {
    DeviceConfigManager::Reset();
    TavorilApp::Reset();
    TavorilApp::runtimePlatform = "android";
    SystemDef::monoCoroutineExcute = engine::HandleOf<engine::Component>(host_.get());
    // Requests arrive below "/patch/android/", the base address plus the platform name set above;
    // Storage() and PackPath mirror that layout.
    TavorilApp::Instance().Set_Patch_Server_URL(http_.Address() + "/patch");
    std::filesystem::create_directories(Storage());
  }
  void TearDown() override {
    // The manager goes first, while the app, the configuration and the host it works with are
    // still there.
    manager_.reset();
    TavorilApp::Reset();
    DeviceConfigManager::Reset();
    SystemDef::monoCoroutineExcute = {};
    TavorilApp::runtimePlatform = savedPlatform_;
    // The hooks and the stall limit are static, so a test's settings would otherwise last into the
    // next one.
    PatchManager::packRegistry = {};
    PatchManager::stallSeconds = 30;
  }

  std::filesystem::path Storage() const { return storageRoot_ / "patch" / "android"; }
  static std::string PackPath(const std::string& lowerName) { return "/patch/android/" + lowerName; }
  std::filesystem::path Installed(const std::string& lowerName) const {
    return world_.DataFolder() / "assetbundle" / lowerName;
  }

  // A pack holding `text` as its one asset.
  static std::string PackOf(const std::string& text) {
    return engine::assets::WritePack({{"Assets/Table/t.bytes", engine::assets::AssetKind::Text, text}});
  }
  // Puts a pack of `text` into the storage (under its lower-cased name) and gives its entry.
  Patch Publish(const std::string& name, const std::string& text, uint64_t hashLow = 1) {
    auto file = Storage() / PatchNameLower(name);
    const std::string bytes = PackOf(text);
    EXPECT_TRUE(engine::io::WriteFileAtomic(file, bytes));
    // Size and CRC describe the finished pack file, not the bare text. The hash is a free choice:
    // a different hashLow makes the same name count as a new version.
    return Patch::Create(name, Hash128{7, hashLow}, engine::assets::PackCrc(bytes),
                         static_cast<int64_t>(bytes.size()));
  }
  void PublishHeader(const std::vector<Patch>& list) {
    PatchHeader header;
    header.svn_rev = "r12";
    const std::string manifestBytes = PackOf("manifest-pack");
    // The header names the manifest pack with its CRC, so both are written together. ASSERT works
    // here because the function returns void; Publish has a result and must use EXPECT.
    ASSERT_TRUE(engine::io::WriteFileAtomic(Storage() / "android", manifestBytes));
    header.patch_manifest = PatchManifest::Create("android", engine::assets::PackCrc(manifestBytes));
    header.patch_list = list;
    ASSERT_TRUE(engine::io::WriteFileAtomic(Storage() / "patch_header.json", header.ToText(true)));
  }
  // Holds the virtual clock still while a transfer is out, so game time counts only the waits.
  bool Pump(const std::function<bool()>& done, double maxSeconds = 30) {
    // The condition is checked before each step, so a callback that has already run costs no game
    // time. The default limit of 30 s comes to about 3000 steps.
    for (double t = 0; t < maxSeconds; t += kDt) {
      if (done()) return true;
      world_.Step(kDt);
      // This wait is in real time, up to five seconds per step. A transfer that is held longer
      // fails the test here.
      EXPECT_TRUE(engine::io::WaitForHttpTransfers(world_, std::chrono::seconds(5)));
    }
    // One more look, since the last step may have brought the result.
    return done();
  }
  PatchManager& Manager() {
    if (!manager_) manager_ = PatchManager::Create(host_.get());
    return *manager_;
  }
  // A fresh manager (a restart) with its headers: true when the header download succeeded.
  bool FetchHeader() {
    // Replaces any earlier manager, so nothing it held in memory carries over; what has been
    // installed must come from the stored header.
    manager_ = PatchManager::Create(host_.get());
    std::optional<bool> result;
    Manager().Donwload_NewPatchHeader_Async(TavorilApp::Instance().Patch_server_uri(), "tavoril",
                                            [&](bool ok, const WEB_REQUEST_ERROR&) { result = ok; });
    EXPECT_TRUE(Pump([&] { return result.has_value(); }));
    // A callback that never came counts as a failure too.
    return result.value_or(false);
  }
  std::optional<bool> DownloadAll() {
    std::optional<bool> result;
    Manager().Download_AssetBundle_Async(Manager().GetNeedDownloadInfo_All(), true,
                                         [&](bool ok) { result = ok; });
    Pump([&] { return result.has_value(); }, 60);
    // Empty means the callback did not run within 60 s of game time, which the tests keep apart
    // from an answer of false.
    return result;
  }
  static std::vector<std::string> Names(const std::vector<Patch>& list) {
    std::vector<std::string> out;
    for (auto& p : list) out.push_back(p.GetBundleName());
    return out;
  }
  // Goes through PatchHeader::Load, so it shows what a restart would find.
  std::vector<std::string> Recorded() { return Names(PatchHeader::Load().patch_list); }

  // Members are built in this order: host_ and storageRoot_ need world_, and http_ serves
  // storageRoot_. Destruction runs backwards, so the manager ends before the HTTP host and the
  // world.
  engine::TestWorld world_;
  engine::Handle<engine::Behaviour> host_ = world_.Spawn("AppInit");
  std::filesystem::path storageRoot_ = world_.DataFolder() / "storage";
  loopback::HttpHost http_{storageRoot_};
  std::unique_ptr<PatchManager> manager_;
  // Filled when the fixture is constructed, before SetUp sets the platform to "android".
  std::string savedPlatform_ = TavorilApp::runtimePlatform;
};

TEST_F(PatchTest, UpToDatePackIsSkippedAndMissingOrChangedOnesAreDownloaded) {
  Patch same = Publish("Assets/Table/Same_AB", "same bytes");
  Patch gone = Publish("assets/table/gone_ab", "file removed locally");
  Patch changed = Publish("assets/bundles/changed_ab", "new bytes", /*hashLow=*/2);
  Patch fresh = Publish("Assets/Bundles/Fresh Card_AB", "never installed");
  PublishHeader({same, gone, changed, fresh});

  // Installed before: the local header lists three; "same" and "changed" are on disk.
  PatchHeader local;
  Patch sameUpper = same;
  // The local entry is in capitals and the published one in mixed case; the pack still has to
  // count as installed.
  sameUpper.bundle_name = "ASSETS/TABLE/SAME_AB";
  Patch oldChanged = changed;
  // The stored hash {7, 1} differs from the published {7, 2}, and that makes this pack out of
  // date.
  oldChanged.hash = Hash128{7, 1}.ToString();
  local.patch_list = {sameUpper, gone, oldChanged};
  PatchHeader::Save(local);
  // These bytes are not a pack and do not match the published CRC, yet the entry is skipped below.
  // The choice rests on a matching header entry and an existing file, not on reading the file
  // again.
  ASSERT_TRUE(engine::io::WriteFileAtomic(Installed("assets/table/same_ab"), "same bytes"));
  ASSERT_TRUE(engine::io::WriteFileAtomic(Installed("assets/bundles/changed_ab"), "old bytes"));

  ASSERT_TRUE(FetchHeader());
  ASSERT_NE(Manager().PatchHader(), nullptr);
  EXPECT_EQ(Manager().PatchHader()->svn_rev, "r12");
  auto need = Manager().GetNeedDownloadInfo_All();
  // "gone" is listed although its local entry matches, because its file is missing. The order is
  // that of the published header.
  EXPECT_EQ(Names(need.GetPatchList()),
            (std::vector<std::string>{"assets/table/gone_ab", "assets/bundles/changed_ab",
                                      "assets/bundles/fresh card_ab"}));
  EXPECT_EQ(need.GetPatchListSizeOfBytes(), gone.file_size + changed.file_size + fresh.file_size);
  // One pack of the group, "gone", is still needed, so the group is not complete.
  EXPECT_TRUE(Manager().IsDownloadCompleted_ByPatchGroupName("Assets/Table/") == false);

  EXPECT_EQ(DownloadAll(), std::optional<bool>(true));
  EXPECT_EQ(http_.RequestCount(PackPath("assets/table/same_ab")), 0);
  EXPECT_EQ(http_.RequestCount(PackPath("assets/bundles/fresh card_ab")), 1);  // sent encoded, served decoded
  EXPECT_EQ(engine::io::ReadFile(Installed("assets/bundles/changed_ab")), PackOf("new bytes"));
  EXPECT_EQ(engine::io::ReadFile(Installed("assets/bundles/fresh card_ab")), PackOf("never installed"));
  EXPECT_EQ(Recorded(),
            (std::vector<std::string>{"assets/table/same_ab", "assets/table/gone_ab",
                                      "assets/bundles/changed_ab", "assets/bundles/fresh card_ab"}));
  EXPECT_FLOAT_EQ(Manager().ProgressInfo().totalProgress, 1.0f);
  EXPECT_EQ(Manager().ProgressInfo().downloadedFileCount, 3);
  EXPECT_FALSE(Manager().IsDownloading());
  // The finished packs must also be known to the running manager, without another header download.
  EXPECT_FALSE(Manager().GetNeedDownloadInfo_All().NeedDownload());
}

TEST_F(PatchTest, FailedAttemptsWaitTheScheduleOfGameTimeAndASuccessStartsItAgain) {
  Patch first = Publish("assets/table/first_ab", "first");
  Patch second = Publish("assets/table/second_ab", "second");
  PublishHeader({first, second});
  // Each added fault spoils one request. The first pack therefore needs 3 + 1 attempts and the
  // second 1 + 1, six in all.
  for (int i = 0; i < 3; ++i) http_.AddFault(PackPath("assets/table/first_ab"), {.status = 500});
  http_.AddFault(PackPath("assets/table/second_ab"), {.status = 503});
  ASSERT_TRUE(FetchHeader());

  std::vector<double> attempts;
  std::optional<bool> result;
  Manager().Download_AssetBundle_Async(Manager().GetNeedDownloadInfo_All(), true,
                                       [&](bool ok) { result = ok; });
  size_t seen = 0;
  Pump([&] {
    // The request list also holds the header and the manifest; the "_ab" filter keeps the packs.
    // The noted time is usable because the clock stands still while a transfer is out.
    for (auto requests = http_.Requests(); seen < requests.size(); ++seen)
      if (requests[seen].find("_ab") != std::string::npos) attempts.push_back(world_.Time().time);
    return result.has_value();
  });
  ASSERT_EQ(result, std::optional<bool>(true));
  ASSERT_EQ(attempts.size(), 6u);  // first: 4 attempts, second: 2
  // The gaps after the first pack's three failures are 0.1, 0.1 and 1.0 s. The second pack's
  // failure waits 0.1 s again, so the success in between has put the schedule back to its start.
  const double waits[] = {0.1, 0.1, 1.0, -1, 0.1};
  for (size_t i = 0; i < 5; ++i) {
    if (waits[i] < 0) continue;  // the next pack starts right after a success
    SCOPED_TRACE(i);
    double gap = attempts[i + 1] - attempts[i];
    EXPECT_GE(gap, waits[i] - 1e-6);
    // The lower bound allows for rounding; the upper one allows for waits that end on a step and
    // are noticed a step later.
    EXPECT_LE(gap, waits[i] + 3 * kDt);
  }
}

TEST_F(PatchTest, EachPackIsRecordedWhenItFinishesSoARestartFetchesOnlyWhatIsMissing) {
  Patch a = Publish("assets/table/a_ab", "aaaa");
  Patch b = Publish("assets/table/b_ab", "bbbb");
  Patch c = Publish("assets/table/c_ab", "cccc");
  PublishHeader({a, b, c});
  http_.AddFault(PackPath("assets/table/c_ab"), {.status = 404});
  ASSERT_TRUE(FetchHeader());
  engine::log::Capture log;
  EXPECT_EQ(DownloadAll(), std::optional<bool>(false));  // a 404 ends at once
  EXPECT_EQ(http_.RequestCount(PackPath("assets/table/c_ab")), 1);
  // The packs before the failed one are already stored, so the failure of the whole download does
  // not lose them.
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"assets/table/a_ab", "assets/table/b_ab"}));
  EXPECT_EQ(Manager().ProgressInfo().downloadedByte, a.file_size + b.file_size);  // finished packs kept
  EXPECT_FLOAT_EQ(Manager().ProgressInfo().totalProgress,
                  static_cast<float>(a.file_size + b.file_size) / static_cast<float>(a.file_size + b.file_size + c.file_size));

  // The process ends; the next one reads the stored header from the preferences file.
  manager_.reset();
  DeviceConfigManager::Reset();
  ASSERT_TRUE(FetchHeader());
  // The new manager knows the finished packs through the stored header and their files, so one
  // name is left.
  EXPECT_EQ(Names(Manager().GetNeedDownloadInfo_All().GetPatchList()),
            std::vector<std::string>{"assets/table/c_ab"});
  EXPECT_EQ(DownloadAll(), std::optional<bool>(true));
  // Still one request over both runs: the first pack was not fetched again.
  EXPECT_EQ(http_.RequestCount(PackPath("assets/table/a_ab")), 1);
  EXPECT_EQ(Recorded(),
            (std::vector<std::string>{"assets/table/a_ab", "assets/table/b_ab", "assets/table/c_ab"}));
}

struct FaultCase {
  const char* what;
  loopback::HttpFault fault;
};

TEST_F(PatchTest, APackThatArrivesWrongIsNeverRecordedAndCountsAsAFailedAttempt) {
  // Long enough for the cuts after 100 bytes to fall inside the pack.
  const std::string bytes(4096, 'p');
  for (auto& [what, fault] :
       std::initializer_list<FaultCase>{{"truncated with an honest length", {.truncateTo = 100}},
                                        {"connection cut mid-body", {.cutAfter = 100}},
                                        {"wrong bytes (CRC)", {.wrongBytes = true}},
                                        {"server error", {.status = 500}}}) {
    SCOPED_TRACE(what);
    // Without the stored entry and the file the pack is needed again, so each case starts from
    // nothing.
    PatchHeader::Delete();
    std::filesystem::remove_all(world_.DataFolder() / "assetbundle");
    Patch pack = Publish("assets/bundles/pack_ab", bytes);
    PublishHeader({pack});
    const std::string path = PackPath("assets/bundles/pack_ab");

    // Once wrong, then right: retried, recorded once right.
    http_.AddFault(path, fault);
    ASSERT_TRUE(FetchHeader());
    // The HTTP host keeps its counts over all cases, so the test compares differences.
    int before = http_.RequestCount(path);
    EXPECT_EQ(DownloadAll(), std::optional<bool>(true));
    // One spoiled answer and one good one.
    EXPECT_EQ(http_.RequestCount(path) - before, 2);
    EXPECT_EQ(engine::io::ReadFile(Installed("assets/bundles/pack_ab")), PackOf(bytes));

    // Always wrong: given up, false, nothing recorded, no file left.
    PatchHeader::Delete();
    std::filesystem::remove_all(world_.DataFolder() / "assetbundle");
    // One fault for each allowed attempt, so no good answer is reached and none of the faults is
    // left over for the next case.
    for (int i = 0; i < PatchManager::kMaxAttemptsPerPack; ++i) http_.AddFault(path, fault);
    ASSERT_TRUE(FetchHeader());
    before = http_.RequestCount(path);
    engine::log::Capture log;
    EXPECT_EQ(DownloadAll(), std::optional<bool>(false));
    EXPECT_EQ(http_.RequestCount(path) - before, PatchManager::kMaxAttemptsPerPack);
    EXPECT_TRUE(Recorded().empty());
    EXPECT_FALSE(std::filesystem::exists(Installed("assets/bundles/pack_ab")));
    // The temporary file beside the target has to go as well.
    EXPECT_FALSE(std::filesystem::exists(Installed("assets/bundles/pack_ab.part")));
  }
}

TEST_F(PatchTest, AStalledTransferIsAbandonedAndTriedAgain) {
  // The server holds its answer for 3 s, ten times this limit, so the client gives up long before
  // the rest could arrive. The second request meets no fault and succeeds.
  PatchManager::stallSeconds = 0.3;
  Patch pack = Publish("assets/table/slow_ab", std::string(2000, 's'));
  PublishHeader({pack});
  http_.AddFault(PackPath("assets/table/slow_ab"),
                 {.delay = std::chrono::milliseconds(3000), .stallAfter = 10});
  ASSERT_TRUE(FetchHeader());
  engine::log::Capture log;
  EXPECT_EQ(DownloadAll(), std::optional<bool>(true));
  EXPECT_EQ(http_.RequestCount(PackPath("assets/table/slow_ab")), 2);
}

TEST_F(PatchTest, AFailedUpdateLeavesTheInstalledPackAndManifestAsTheyWere) {
  Patch installed = Publish("assets/bundles/pack_ab", "version one");
  PublishHeader({installed});
  ASSERT_TRUE(FetchHeader());
  ASSERT_EQ(DownloadAll(), std::optional<bool>(true));
  const auto pack = engine::io::ReadFile(Installed("assets/bundles/pack_ab"));
  const auto manifest = engine::io::ReadFile(Installed("android"));
  ASSERT_TRUE(pack && manifest);
  engine::log::Capture log;

  // Spoils the manifest alone. The header download then fails as a whole, and the installed
  // manifest must keep its bytes.
  http_.AddFault("/patch/android/android", {.wrongBytes = true});
  EXPECT_FALSE(FetchHeader());
  EXPECT_EQ(engine::io::ReadFile(Installed("android")), manifest);

  // Same name with a new hash, so the manager wants the update and tries it until its attempts run
  // out.
  PublishHeader({Publish("assets/bundles/pack_ab", "version two", 2)});
  for (int i = 0; i < PatchManager::kMaxAttemptsPerPack; ++i)
    http_.AddFault(PackPath("assets/bundles/pack_ab"), {.wrongBytes = true});
  ASSERT_TRUE(FetchHeader());
  ASSERT_TRUE(Manager().GetNeedDownloadInfo_All().NeedDownload());
  EXPECT_EQ(DownloadAll(), std::optional<bool>(false));
  EXPECT_EQ(engine::io::ReadFile(Installed("assets/bundles/pack_ab")), pack);
  const auto recorded = PatchHeader::Load().patch_list;
  ASSERT_EQ(recorded.size(), 1u);
  // The stored entry must still describe version one, because that is the file on disk. With the
  // new entry recorded, the old pack would pass for the update.
  EXPECT_EQ(recorded[0].crc, installed.crc);
  // No temporary file may stay beside the installed pack.
  for (const auto& entry : std::filesystem::directory_iterator(Installed("assets/bundles")))
    EXPECT_EQ(entry.path().filename(), "pack_ab");
}

struct RestartCase {
  const char* what;
  bool hostStopped;  // the reboot stops the host's routines before the reset reaches the manager
};

TEST_F(PatchTest, ARestartEndsTheRunningDownloadWithItsTransferAndTheNextOneRuns) {
  for (auto [what, hostStopped] : std::initializer_list<RestartCase>{{"reboot", true}, {"reset alone", false}}) {
    SCOPED_TRACE(what);
    PatchHeader::Delete();
    std::filesystem::remove_all(world_.DataFolder() / "assetbundle");
    Patch pack = Publish("assets/table/slow_ab", std::string(20000, 's'));
    PublishHeader({pack});
    const std::string path = PackPath("assets/table/slow_ab");
    // A hold of 60 s outlasts every wait in this test, so the transfer cannot end by itself.
    http_.AddFault(path, {.delay = std::chrono::milliseconds(60000), .stallAfter = 10});
    const int asked = http_.RequestCount(path);
    ASSERT_TRUE(FetchHeader());
    std::optional<bool> cut;
    Manager().Download_AssetBundle_Async(Manager().GetNeedDownloadInfo_All(), true, [&](bool ok) { cut = ok; });
    // A single step instead of Pump, which would wait for the held transfer and fail. The loop
    // below polls in real time, up to 500 times 10 ms, until the server has seen the request.
    world_.Step(kDt);
    ASSERT_TRUE(Manager().IsDownloading());
    // The restart comes while the server holds the answer.
    for (int i = 0; i < 500 && http_.RequestCount(path) == asked; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(http_.RequestCount(path), asked + 1);

    if (hostStopped) engine::World::Current().StopAllRoutines(host_.get());
    Manager().ClearForRestart();
    EXPECT_FALSE(Manager().IsDownloading());
    // Ten seconds are far less than the 60 s hold, so this passes only if the restart has
    // cancelled the transfer.
    EXPECT_TRUE(engine::io::WaitForHttpTransfers(world_, std::chrono::seconds(10))) << "the transfer goes on";
    world_.Step(kDt);
    // A download ended by a restart does not report back, neither at the reset nor on the next
    // step.
    EXPECT_FALSE(cut.has_value());
    // The search by the start of the name covers the pack itself and a temporary file made from
    // its name.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(world_.DataFolder() / "assetbundle"))
      EXPECT_FALSE(entry.path().filename().string().starts_with("slow_ab")) << entry.path();

    // The next start downloads with the same manager.
    Manager().Prepare_Patch();
    // FetchHeader would make a new manager, so the header download is written out here to keep the
    // old one.
    std::optional<bool> header;
    Manager().Donwload_NewPatchHeader_Async(TavorilApp::Instance().Patch_server_uri(), "tavoril",
                                            [&](bool ok, const WEB_REQUEST_ERROR&) { header = ok; });
    ASSERT_TRUE(Pump([&] { return header.has_value(); }));
    ASSERT_EQ(header, std::optional<bool>(true));
    // The earlier request used up the fault, so this one gets the real bytes.
    EXPECT_EQ(DownloadAll(), std::optional<bool>(true));
    EXPECT_EQ(engine::io::ReadFile(Installed("assets/table/slow_ab")), PackOf(std::string(20000, 's')));
  }
}

TEST_F(PatchTest, NamesThatLeaveThePackFolderAreRefusedBeforeAnyRequest) {
  // A parent step at the start, one in the middle, an absolute path and backslashes; the first
  // three would be resolved outside the pack's own folder.
  for (const char* name : {"../x", "assets/table/../../x", "/etc/x", "assets\\table\\x"}) {
    SCOPED_TRACE(name);
    Patch bad = Publish("assets/table/ok_ab", "bytes");
    // Set after Publish because Patch::Create throws for a name outside the known asset roots.
    bad.bundle_name = name;
    PublishHeader({bad});
    ASSERT_TRUE(FetchHeader());
    size_t before = http_.Requests().size();
    engine::log::Capture log;
    std::optional<bool> result;
    Manager().Download_AssetBundle_Async(Manager().GetNeedDownloadInfo_All(), true,
                                         [&](bool ok) { result = ok; });
    // The answer comes within the call, with no world step, so the caller must be ready for its
    // callback before the call returns.
    EXPECT_EQ(result, std::optional<bool>(false));
    EXPECT_FALSE(Manager().IsDownloading());
    // The refusal has to come before any traffic; the header requests are already in the earlier
    // count.
    EXPECT_EQ(http_.Requests().size(), before);
    EXPECT_TRUE(log.Contains("not a relative name"));
  }
  EXPECT_FALSE(std::filesystem::exists(world_.DataFolder() / "x"));
}

TEST_F(PatchTest, StartsWithoutBothHeadersOrDuringADownloadAreRefused) {
  Patch pack = Publish("assets/table/one_ab", std::string(1000, '1'));
  PublishHeader({pack});
  engine::log::Capture log;
  std::optional<bool> early;
  Manager().Download_AssetBundle_Async(Need_DownloadPatch_Result::Create({pack}, pack.file_size), true,
                                       [&](bool ok) { early = ok; });
  // No header has been downloaded yet, so even a hand-made list with a valid entry is refused at
  // once.
  EXPECT_EQ(early, std::optional<bool>(false));

  http_.AddFault(PackPath("assets/table/one_ab"), {.status = 500});
  ASSERT_TRUE(FetchHeader());
  std::optional<bool> first, second;
  Manager().Download_AssetBundle_Async(Manager().GetNeedDownloadInfo_All(), true,
                                       [&](bool ok) { first = ok; });
  EXPECT_TRUE(Manager().IsDownloading());
  Manager().Download_AssetBundle_Async(Manager().GetNeedDownloadInfo_All(), true,
                                       [&](bool ok) { second = ok; });
  // The second start is answered with false at once and must leave the first one running, which
  // still gets through its fault and reports true.
  EXPECT_EQ(second, std::optional<bool>(false));
  EXPECT_TRUE(Pump([&] { return first.has_value(); }));
  EXPECT_EQ(first, std::optional<bool>(true));
}

TEST_F(PatchTest, AnEmptyListIsDoneAtOnceWithFullProgress) {
  PublishHeader({});
  ASSERT_TRUE(FetchHeader());
  std::optional<bool> result;
  Manager().Download_AssetBundle_Async(Manager().GetNeedDownloadInfo_All(), true,
                                       [&](bool ok) { result = ok; });
  // With nothing to fetch the callback runs inside the call, and progress is 1 although there are
  // no bytes to divide.
  EXPECT_EQ(result, std::optional<bool>(true));
  EXPECT_EQ(Manager().ProgressInfo().totalProgress, 1.0f);
  EXPECT_FALSE(Manager().IsDownloading());
}

TEST_F(PatchTest, FinishedPacksAreRegisteredAsTheirCheckReadThemAndARefusalFailsTheDownload) {
  Patch a = Publish("assets/table/a_ab", "aaaa");
  Patch b = Publish("assets/table/b_ab", "bbbb");
  PublishHeader({a, b});
  std::vector<std::pair<std::string, std::string>> registered;  // name, its asset's text
  std::vector<std::string> unloaded;
  // The hooks refer to this test's local variables; TearDown empties packRegistry before another
  // test can reach them.
  PatchManager::packRegistry.unload = [&](const std::string& name) { unloaded.push_back(name); };
  std::optional<std::string> manifestText;
  auto textOf = [](engine::assets::Pack& pack) {
    auto asset = pack.LoadAsset("Assets/Table/t.bytes", engine::assets::AssetKind::Text);
    return asset ? asset->bytes : std::string();
  };
  PatchManager::packRegistry.loadManifest = [&](engine::assets::Pack& pack) {
    manifestText = textOf(pack);
    return true;
  };
  PatchManager::packRegistry.registerPack = [&](const std::string& name,
                                                std::shared_ptr<engine::assets::Pack> pack) {
    // A null pack would be noted as an empty text and fail the comparison below, not crash the
    // hook.
    registered.emplace_back(name, pack ? textOf(*pack) : "");
    // Refuses the second pack alone, to tell a failed registration from a failed download.
    return name != "assets/table/b_ab";
  };
  ASSERT_TRUE(FetchHeader());
  engine::log::Capture log;
  EXPECT_EQ(DownloadAll(), std::optional<bool>(false));
  EXPECT_EQ(registered, (std::vector<std::pair<std::string, std::string>>{{"assets/table/a_ab", "aaaa"},
                                                                          {"assets/table/b_ab", "bbbb"}}));
  EXPECT_EQ(Recorded().size(), 2u);  // both downloads were sound; only the registration failed
  EXPECT_EQ(manifestText, "manifest-pack");
  // Unload comes for each pack, although neither was installed before, so an unload hook must cope
  // with names it has not met.
  EXPECT_EQ(unloaded,
            (std::vector<std::string>{"assets/table/a_ab", "assets/table/b_ab"}));  // before replacing
}

TEST_F(PatchTest, LookUpsNeedBothHeadersAndIgnoreLetterCase) {
  Patch table = Publish("Assets/Table/Strings_AB", "s");
  Patch art = Publish("assets/bundles/art_ab", "a");
  PublishHeader({table, art});
  ASSERT_TRUE(FetchHeader());
  // Published as "Assets/Table/Strings_AB"; the look-up matches in a third spelling.
  ASSERT_NE(Manager().FindPatch_InNewPatchHeader("ASSETS/table/strings_ab"), nullptr);
  EXPECT_EQ(Manager().FindPatch_InNewPatchHeader("ASSETS/table/strings_ab")->crc, table.crc);
  EXPECT_EQ(Names(Manager().GetNeedDownloadInfo_ByPatchGroupName("Assets/Bundles/").GetPatchList()),
            std::vector<std::string>{"assets/bundles/art_ab"});
  EXPECT_FALSE(Manager().IsDownloadCompleted_ByPatchGroupName("assets/table/"));

  // Afterwards the look-ups find nothing and the need list is empty. An empty need list therefore
  // does not prove that the packs are up to date; IsValid_PatchHeader has to be asked too.
  Manager().ClearForRestart();
  EXPECT_FALSE(Manager().IsValid_PatchHeader());
  EXPECT_EQ(Manager().FindPatch_InNewPatchHeader("assets/table/strings_ab"), nullptr);
  EXPECT_FALSE(Manager().GetNeedDownloadInfo_All().NeedDownload());

  // The next start reloads the local header and waits for a new download.
  PatchHeader local;
  local.patch_list = {art};
  PatchHeader::Save(local);
  Manager().Prepare_Patch();
  ASSERT_TRUE(Manager().OldPatchHeader);
  EXPECT_EQ(Names(Manager().OldPatchHeader->patch_list), std::vector<std::string>{"assets/bundles/art_ab"});
  // Prepare_Patch brings back the local header alone, so the pair is not valid until the new
  // header has been downloaded.
  EXPECT_FALSE(Manager().IsValid_PatchHeader());
}

TEST_F(PatchTest, TheRootMakesThePatchManagerOnItsHost) {
  // Null until Init_TavorilApp has run, so early callers have to check.
  EXPECT_EQ(TavorilApp::PatchManager(), nullptr);
  engine::log::Capture log;
  TavorilApp::Instance().Init_TavorilApp(host_.get(), "1.2");
  ASSERT_NE(TavorilApp::PatchManager(), nullptr);
  EXPECT_EQ(TavorilApp::PatchManager()->MonoTarget.get(), host_.get());
}

struct HeaderCase {
  const char* what;
  // Gets the fixture as an argument, so the lambdas can publish and add faults through its public
  // helpers.
  std::function<void(PatchTest&)> arrange;
  bool ok;
};

// A fault spoils one request, so these failures also show that the header and the manifest, unlike
// packs, do not get a second try.
TEST_F(PatchTest, HeaderDownloadSucceedsOnlyWithAReadableHeaderAndASoundManifest) {
  auto storage = [](PatchTest& t) { return t.Storage(); };
  for (auto& [what, arrange, ok] : std::initializer_list<HeaderCase>{
           {"good", [](PatchTest& t) { t.PublishHeader({}); }, true},
           {"no header", [](PatchTest&) {}, false},
           {"header 500",
            [](PatchTest& t) {
              t.PublishHeader({});
              t.http_.AddFault("/patch/android/patch_header.json", {.status = 500});
            },
            false},
           {"not JSON",
            [&](PatchTest& t) {
              ASSERT_TRUE(engine::io::WriteFileAtomic(storage(t) / "patch_header.json", "{ nope"));
            },
            false},
           {"no manifest entry",
            [&](PatchTest& t) {
              ASSERT_TRUE(
                  engine::io::WriteFileAtomic(storage(t) / "patch_header.json", R"({"patch_list": []})"));
            },
            false},
           {"manifest with a wrong CRC",
            [](PatchTest& t) {
              t.PublishHeader({});
              t.http_.AddFault("/patch/android/android", {.wrongBytes = true});
            },
            false},
           {"manifest whose server stalls",
            [](PatchTest& t) {
              // The server holds the manifest for 60 s, and Pump waits five real seconds at most,
              // so the client's own limit has to end the transfer. TearDown puts the usual limit
              // back.
              PatchManager::stallSeconds = 0.3;
              t.PublishHeader({});
              t.http_.AddFault("/patch/android/android",
                               {.delay = std::chrono::milliseconds(60000), .stallAfter = 10});
            },
            false}}) {
    SCOPED_TRACE(what);
    PatchManager::packRegistry = {};
    // Files from the case before would otherwise answer the requests; "no header" would find the
    // header of "good".
    std::filesystem::remove_all(Storage());
    std::filesystem::create_directories(Storage());
    arrange(*this);
    engine::log::Capture log;
    EXPECT_EQ(FetchHeader(), ok);
    EXPECT_EQ(Manager().IsValid_PatchHeader(), ok);
    // False in every case for two reasons: the good header lists no packs, and a failed one leaves
    // no valid pair to compare.
    EXPECT_EQ(Manager().GetNeedDownloadInfo_All().NeedDownload(), false);
  }
}

TEST(PatchHeader, DisplayCodes) {
  struct Case {
    const char* group;
    const char* name;
    uint32_t crc;
    const char* code;
  };
  // The code ends with at most two leading digits of the CRC: 975 gives 97, 12345 gives 12, and 7
  // stays 7. An empty group drops the "a/" in front.
  for (auto [group, name, crc, code] :
       {Case{"assets/table/", "assets/table/assetpathdatabase_ab", 975, "a/ss97"},
        Case{"assets/table/", "assets/table/x", 7, "a/ss7"}, Case{"", "abcdef", 12345, "bc12"},
        Case{"assets/bundles/", "other_ab", 40, "a/ot40"}}) {
    SCOPED_TRACE(name);
    Patch p;
    p.group_name = group;
    p.bundle_name = name;
    p.crc = crc;
    EXPECT_EQ(p.GetDisplayText_ForPatchDownload(), code);
  }
}

TEST(PatchHeader, EntriesGetTheirGroupFromTheAssetRootsOrFail) {
  // The group is the matching asset root in lower case, whatever the spelling of the name.
  EXPECT_EQ(Patch::Create("Assets/Table/X_AB", {}, 1, 2).group_name, "assets/table/");
  EXPECT_EQ(Patch::Create("assets/bundles/y", {}, 1, 2).group_name, "assets/bundles/");
  // Each 64-bit half fills 16 lower-case hex digits with leading zeros, so 0xAB becomes
  // 00000000000000ab and the text has 32 digits.
  EXPECT_EQ(Patch::Create("assets/bundles/y", Hash128{0xAB, 0xCD}, 1, 2).hash,
            "00000000000000ab00000000000000cd");
  EXPECT_THROW(Patch::Create("assets/other/z", {}, 1, 2), std::invalid_argument);
}

TEST(PatchHeader, HashesCompareAsValues) {
  EXPECT_EQ(Hash128::Parse("000000000000000A00000000000000bc"),
            Hash128::Parse("000000000000000a00000000000000BC"));
  // Wrong lengths, a sign, a blank and a 0x prefix. A general number parser would accept the sign
  // and the prefix and stop quietly at the blank, so every character has to be checked as a hex
  // digit.
  for (const char* bad : {"", "abc", "000000000000000a00000000000000bcd", "-00000000000000a00000000000000bc",
                          "000000000000000a0000000000000 bc", "0x00000000000000a00000000000000b"})
    EXPECT_FALSE(Hash128::Parse(bad)) << bad;
}

TEST(PatchHeader, StoredHeaderKeepsOnlyValidEntriesAndAnUnreadableOneStartsFresh) {
  engine::TestWorld world;
  DeviceConfigManager::Reset();
  DeviceConfigManager::Instance().SetString(PatchHeader::CONFIG_KEY,
                                            R"({"svn_rev": "r3", "patch_list": [
           {"bundle_name": "a", "hash": "00000000000000000000000000000001", "crc": 5, "file_size": 1},
           {"bundle_name": "", "hash": "00000000000000000000000000000001", "crc": 5},
           {"bundle_name": "b", "hash": "", "crc": 5},
           {"bundle_name": "c", "hash": "00000000000000000000000000000001", "crc": 0}]})");
  PatchHeader loaded = PatchHeader::Load();
  EXPECT_EQ(loaded.svn_rev, "r3");
  // The dropped entries lack a name, a hash or a nonzero CRC. One bad entry does not spoil the
  // rest of the header.
  ASSERT_EQ(loaded.patch_list.size(), 1u);
  EXPECT_EQ(loaded.patch_list[0].bundle_name, "a");

  engine::log::Capture log;
  // Broken JSON here, and below valid JSON that is not an object; both give an empty header
  // instead of an exception, so every pack is fetched afresh.
  DeviceConfigManager::Instance().SetString(PatchHeader::CONFIG_KEY, "[1, 2");
  EXPECT_TRUE(PatchHeader::Load().patch_list.empty());
  DeviceConfigManager::Instance().SetString(PatchHeader::CONFIG_KEY, "[]");
  EXPECT_TRUE(PatchHeader::Load().patch_list.empty());
  DeviceConfigManager::Reset();
}

TEST(PatchProgress, ZeroTotalIsNeverNaN) {
  // With nothing to download 0 / 0 is avoided, and the flag alone decides between 0 and 1.
  EXPECT_EQ(PatchProgressInfo::Fraction(0, 0, false), 0.0f);
  EXPECT_EQ(PatchProgressInfo::Fraction(0, 0, true), 1.0f);
  EXPECT_FLOAT_EQ(PatchProgressInfo::Fraction(50, 200, false), 0.25f);
  EXPECT_EQ(PatchProgressInfo::Fraction(200, 200, true), 1.0f);
}

TEST_F(PatchTest, DownloadScreenShowsThePatchManagersTotalProgress) {
  // The manager is placed in the app singleton, where the screen looks for it, and not in
  // manager_; TearDown drops it by resetting the app.
  TavorilApp::Instance().patchManager = PatchManager::Create(host_.get());
  auto* screen = engine::Templates::InstantiateAs<DownloadUI>("UI/DownloadUI");
  ASSERT_NE(screen, nullptr);
  TavorilApp::PatchManager()->progressInfo.totalProgress = 0.567f;
  screen->GetObject().SetActive(true);
  world_.Step();
  EXPECT_FLOAT_EQ(screen->ProgressBar->FillAmount(), 0.567f);
  // The percentage is cut off, not rounded: 0.567 shows 56%, so 100% cannot appear before the
  // download is complete.
  EXPECT_EQ(screen->ProgressText->GetText(), "56%");
}

}  // namespace
}  // namespace tavoril
