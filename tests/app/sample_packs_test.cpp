// The sample's packs as the build makes them: installed the way the patch flow leaves them, they
// give the database, the tables, the template names and the templates; served over loopback
// HTTP, the root's patch manager downloads and registers them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/assets/asset_bundle_manager.h"
#include "app/device_config_manager.h"
#include "app/patch/patch_manager.h"
#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/assets/table_content_report.h"
#include "data/tbl.h"
#include "app/system_def.h"
#include "app/tavoril_app.h"
#include "engine/assets/pack.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/http.h"
#include "testing/loopback_http_host.h"
#include "testing/sample_data.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

using AssetBundles::AssetBundleManager;

using sample::SourceDir;
std::filesystem::path SamplePatchFolder() { return sample::PatchFolder(); }

// Works straight on the patch folder with no HTTP: first the header is checked against the files
// beside it, then the packs are installed and read back through the managers.
TEST(SamplePacks, InstalledPacksServeTablesTemplateNamesAndTemplates) {
  auto patch = sample::PatchFolder() / "tavoril/Patchs/android";
  // The header must be present before going on, because the next statement dereferences the
  // optional it was read into.
  auto headerText = engine::io::ReadFile(patch / "patch_header.json");
  ASSERT_TRUE(headerText) << "sample packs missing under " << patch;
  auto header = nlohmann::json::parse(*headerText);
  for (const auto& entry : header["patch_list"]) {
    // The throwing form of file_size is used, so a pack that the header lists but the folder lacks
    // ends the test with an exception instead of a size mismatch.
    EXPECT_EQ(entry["file_size"], std::filesystem::file_size(patch / std::string(entry["bundle_name"])));
    std::string name = entry["bundle_name"], group = entry["group_name"], hash = entry["hash"];
    // A group is the folder part of the bundle name with its trailing slash: "assets/table/_ab"
    // belongs to "assets/table/".
    EXPECT_TRUE(group == "assets/table/" || group == "assets/bundles/") << name;
    EXPECT_TRUE(name.starts_with(group)) << name;
    EXPECT_EQ(hash.size(), 32u) << name;
    // Only lower-case hex digits are accepted, so a hash of the right length written with "A" to
    // "F" fails here.
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
  }

  engine::TestWorld world;
  ASSERT_TRUE(sample::InstallPacks(world));
  auto& core = AssetBundleManager::Instance().Core();
  auto& resources = ResourceManager::Instance();
  EXPECT_EQ(resources.LoadText("STRINGTABLEDATA"), engine::io::ReadFile(SourceDir() / "sample/tables/STRINGTABLEDATA.json"));
  auto names = resources.LoadText("PREFAB_CONST_DATA");
  ASSERT_TRUE(names);
  // The name list is itself an asset of the packs. SetData fills the static dic that Find reads,
  // so it has to run before the lookup below.
  PrefabConstData::SetData(*names);
  EXPECT_EQ(PrefabConstData::Find("RewardUI"), "RewardUI");
  // Callers use a key without root folder or extension; the path database turns it into the full
  // asset path, here by adding "Assets/Bundles/" and ".prefab".
  EXPECT_EQ(core.GetFullPathWithExt_By_PathKey("UI/LoadingUI", AssetKind::Template), "Assets/Bundles/UI/LoadingUI.prefab");
  EXPECT_TRUE(resources.InstantiatePrefab("UI/LoadingUI"));

  // The dic and the two managers are static state that outlives this test, so they are emptied for
  // whichever test runs next in the process.
  PrefabConstData::dic.clear();
  AssetBundleManager::Reset();
  ResourceManager::Reset();
}

// The table load reports each row naming a template or map scene that neither a pack nor the
// built-in resources have, once, by table, row and name; the sample's own rows name none.
TEST(SamplePacks, TableLoadReportsRowsNamingTemplatesTheContentLacks) {
  engine::TestWorld world;
  ASSERT_TRUE(sample::InstallPacks(world));
  {
    // This capture ends with its block, so the count of two further down is taken from a separate
    // capture and covers only the rows put in by hand.
    engine::log::Capture log;
    TavorilApp::Instance().TableLoad();
    EXPECT_EQ(log.Count("no pack or built-in has"), 0u) << log.All();
  }
  // The sample rows go first, leaving the rows loaded below as the whole content of both tables.
  TBL::CHARACTERCOMMONDATA_TABLE::Clear();
  TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
  // One row names a template the packs have and one a template they lack, so the check must tell
  // them apart: 1001000 stays out of the report and 1099000 is in it.
  TBL::CHARACTERCOMMONDATA_TABLE::LoadFromJson(R"([
    {"ID": 1001000, "PrefabPath": "Character/CHR_1001"}, {"ID": 1099000, "PrefabPath": "Character/CHR_1099"}])");
  TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([{"ID": 9, "BattleMapSceneName": "NoSuchMap"}])");
  engine::log::Capture log;
  // Comparing whole vectors fixes the order as well as the text: character rows come before battle
  // map rows.
  EXPECT_EQ(TableContentReport::ReportMissing(),
            (std::vector<std::string>{
                "table CHARACTERCOMMONDATA row 1099000 names template \"Character/CHR_1099\", which no pack or built-in has",
                "table BATTLEMAPCOMMONDATA row 9 names scene \"NoSuchMap\", which no pack or built-in has"}));
  // The same two findings must also reach the log, one line each.
  EXPECT_EQ(log.Count("no pack or built-in has"), 2u);

  sample::ClearAllTables();
  PrefabConstData::dic.clear();
  TavorilApp::Reset();
  AssetBundleManager::Reset();
  ResourceManager::Reset();
}


// Runs the real patch flow against a loopback server over the sample patch folder. SetUp points
// the app at that server, RunPatch starts the asynchronous steps, and Pump advances the world
// until their callbacks have fired.
class SamplePatchTest : public ::testing::Test {
 public:
  void SetUp() override {
    DeviceConfigManager::Reset();
    TavorilApp::Reset();
    // The platform has to agree with the "android" entry read from the service directory below and
    // with the folder that Served looks in.
    TavorilApp::runtimePlatform = "android";
    SystemDef::monoCoroutineExcute = engine::HandleOf<engine::Component>(host_.get());
    {
      engine::log::Capture log;
      TavorilApp::Instance().Init_TavorilApp(host_.get(), "1.2");
    }
    // The service directory's patch address is relative to the host that serves it.
    auto directory = engine::io::ReadFile(SamplePatchFolder() / "tavoril/service_directory.json");
    // A fatal failure in SetUp makes gtest skip the test body, but TearDown still runs.
    ASSERT_TRUE(directory) << "sample patch folder missing under " << SamplePatchFolder();
    std::string patchUrl = nlohmann::json::parse(*directory)["tavoril_sample"]["android"]["patch_url"];
    TavorilApp::Instance().Set_Patch_Server_URL(JoinAddress(http_.Address(), patchUrl));
  }
  // Runs before the fixture's members are destroyed, so the static state, including the handle to
  // host_, is let go while the world and the server still exist.
  void TearDown() override {
    AssetBundleManager::Reset();
    ResourceManager::Reset();
    PatchManager::packRegistry = {};
    TavorilApp::Reset();
    DeviceConfigManager::Reset();
    SystemDef::monoCoroutineExcute = {};
    TavorilApp::runtimePlatform = savedPlatform_;
  }

  // Steps the world until done() holds, at most 3000 frames of 0.01 s, which is 30 s of world
  // time. The condition is tested before each step, so one already met costs no frame, and once
  // more after the last step. Waiting for transfers after each step keeps slow I/O from using up
  // the frames.
  bool Pump(const std::function<bool()>& done) {
    for (int frame = 0; frame < 3000; ++frame) {
      if (done()) return true;
      world_.Step(0.01f);
      EXPECT_TRUE(engine::io::WaitForHttpTransfers(world_, std::chrono::seconds(5)));
    }
    return done();
  }
  // The login scene's order: header, comparison, downloads of what is missing; false when a
  // step fails.
  bool RunPatch() {
    auto& manager = *TavorilApp::PatchManager();
    manager.Prepare_Patch();
    // Empty means the callback has not come yet, which is different from a reported failure; Pump
    // waits for a value and only then is the result read.
    std::optional<bool> header;
    manager.Donwload_NewPatchHeader_Async(TavorilApp::Instance().Patch_server_uri(), "tavoril_sample",
                                          [&](bool ok, const WEB_REQUEST_ERROR&) { header = ok; });
    if (!Pump([&] { return header.has_value(); }) || !*header) return false;
    std::optional<bool> packs;
    // The list of needed packs is worked out from the header just fetched, so this cannot move
    // ahead of the first wait. With nothing to download the callback must still come, or a
    // repeated RunPatch would run out of frames and return false.
    manager.Download_AssetBundle_Async(manager.GetNeedDownloadInfo_All(), true, [&](bool ok) { packs = ok; });
    return Pump([&] { return packs.has_value(); }) && *packs;
  }
  std::filesystem::path Served(const std::string& name) const {
    return SamplePatchFolder() / "tavoril/Patchs/android" / name;
  }

  engine::TestWorld world_;
  // Spawned from world_, so it must stay declared after it: members are initialised in declaration
  // order.
  engine::Handle<engine::Behaviour> host_ = world_.Spawn("AppInit");
  loopback::HttpHost http_{SamplePatchFolder()};
  // Initialised when the fixture is constructed, before SetUp overwrites the platform, so TearDown
  // can put the earlier value back.
  std::string savedPlatform_ = TavorilApp::runtimePlatform;
};

TEST_F(SamplePatchTest, DownloadedPacksAreRegisteredAndServeTablesAndTemplates) {
  ASSERT_TRUE(RunPatch());
  auto& manager = *TavorilApp::PatchManager();
  auto& core = AssetBundleManager::Instance().Core();
  const PatchHeader* header = manager.PatchHader();
  ASSERT_NE(header, nullptr);
  ASSERT_FALSE(header->patch_list.empty());
  ASSERT_TRUE(header->patch_manifest);

  // The header the builder wrote lists each pack with the CRC it carries and its size.
  for (const auto& entry : header->patch_list) {
    SCOPED_TRACE(entry.bundle_name);
    auto bytes = engine::io::ReadFile(Served(entry.GetBundleName()));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(entry.GetCrc(), engine::assets::PackCrc(*bytes));
    EXPECT_EQ(entry.file_size, static_cast<int64_t>(bytes->size()));
    // The copy in the data folder must equal the served file byte for byte.
    EXPECT_EQ(engine::io::ReadFile(world_.DataFolder() / "assetbundle" / entry.GetBundleName()), bytes);
    EXPECT_TRUE(core.LoadedAssetBundles.count(entry.GetBundleName()));
    ASSERT_TRUE(core.BundleManifest);
    EXPECT_TRUE(core.BundleManifest->HasPack(entry.GetBundleName()));
  }
  // The manifest has its own field in the header, apart from patch_list, so the loop above did not
  // cover it.
  auto manifestBytes = engine::io::ReadFile(Served(header->patch_manifest->GetBundleName()));
  ASSERT_TRUE(manifestBytes);
  EXPECT_EQ(header->patch_manifest->GetCrc(), engine::assets::PackCrc(*manifestBytes));

  core.SetupPreBuiltAssetPathData();
  auto& resources = ResourceManager::Instance();
  auto table = resources.LoadAsset("STRINGTABLEDATA", AssetKind::Text);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->path, "Assets/Table/STRINGTABLEDATA.json");
  EXPECT_EQ(table->bytes, engine::io::ReadFile(SourceDir() / "sample/tables/STRINGTABLEDATA.json"));
  auto prefab = resources.LoadAsset("UI/LoadingUI", AssetKind::Template);
  ASSERT_TRUE(prefab);
  EXPECT_EQ(prefab->path, "Assets/Bundles/UI/LoadingUI.prefab");
  EXPECT_TRUE(resources.InstantiatePrefab(prefab));
}

// The check of a downloaded pack reads it whole; the registry takes the pack that check read, so
// each pack, the manifest among them, is read once.
TEST_F(SamplePatchTest, EachDownloadedPackIsReadOnce) {
  // The counter keeps running across tests in the process, so only the difference from this
  // starting value is meaningful.
  const uint64_t before = engine::assets::Pack::ParseCount();
  ASSERT_TRUE(RunPatch());
  const PatchHeader* header = TavorilApp::PatchManager()->PatchHader();
  ASSERT_NE(header, nullptr);
  ASSERT_FALSE(header->patch_list.empty());
  EXPECT_EQ(engine::assets::Pack::ParseCount() - before, header->patch_list.size() + 1);  // with the manifest
  auto& core = AssetBundleManager::Instance().Core();
  for (const auto& entry : header->patch_list)
    EXPECT_TRUE(core.LoadedAssetBundles.count(entry.GetBundleName()));
  EXPECT_TRUE(core.BundleManifest);
}

// Each case patches cleanly, spoils the table pack on disk, then imitates a restart and asks for
// an asset of that pack.
TEST_F(SamplePatchTest, AnInstalledPackSpoiledOnDiskIsNotRegistered) {
  const std::string tables = "assets/table/_ab";
  struct Case {
    const char* what;
    std::function<std::string(std::string)> spoil;
  };
  for (auto& [what, spoil] : std::initializer_list<Case>{
           {"a flipped byte",
            [](std::string bytes) {
              // XOR with 0x40 flips exactly one bit, so the byte always changes while the file
              // keeps its size; 0x41 becomes 0x01, for example.
              bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x40);
              return bytes;
            }},
           {"a sound pack of other content",
            [](std::string) {
              // This pack is well formed in itself, so it can only be told from the right one by
              // comparing it with the CRC in the header.
              return engine::assets::WritePack(
                  {{"Assets/Table/STRINGTABLEDATA.json", engine::assets::AssetKind::Text, "[]"}});
            }}}) {
    SCOPED_TRACE(what);
    // Without the local header and the pack folder the next RunPatch has to download everything,
    // so the second case does not start from the file the first one spoiled.
    PatchHeader::Delete();
    std::filesystem::remove_all(world_.DataFolder() / "assetbundle");
    ASSERT_TRUE(RunPatch());
    const auto file = world_.DataFolder() / "assetbundle" / tables;
    auto bytes = engine::io::ReadFile(file);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(engine::io::WriteFileAtomic(file, spoil(*bytes)));

    // The next start: the local header still lists the pack, so nothing is downloaded; the pack
    // is opened only when an asset of it is asked for, with its header's CRC.
    AssetBundleManager::Instance().Core().Clear();
    // Both managers drop what they hold from the download; otherwise the text could be served from
    // memory and the spoiled file would not be read.
    ResourceManager::Instance().Clear();
    ASSERT_TRUE(RunPatch());
    auto& core = AssetBundleManager::Instance().Core();
    // Still empty after a successful run: the second pass neither downloaded nor opened a pack.
    EXPECT_TRUE(core.LoadedAssetBundles.empty());
    core.SetupPreBuiltAssetPathData();
    engine::log::Capture log;
    EXPECT_FALSE(ResourceManager::Instance().LoadText("STRINGTABLEDATA"));
    EXPECT_FALSE(core.LoadedAssetBundles.count(tables));
    // The path database pack did open, so lookup by key was available and the failed load comes
    // down to the spoiled pack alone.
    EXPECT_TRUE(core.LoadedAssetBundles.count("assets/table/assetpathdatabase_ab"));
  }
}

}  // namespace
}  // namespace tavoril
