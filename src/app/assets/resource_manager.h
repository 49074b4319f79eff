#pragma once
// Assets for every screen: from the asset packs first, then from the resources built into the
// client (the registered templates and the files of `AddressConfig::builtinFolder`).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/assets/asset_path_data.h"
#include "app/singleton.h"
#include "engine/assets/pack.h"
#include "engine/core/object.h"

namespace tavoril {

enum class CacheCategory { None = 0, Common = 1 };

struct CachedAsset {
  CacheCategory ResCat = CacheCategory::None;
  std::shared_ptr<engine::assets::Asset> Asset;
};

class ResourceManager : public Singleton<ResourceManager> {
 public:
  ResourceManager() { CachedResourceDic.reserve(20); }

  std::unordered_map<std::string, CachedAsset> CachedResourceDic;
  // Emptied by Clear; nothing fills it.
  std::unordered_map<std::string, std::vector<CachedAsset>> CachedResource_UniqueAssetName;

  // The asset of that path and kind, or null.
  std::shared_ptr<engine::assets::Asset> LoadAsset(std::string_view resourcePath, AssetKind kind,
                                                   CacheCategory resCat = CacheCategory::None);
  // A text asset's text, or none.
  std::optional<std::string> LoadText(std::string_view resourcePath);
  bool IsCached(std::string_view resourcePath) const;

  // An instance of a scene template built under `parent`; null when there is none.
  engine::Object* InstantiatePrefab(const std::shared_ptr<engine::assets::Asset>& resourcePrefab,
                                    engine::Object* parent = nullptr);
  engine::Object* InstantiatePrefab(std::string_view resourcePath, engine::Object* parent = nullptr);

  void Clear();
  void ClearCache();

  static std::shared_ptr<engine::assets::Asset> LoadBuiltin(std::string_view resourcePath, AssetKind kind);
};

}  // namespace tavoril
