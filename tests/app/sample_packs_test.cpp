// The sample's packs as the build makes them: installed the way the patch flow leaves them, they
// give the database, the tables, the template names and the templates.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/asset_bundle_manager.h"
#include "app/prefab_const_data.h"
#include "app/resource_manager.h"
#include "engine/io/files.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

using AssetBundles::AssetBundleManager;

std::filesystem::path SourceDir() {
  const char* dir = std::getenv("TAVORIL_SOURCE_DIR");
  return dir ? dir : ".";
}

TEST(SamplePacks, InstalledPacksServeTablesTemplateNamesAndTemplates) {
  // Tests run in the tests folder of the build tree, which holds the sample's patch folder.
  auto patch = std::filesystem::current_path().parent_path() / "sample_patch/tavoril/Patchs/android";
  auto headerText = engine::io::ReadFile(patch / "patch_header.json");
  ASSERT_TRUE(headerText) << "sample packs missing under " << patch;
  auto header = nlohmann::json::parse(*headerText);

  engine::TestWorld world;
  std::map<std::string, uint32_t> crcs;
  auto install = [&](const nlohmann::json& entry) {
    std::string name = entry["bundle_name"];
    crcs[name] = entry["crc"];
    auto to = world.DataFolder() / "assetbundle" / name;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(patch / name, to);
  };
  for (const auto& entry : header["patch_list"]) {
    install(entry);
    EXPECT_EQ(entry["file_size"], std::filesystem::file_size(patch / std::string(entry["bundle_name"])));
    std::string name = entry["bundle_name"], group = entry["group_name"], hash = entry["hash"];
    EXPECT_TRUE(group == "assets/table/" || group == "assets/bundles/") << name;
    EXPECT_TRUE(name.starts_with(group)) << name;
    EXPECT_EQ(hash.size(), 32u) << name;
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
  }
  install(header["patch_manifest"]);

  auto& core = AssetBundleManager::Instance().Core();
  core.FindPatchCrc = [&](const std::string& name) -> std::optional<uint32_t> {
    auto it = crcs.find(name);
    return it == crcs.end() ? std::nullopt : std::optional<uint32_t>(it->second);
  };
  auto manifestPack = core.LoadBundle(header["patch_manifest"]["bundle_name"]);
  ASSERT_TRUE(manifestPack);
  core.BundleManifest = manifestPack->LoadManifest();
  ASSERT_TRUE(core.BundleManifest);
  core.SetupPreBuiltAssetPathData();

  auto& resources = ResourceManager::Instance();
  EXPECT_EQ(resources.LoadText("STRINGTABLEDATA"), engine::io::ReadFile(SourceDir() / "sample/tables/STRINGTABLEDATA.json"));
  auto names = resources.LoadText("PREFAB_CONST_DATA");
  ASSERT_TRUE(names);
  PrefabConstData::SetData(*names);
  EXPECT_EQ(PrefabConstData::Find("RewardUI"), "RewardUI");
  EXPECT_EQ(core.GetFullPathWithExt_By_PathKey("UI/LoadingUI", AssetKind::Template), "Assets/Bundles/UI/LoadingUI.prefab");
  EXPECT_TRUE(resources.InstantiatePrefab("UI/LoadingUI"));

  PrefabConstData::dic.clear();
  AssetBundleManager::Reset();
  ResourceManager::Reset();
}

}  // namespace
}  // namespace tavoril
