#pragma once
// The registry of loaded asset packs and the asset path database. Packs are found in the
// downloaded patch header (for their CRC) and read from the persistent data folder; assets load
// through the database: key, entry, pack with its dependencies, asset.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/assets/asset_path_data.h"
#include "app/singleton.h"
#include "engine/assets/pack.h"
#include "engine/core/routine.h"

namespace tavoril::AssetBundles {

using engine::assets::Asset;
using engine::assets::Pack;

class AssetBundleManagerCore {
 public:
  // Set by the patch flow once it has read the manifest pack.
  std::optional<engine::assets::PackManifest> BundleManifest;
  std::map<std::string, std::shared_ptr<Pack>> LoadedAssetBundles;
  QZ_AssetDatabase mAssetDatabase;
  // The CRC the downloaded patch header lists for a pack, none while there is no valid pair of
  // headers or the header lacks the pack. The patch manager installs it.
  std::function<std::optional<uint32_t>(const std::string& bundleName)> FindPatchCrc;

  // Rebuilds the database from its pack. A missing pack or file leaves it as it was; a stream
  // that does not read raises std::runtime_error with the reading error's text.
  void SetupPreBuiltAssetPathData();

  std::shared_ptr<Pack> LoadBundle(const std::string& bundleName);
  std::vector<std::string> GetAllDependencies(const std::string& bundleName, bool includeSelf) const;
  bool LoadBundle_WithAllDependencies(const std::string& bundleName);
  engine::Routine LoadBundleAsync(std::string bundleName, std::function<void(float)> onProgress,
                                  std::function<void(std::shared_ptr<Pack>)> onComplete);
  engine::Routine LoadBundle_WithAllDependencies_Async(std::string bundleName, std::function<void(float)> onProgress,
                                                      std::function<void(bool)> onComplete);
  void AddToLoadedAssetBundle(const std::string& bundleName, std::shared_ptr<Pack> assetBundle);
  void Unload(const std::string& bundleName);
  void Clear();

  std::shared_ptr<Asset> LoadAsset(std::string_view resPath, AssetKind kind);
  std::shared_ptr<Asset> LoadAsset_FromUniqueName(std::string_view uniqueAssetName, AssetKind kind);
  std::shared_ptr<Asset> LoadAsset_FromPathData(const std::string& bundle_name, const std::string& full_path_withext,
                                                AssetKind kind);
  std::string GetFullPathWithExt_By_PathKey(std::string_view resPath, AssetKind kind);
  std::optional<std::string> FindAssetBundleName_FromUniqueAssetName(std::string_view uniqueAssetName);
  std::string GetSceneAssetFullPath(std::string_view scene_name);

  // "assetbundle/<lower-case name>" under the persistent data folder; none for a name that would
  // leave that folder.
  static std::optional<std::filesystem::path> PackFilePath(const std::string& bundleName);
};

class AssetBundleManager : public Singleton<AssetBundleManager> {
 public:
  static constexpr std::string_view AssetBundlesOutputDirName = "AssetBundles";
  static constexpr std::string_view AssetBundles_LocalDisk_DirName = "assetbundle";
  static constexpr std::string_view PATCH_HEADER_FN = "patch_header.json";

  AssetBundleManagerCore& Core();
  // The pack of a file, checked against `crc` (0: only against the CRC it carries); null when
  // it is missing or refused.
  static std::shared_ptr<Pack> LoadFromFile(const std::filesystem::path& file, uint32_t crc);
  static std::shared_ptr<engine::assets::PackLoadOperation> LoadFromFileAsync(const std::filesystem::path& file,
                                                                              uint32_t crc);

 private:
  std::unique_ptr<AssetBundleManagerCore> mCore;
};

}  // namespace tavoril::AssetBundles
