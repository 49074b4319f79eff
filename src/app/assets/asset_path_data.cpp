/*
 * Derives lookup keys and pack names from an asset's full path and keeps the maps that find
 * entries by them. `BuildDatabase` takes ownership of the entries and files a pointer to each
 * under its path key and its file name. Lookups lower the requested key the same way, then choose
 * by extension when several assets share it. Entries are handed out as mutable because
 * `BundleName` and `AssetTypeExt` store their results in them on first use.
 */
#include "app/assets/asset_path_data.h"

#include <algorithm>

namespace tavoril {

// Changes A to Z only and leaves other bytes alone, so the result does not depend on the locale
// and UTF-8 text stays intact.
std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

namespace {
bool ValidRoot(int idx) { return idx >= 0 && idx < static_cast<int>(AssetPathData::AssetRootPathList.size()); }

std::string_view FileName(std::string_view path) {
  auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
// Cuts at the last dot only: "a/b.c.png" becomes "a/b.c".
std::string_view WithoutExt(std::string_view path) {
  auto dot = path.find_last_of('.');
  return dot == std::string_view::npos ? path : path.substr(0, dot);
}
}  // namespace

// The path below its root, without extension, lowered. With a root of 7 characters,
// "Assets/UI/Main.prefab" gives "ui/main". Entries with an invalid root or too short a path share
// the empty key.
std::string AssetPathData::PathKey() const {
  if (!ValidRoot(RootPathIDX)) return "";
  size_t skip = static_cast<size_t>(AssetRootPathLenList[static_cast<size_t>(RootPathIDX)]);
  // `substr` throws when it starts beyond the end, so short paths leave here.
  if (FullPathWithExt.size() < skip) return "";
  return ToLowerAscii(WithoutExt(std::string_view(FullPathWithExt).substr(skip)));
}

// Folders are dropped, so files of the same name in different folders share this key.
std::string AssetPathData::UniqueKey() const { return ToLowerAscii(WithoutExt(FileName(FullPathWithExt))); }

// With `BundlePathLen` 9, "Assets/UI/Main.prefab" gives "assets/ui_ab". The length is held between
// 0 and the path's size. A name that came with the data is returned as it stands, without
// lowering.
const std::string& AssetPathData::BundleName() {
  if (!_PerfectBundleName) {
    size_t len = std::clamp<size_t>(static_cast<size_t>(std::max(BundlePathLen, 0)), 0, FullPathWithExt.size());
    _PerfectBundleName = ToLowerAscii(FullPathWithExt.substr(0, len) + "_ab");
  }
  return *_PerfectBundleName;
}

int AssetPathData::ExtIndex(std::string_view extWithDot) {
  for (size_t i = 0; i < BundleTagExtDots.size(); ++i)
    if (BundleTagExtDots[i] == extWithDot) return static_cast<int>(i);
  return -1;
}

std::string_view AssetPathData::AssetTypeExt() {
  // A negative index means not yet worked out. An unlisted extension leaves it at -1, so it is
  // searched again on each call and the result is empty.
  if (_ExtIDX < 0) {
    std::string_view name = FileName(FullPathWithExt);
    auto dot = name.find_last_of('.');
    _ExtIDX = dot == std::string_view::npos ? -1 : ExtIndex(name.substr(dot));
  }
  if (_ExtIDX < 0 || _ExtIDX >= static_cast<int>(BundleTagExtDots.size())) return {};
  return BundleTagExtDots[static_cast<size_t>(_ExtIDX)];
}

// Puts a slash only between the two folders, so a separator after the root has to be part of the
// root or of `dir_a`. An invalid root is left out.
std::string AssetPathData::MakeBundleName(int root_idx, std::string_view dir_a, std::string_view dir_b) {
  std::string name = ValidRoot(root_idx) ? std::string(AssetRootPathList[static_cast<size_t>(root_idx)]) : "";
  name += dir_a;
  if (!dir_b.empty()) {
    name += "/";
    name += dir_b;
  }
  return name;
}

// The first matching prefix wins, so if one root begins with another their order in the list
// decides.
int AssetPathData::IsAssetDataPath(std::string_view path) {
  for (size_t i = 0; i < AssetRootPathList.size(); ++i)
    if (path.starts_with(AssetRootPathList[i])) return static_cast<int>(i);
  return -1;
}

int AssetPathData::IgnorePath(std::string_view path) {
  for (size_t i = 0; i < IgnoreList.size(); ++i)
    if (path.starts_with(IgnoreList[i])) return static_cast<int>(i);
  return -1;
}

// The order of the entries decides, not that of `exts`: the first entry with any of the extensions
// is returned.
AssetPathData* AssetPathDataMulti::GetByExt(const std::vector<std::string_view>& exts) const {
  for (AssetPathData* d : PathDatas)
    if (std::find(exts.begin(), exts.end(), d->AssetTypeExt()) != exts.end()) return d;
  return nullptr;
}

std::string RegisteredNameIn(std::string_view fileText) {
  const auto first = fileText.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = fileText.find_last_not_of(" \t\r\n");
  return std::string(fileText.substr(first, last - first + 1));
}

std::vector<std::string_view> ExtensionsOf(AssetKind kind) {
  switch (kind) {
    case AssetKind::Template: return {".prefab"};
    case AssetKind::Texture: return {".png"};
    case AssetKind::Data: return {".asset"};
    case AssetKind::Audio: return {".ogg", ".wav", ".mp3"};
    case AssetKind::Text: return {".bytes", ".xml", ".txt", ".json"};
    case AssetKind::Video: return {".mp4"};
    case AssetKind::Font: return {".otf", ".ttf"};
    // Not a database extension, so only a key's single entry can answer.
    case AssetKind::AnimatorController: return {".controller"};
    // No extension matches these kinds, so they too are answered only by a key with a single
    // entry; scenes have `Get_SceneAsset`.
    case AssetKind::Scene:
    case AssetKind::Manifest: return {};
  }
  return {};
}

AssetPathData* AssetPathDataMulti::Get_AssetPathData(AssetKind kind) const {
  if (PathDatas.empty()) return nullptr;
  // A lone entry is returned without comparing its extension with `kind`, so the caller may get an
  // asset of another type.
  if (PathDatas.size() == 1) return PathDatas.front();
  return GetByExt(ExtensionsOf(kind));
}

AssetPathData* AssetPathDataMulti::Get_SceneAsset() const {
  if (PathDatas.size() == 1) return PathDatas.front();
  return GetByExt({AssetPathData::SceneExt});
}

bool AssetLoadData::Add(int root_idx, std::string_view bundle_name, std::string_view ext_include_Dot,
                        std::string_view asset_full_path) {
  if (AssetPathData::ExtIndex(ext_include_Dot) < 0) return false;
  AssetPathData d;
  d.RootPathIDX = root_idx;
  // Only the length of `bundle_name` is kept, and `BundleName` later cuts that many characters
  // from the full path, so the name must be the path's beginning.
  d.BundlePathLen = static_cast<int>(bundle_name.size());
  d.FullPathWithExt = std::string(asset_full_path);
  d._ExtIDX = -1;
  AssetPathDataList.push_back(std::move(d));
  return true;
}

void QZ_AssetDatabase::BuildDatabase(AssetLoadData assetPathLoadData) {
  // The maps are emptied first because they point into the entries about to be replaced.
  PathKeyDic.clear();
  UniqueKeyDic.clear();
  entries_ = std::move(assetPathLoadData.AssetPathDataList);
  // Must bind by reference: the maps keep these addresses, and the address of a copy would dangle
  // after each turn. For the same reason `entries_` has to be complete before this loop.
  for (AssetPathData& d : entries_) {
    PathKeyDic[d.PathKey()].PathDatas.push_back(&d);
    UniqueKeyDic[d.UniqueKey()].PathDatas.push_back(&d);
  }
}

void QZ_AssetDatabase::Clear() {
  PathKeyDic.clear();
  UniqueKeyDic.clear();
  entries_.clear();
}

AssetPathData* QZ_AssetDatabase::GetPathData_By_PathKey(std::string_view path_key, AssetKind kind) {
  auto it = PathKeyDic.find(ToLowerAscii(path_key));
  return it == PathKeyDic.end() ? nullptr : it->second.Get_AssetPathData(kind);
}

AssetPathData* QZ_AssetDatabase::GetPathData_By_UniqueKey(std::string_view unique_key, AssetKind kind) {
  auto it = UniqueKeyDic.find(ToLowerAscii(unique_key));
  return it == UniqueKeyDic.end() ? nullptr : it->second.Get_AssetPathData(kind);
}

AssetPathData* QZ_AssetDatabase::GetScenePathData(std::string_view scene_name) {
  auto it = UniqueKeyDic.find(ToLowerAscii(scene_name));
  return it == UniqueKeyDic.end() ? nullptr : it->second.Get_SceneAsset();
}

}  // namespace tavoril
