/*
 * Turns an asset key into a loaded asset: the path database gives an entry, the entry names a
 * pack, the pack and its dependencies are opened from the data folder, and the asset is taken out
 * by its full path. `LoadedAssetBundles` is the shared state; the blocking and the frame-by-frame
 * loaders both fill it through `AddToLoadedAssetBundle`. `FindPatchCrc` has to be installed before
 * a pack can be opened here, then the database built before keys resolve, and `BundleManifest` set
 * before dependencies are known.
 */
#include "app/assets/asset_bundle_manager.h"

#include <algorithm>
#include <stdexcept>

#include "app/assets/asset_load_data_stream.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/files.h"

namespace tavoril::AssetBundles {

AssetBundleManagerCore& AssetBundleManager::Core() {
  if (!mCore) mCore = std::make_unique<AssetBundleManagerCore>();
  return *mCore;
}

std::shared_ptr<Pack> AssetBundleManager::LoadFromFile(const std::filesystem::path& file, uint32_t crc) {
  return Pack::LoadFromFile(file, crc);
}

std::shared_ptr<engine::assets::PackLoadOperation> AssetBundleManager::LoadFromFileAsync(
    const std::filesystem::path& file, uint32_t crc) {
  return engine::assets::LoadFromFileAsync(file, crc);
}

// Only the file name is lowered; `LoadedAssetBundles` is keyed by the spelling the caller passed,
// so one pack should be asked for under one spelling.
std::optional<std::filesystem::path> AssetBundleManagerCore::PackFilePath(const std::string& bundleName) {
  auto folder = engine::World::Current().DataFolder() / AssetBundleManager::AssetBundles_LocalDisk_DirName;
  return engine::io::SafeJoin(folder, ToLowerAscii(bundleName));
}

void AssetBundleManagerCore::SetupPreBuiltAssetPathData() {
  // Goes through `LoadBundle` directly, so this needs `FindPatchCrc` but not the manifest.
  auto pack = LoadBundle(std::string(AssetPathData::AssetLoadDataSerilaizeBundleName));
  if (!pack) return;
  auto text = pack->LoadAsset(AssetPathData::AssetLoadDataSerilaizePath, AssetKind::Text);
  if (!text) return;
  AssetLoadData data;
  try {
    data = ReadAssetLoadData(text->bytes);
  } catch (const AssetStreamError& e) {
    throw std::runtime_error(e.what());
  }
  // Reached only after the whole stream was read into a local. Rebuilding replaces the entries, so
  // `AssetPathData` pointers obtained earlier must not be used afterwards.
  mAssetDatabase.BuildDatabase(std::move(data));
}

// A registered pack is returned at once, without another CRC lookup. Null means no CRC is listed,
// the name was refused or the file did not load; failures are not recorded, so the next call tries
// again.
std::shared_ptr<Pack> AssetBundleManagerCore::LoadBundle(const std::string& bundleName) {
  if (auto it = LoadedAssetBundles.find(bundleName); it != LoadedAssetBundles.end()) return it->second;
  auto crc = FindPatchCrc ? FindPatchCrc(bundleName) : std::nullopt;
  if (!crc) return nullptr;
  auto file = PackFilePath(bundleName);
  if (!file) return nullptr;
  auto pack = AssetBundleManager::LoadFromFile(*file, *crc);
  if (!pack) return nullptr;
  AddToLoadedAssetBundle(bundleName, pack);
  return pack;
}

std::vector<std::string> AssetBundleManagerCore::GetAllDependencies(const std::string& bundleName,
                                                                    bool includeSelf) const {
  // Without a manifest the list is empty even with `includeSelf`, so
  // `LoadBundle_WithAllDependencies` then loads nothing and returns true, and `LoadAsset` finds
  // only packs already registered.
  if (!BundleManifest) return {};
  auto list = BundleManifest->GetAllDependencies(bundleName);
  if (includeSelf && std::find(list.begin(), list.end(), bundleName) == list.end()) list.push_back(bundleName);
  return list;
}

// A failed pack does not stop the loop: the rest of the list is still loaded, and false only tells
// that at least one is absent.
bool AssetBundleManagerCore::LoadBundle_WithAllDependencies(const std::string& bundleName) {
  bool all = true;
  for (const auto& name : GetAllDependencies(bundleName, true))
    if (!LoadedAssetBundles.count(name) && !LoadBundle(name)) all = false;
  return all;
}

// The name is taken by value because the coroutine is still using it after the caller's statement
// has ended. Unlike `LoadBundle` this does not look in the registry first; a caller that wants to
// reuse a loaded pack checks before calling.
engine::Routine AssetBundleManagerCore::LoadBundleAsync(std::string bundleName, std::function<void(float)> onProgress,
                                                        std::function<void(std::shared_ptr<Pack>)> onComplete) {
  auto crc = FindPatchCrc ? FindPatchCrc(bundleName) : std::nullopt;
  auto file = crc ? PackFilePath(bundleName) : std::nullopt;
  if (!file) {
    if (onComplete) onComplete(nullptr);
    co_return;
  }
  auto op = AssetBundleManager::LoadFromFileAsync(*file, *crc);
  while (!op->isDone) {
    if (onProgress) onProgress(op->progress);
    co_await engine::NextFrame();
  }
  if (onProgress) onProgress(1);
  // Registered before `onComplete`, so the callback can already find the pack in
  // `LoadedAssetBundles`. Progress reaches 1 even when the load failed; only the null pack tells
  // the difference.
  if (op->pack) AddToLoadedAssetBundle(bundleName, op->pack);
  if (onComplete) onComplete(op->pack);
}

engine::Routine AssetBundleManagerCore::LoadBundle_WithAllDependencies_Async(std::string bundleName,
                                                                            std::function<void(float)> onProgress,
                                                                            std::function<void(bool)> onComplete) {
  auto list = GetAllDependencies(bundleName, true);
  // An empty list counts as one, which keeps the divisor from being zero.
  const float count = list.empty() ? 1.0f : static_cast<float>(list.size());
  bool result = true;
  for (size_t i = 0; i < list.size(); ++i) {
    const float done = static_cast<float>(i);
    // Looked up on each turn rather than once up front, since another caller may register a pack
    // while this routine waits for frames.
    if (LoadedAssetBundles.count(list[i])) {
      if (onProgress) onProgress((done + 1) / count);
      continue;
    }
    // Each pack owns an equal share of the bar: with four packs, the second (`i` = 1) at half its
    // load reports (1 + 0.5) / 4 = 0.375. The lambdas refer to this coroutine's locals, so its
    // frame must outlive the inner load.
    co_await LoadBundleAsync(
        list[i], [&](float p) { if (onProgress) onProgress(std::min(1.0f, (done + p) / count)); },
        [&](std::shared_ptr<Pack> pack) { if (!pack) result = false; });
  }
  if (onProgress) onProgress(1);
  if (onComplete) onComplete(result);
}

void AssetBundleManagerCore::AddToLoadedAssetBundle(const std::string& bundleName, std::shared_ptr<Pack> assetBundle) {
  // Returning before `operator[]` keeps a null pack from leaving an empty entry under the name.
  // Below, adding the same pack again is a no-op and must not unload it.
  if (!assetBundle) return;
  auto& slot = LoadedAssetBundles[bundleName];
  // The replaced pack's assets stay in use.
  if (slot && slot != assetBundle) slot->Unload(false);
  slot = std::move(assetBundle);
}

void AssetBundleManagerCore::Unload(const std::string& bundleName) {
  auto it = LoadedAssetBundles.find(bundleName);
  if (it == LoadedAssetBundles.end()) return;
  // Passes true, unlike the replacement above: the pack's assets go with it. Its dependencies stay
  // registered.
  if (it->second) it->second->Unload(true);
  LoadedAssetBundles.erase(it);
}

// `BundleManifest` and `FindPatchCrc` are kept, so packs can be loaded again afterwards, but keys
// resolve only once the database has been rebuilt.
void AssetBundleManagerCore::Clear() {
  for (auto& [_, pack] : LoadedAssetBundles)
    if (pack) pack->Unload(true);
  LoadedAssetBundles.clear();
  mAssetDatabase.Clear();
  Pack::UnloadAllAssetBundles(true);
}

std::shared_ptr<Asset> AssetBundleManagerCore::LoadAsset(std::string_view resPath, AssetKind kind) {
  AssetPathData* d = mAssetDatabase.GetPathData_By_PathKey(resPath, kind);
  if (!d) return nullptr;
  return LoadAsset_FromPathData(d->BundleName(), d->FullPathWithExt, kind);
}

std::shared_ptr<Asset> AssetBundleManagerCore::LoadAsset_FromUniqueName(std::string_view uniqueAssetName, AssetKind kind) {
  AssetPathData* d = mAssetDatabase.GetPathData_By_UniqueKey(uniqueAssetName, kind);
  if (!d) return nullptr;
  return LoadAsset_FromPathData(d->BundleName(), d->FullPathWithExt, kind);
}

std::shared_ptr<Asset> AssetBundleManagerCore::LoadAsset_FromPathData(const std::string& bundle_name,
                                                                      const std::string& full_path_withext,
                                                                      AssetKind kind) {
  // The result is ignored on purpose of the check below: a missing dependency does not stop the
  // load, only the absence of the named pack does.
  LoadBundle_WithAllDependencies(bundle_name);
  auto it = LoadedAssetBundles.find(bundle_name);
  if (it == LoadedAssetBundles.end() || !it->second) return nullptr;
  return it->second->LoadAsset(full_path_withext, kind);
}

std::string AssetBundleManagerCore::GetFullPathWithExt_By_PathKey(std::string_view resPath, AssetKind kind) {
  AssetPathData* d = mAssetDatabase.GetPathData_By_PathKey(resPath, kind);
  return d ? d->FullPathWithExt : std::string();
}

std::optional<std::string> AssetBundleManagerCore::FindAssetBundleName_FromUniqueAssetName(std::string_view uniqueAssetName) {
  // Uses the scene lookup, so among several assets of one name the scene is chosen, while a name
  // with a single entry returns that entry whatever its type.
  AssetPathData* d = mAssetDatabase.GetScenePathData(uniqueAssetName);
  if (!d) return std::nullopt;
  return d->BundleName();
}

std::string AssetBundleManagerCore::GetSceneAssetFullPath(std::string_view scene_name) {
  AssetPathData* d = mAssetDatabase.GetScenePathData(scene_name);
  return d ? d->FullPathWithExt : std::string();
}

}  // namespace tavoril::AssetBundles
