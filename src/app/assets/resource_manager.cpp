/*
 * Resolves a path and kind to an asset by asking the cache, then the asset packs, then the
 * built-in templates and files. Only loads that name a cache category are remembered, and they
 * stay until Clear. Loading text or instantiating by path goes through LoadAsset without a
 * category, so it can read the cache but adds nothing to it.
 */
#include "app/assets/resource_manager.h"

#include "app/address_config.h"
#include "app/assets/asset_bundle_manager.h"
#include "app/assets/asset_path_data.h"
#include "engine/io/files.h"
#include "engine/scene/templates.h"

namespace tavoril {

using engine::assets::Asset;

std::shared_ptr<Asset> ResourceManager::LoadBuiltin(std::string_view resourcePath, AssetKind kind) {
  std::string path(resourcePath);
  // A registered template needs no file: its path goes into the bytes, which InstantiatePrefab
  // takes as the template name.
  if (kind == AssetKind::Template && engine::Templates::Has(path))
    return std::make_shared<Asset>(Asset{path, kind, path, false});
  for (std::string_view ext : ExtensionsOf(kind)) {
    auto file = engine::io::SafeJoin(AddressConfig::builtinFolder, path + std::string(ext));
    if (!file) return nullptr;
    auto bytes = engine::io::ReadFile(*file);
    // A file that cannot be read only moves the search on to the next preferred extension.
    if (!bytes) continue;
    // A template file holds the name of a registered template, as a pack's entry does.
    if (kind == AssetKind::Template) {
      std::string name = RegisteredNameIn(*bytes);
      if (!engine::Templates::Has(name)) return nullptr;
      return std::make_shared<Asset>(Asset{path, kind, std::move(name), false});
    }
    return std::make_shared<Asset>(Asset{path, kind, std::move(*bytes), false});
  }
  return nullptr;
}

std::shared_ptr<Asset> ResourceManager::LoadAsset(std::string_view resourcePath, AssetKind kind, CacheCategory resCat) {
  std::string path(resourcePath);
  if (auto it = CachedResourceDic.find(path); it != CachedResourceDic.end()) {
    const auto& asset = it->second.Asset;
    // The cache is keyed by path alone, so a path held under another kind gives null here and the
    // packs are not asked.
    return asset && asset->kind == kind ? asset : nullptr;
  }
  auto asset = AssetBundles::AssetBundleManager::Instance().Core().LoadAsset(path, kind);
  if (!asset) asset = LoadBuiltin(path, kind);
  if (!asset) return nullptr;
  if (resCat != CacheCategory::None) CachedResourceDic.emplace(path, CachedAsset{resCat, asset});
  return asset;
}

std::optional<std::string> ResourceManager::LoadText(std::string_view resourcePath) {
  auto asset = LoadAsset(resourcePath, AssetKind::Text);
  if (!asset) return std::nullopt;
  return asset->bytes;
}

bool ResourceManager::IsCached(std::string_view resourcePath) const {
  return CachedResourceDic.count(std::string(resourcePath)) > 0;
}

engine::Object* ResourceManager::InstantiatePrefab(const std::shared_ptr<Asset>& resourcePrefab, engine::Object* parent) {
  // Null is accepted, so the overload below can pass on a failed load unchecked.
  if (!resourcePrefab || resourcePrefab->kind != AssetKind::Template || resourcePrefab->unloaded) return nullptr;
  return engine::Templates::Instantiate(resourcePrefab->bytes, parent);
}

engine::Object* ResourceManager::InstantiatePrefab(std::string_view resourcePath, engine::Object* parent) {
  return InstantiatePrefab(LoadAsset(resourcePath, AssetKind::Template), parent);
}

void ResourceManager::Clear() {
  CachedResourceDic.clear();
  CachedResource_UniqueAssetName.clear();
}

void ResourceManager::ClearCache() {
  Clear();
  // Assets nothing refers to any more go with their last owner: nothing further to release.
}

}  // namespace tavoril
