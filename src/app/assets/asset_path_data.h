#pragma once
// The asset path database: entries that map short asset keys to packs and full asset paths.
// Keys are lower case; a path key is the path under its root folder without the extension, a
// unique key the bare file name. Several entries may share a key; the kind asked for chooses.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/pack.h"

namespace tavoril {

std::string ToLowerAscii(std::string_view text);

class AssetPathData {
 public:
  static constexpr std::array<std::string_view, 2> AssetRootPathList = {"Assets/Table/", "Assets/Bundles/"};
  static constexpr std::array<int, 2> AssetRootPathLenList = {13, 15};
  static constexpr int PatchGroupName_Table = 0;
  static constexpr int PatchGroupName_Test = 1;
  // The extensions the database accepts; an entry's extension index points into it.
  static constexpr std::array<std::string_view, 15> BundleTagExtDots = {
      ".asset", ".prefab", ".png", ".bytes", ".ogg", ".wav", ".mp3", ".xml",
      ".txt",   ".mp4",    ".scene", ".ttf", ".otf",  ".json", ".jpg"};
  static constexpr std::string_view SceneExt = ".scene";
  static constexpr std::array<std::string_view, 4> IgnoreList = {
      "Assets/Bundles/Animation/", "Assets/Bundles/Materials/", "Assets/Bundles/Models_Resource/",
      "Assets/Bundles/XWeaponTrail/"};
  static constexpr std::string_view AssetLoadDataSerilaizeBundleName = "assets/table/assetpathdatabase_ab";
  static constexpr std::string_view AssetLoadDataSerilaizePath = "Assets/Table/AssetPathDatabase/AssetPathDataList.bytes";

  int RootPathIDX = 0;
  int BundlePathLen = 0;
  std::string FullPathWithExt;
  int _ExtIDX = -1;
  std::optional<std::string> _PerfectBundleName;

  // Keys of an entry whose root index is out of range are empty: such an entry is never found.
  std::string PathKey() const;
  std::string UniqueKey() const;
  // Computed once and kept.
  const std::string& BundleName();
  // The extension with its dot, or empty when the path's extension is not one the database takes.
  std::string_view AssetTypeExt();

  static std::string MakeBundleName(int root_idx, std::string_view dir_a, std::string_view dir_b);
  static int IsAssetDataPath(std::string_view path);
  static int IgnorePath(std::string_view path);
  static int ExtIndex(std::string_view extWithDot);
};

// What a caller asks a key for; it decides which of several entries answers.
using AssetKind = engine::assets::AssetKind;
// The extensions that serve a kind, in the order they are preferred; empty for kinds no key
// entry can answer when several share the key.
// The name a template or scene file holds: the registered name it stands for, spaces and line
// ends around it left out.
std::string RegisteredNameIn(std::string_view fileText);
std::vector<std::string_view> ExtensionsOf(AssetKind kind);

class AssetPathDataMulti {
 public:
  std::vector<AssetPathData*> PathDatas;

  AssetPathData* Get_AssetPathData(AssetKind kind) const;
  AssetPathData* Get_SceneAsset() const;
  AssetPathData* GetByExt(const std::vector<std::string_view>& exts) const;
};

// The root record of the database file.
class AssetLoadData {
 public:
  std::vector<AssetPathData> AssetPathDataList;

  std::vector<AssetPathData>& List() { return AssetPathDataList; }
  const std::vector<AssetPathData>& GetAssetPathDataList() const { return AssetPathDataList; }
  void Clear() { AssetPathDataList.clear(); }
  // Appends only entries whose extension the database takes.
  bool Add(int root_idx, std::string_view bundle_name, std::string_view ext_include_Dot, std::string_view asset_full_path);
};

class QZ_AssetDatabase {
 public:
  std::unordered_map<std::string, AssetPathDataMulti> PathKeyDic;
  std::unordered_map<std::string, AssetPathDataMulti> UniqueKeyDic;

  // Takes the entries over; the maps point into them.
  void BuildDatabase(AssetLoadData assetPathLoadData);
  void Clear();
  AssetPathData* GetPathData_By_PathKey(std::string_view path_key, AssetKind kind);
  AssetPathData* GetPathData_By_UniqueKey(std::string_view unique_key, AssetKind kind);
  AssetPathData* GetScenePathData(std::string_view scene_name);
  size_t Count() const { return entries_.size(); }

 private:
  std::vector<AssetPathData> entries_;
};

}  // namespace tavoril
