/*
 * Gives tests the sample data by two routes: table texts read straight into the static tables, or
 * packs served through the asset bundle manager. InstallPacks copies the files and then relies on
 * OpenInstalledPacks to open them. Tables and managers are shared by the whole process, so what
 * one test loads stays until it is cleared or uninstalled.
 */
#include "testing/sample_data.h"

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/assets/asset_bundle_manager.h"
#include "app/assets/resource_manager.h"
#include "data/tbl.h"
#include "engine/core/world.h"
#include "engine/io/files.h"

namespace sample {

std::filesystem::path SourceDir() {
  const char* dir = std::getenv("TAVORIL_SOURCE_DIR");
  return dir ? dir : ".";
}

std::filesystem::path TablesFolder() { return SourceDir() / "sample/tables"; }

// Worked out from the working folder at each call: run in build/tests, it gives
// build/sample_patch.
std::filesystem::path PatchFolder() { return std::filesystem::current_path().parent_path() / "sample_patch"; }

std::string TableText(std::string_view table) {
  auto text = engine::io::ReadFile(TablesFolder() / (std::string(table) + ".json"));
  if (!text) throw std::runtime_error("no sample text for " + std::string(table));
  return std::move(*text);
}

void ClearAllTables() {
  // The callback receives a tag value whose nested type is the table class, hence the decltype.
  tavoril::TBL::ForEachTable([](auto table) { decltype(table)::type::Clear(); });
}

void LoadCatalogue() {
  tavoril::TBL::ForEachTable([](auto table) {
    using T = typename decltype(table)::type;
    // Cleared before the check, so a table the client does not load ends up empty too.
    T::Clear();
    if (T::LoadedByClient) T::LoadFromJson(TableText(T::Name));
  });
}

bool InstallPacks(engine::World& world) {
  const auto patch = PatchFolder() / "tavoril/Patchs/android";
  auto headerText = engine::io::ReadFile(patch / "patch_header.json");
  if (!headerText) return false;
  auto header = nlohmann::json::parse(*headerText);
  auto install = [&](const nlohmann::json& entry) {
    std::string name = entry["bundle_name"];
    auto to = world.DataFolder() / "assetbundle" / name;
    // A bundle name may contain folders, which must exist before the copy.
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(patch / name, to, std::filesystem::copy_options::overwrite_existing);
  };
  for (const auto& entry : header["patch_list"]) install(entry);
  // The manifest pack has its own entry outside patch_list, so it needs a separate copy.
  install(header["patch_manifest"]);
  return OpenInstalledPacks(patch / "patch_header.json");
}

bool OpenInstalledPacks(const std::filesystem::path& patchHeader) {
  auto headerText = engine::io::ReadFile(patchHeader);
  if (!headerText) return false;
  auto header = nlohmann::json::parse(*headerText);
  std::map<std::string, uint32_t> crcs;
  for (const auto& entry : header["patch_list"]) crcs[entry["bundle_name"]] = entry["crc"];
  crcs[header["patch_manifest"]["bundle_name"]] = header["patch_manifest"]["crc"];
  auto& core = tavoril::AssetBundles::AssetBundleManager::Instance().Core();
  // Set before the first LoadBundle below. The lambda holds its own copy of the map, because it
  // outlives this function; an unlisted name gives nullopt.
  core.FindPatchCrc = [crcs](const std::string& name) -> std::optional<uint32_t> {
    auto it = crcs.find(name);
    return it == crcs.end() ? std::nullopt : std::optional<uint32_t>(it->second);
  };
  auto manifestPack = core.LoadBundle(header["patch_manifest"]["bundle_name"]);
  if (!manifestPack) return false;
  core.BundleManifest = manifestPack->LoadManifest();
  if (!core.BundleManifest) return false;
  core.SetupPreBuiltAssetPathData();
  return true;
}

void UninstallPacks() {
  tavoril::AssetBundles::AssetBundleManager::Reset();
  tavoril::ResourceManager::Reset();
}

}  // namespace sample
