/*
 * Turns content folders into pack files and the header that describes them. Build walks each
 * folder, gathers entries by lower-case pack name and records every packed asset in a path
 * database, which becomes a pack of its own. Only when all entries are gathered are the packs
 * written, then the manifest naming them, then the header, since each of these needs the results
 * of the one before. Problems are raised as exceptions, and files already written by then stay on
 * disk.
 */
#include "pack_builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/assets/asset_bundle_manager.h"
#include "app/assets/asset_load_data_stream.h"
#include "app/assets/asset_path_data.h"
#include "engine/assets/pack.h"
#include "engine/io/files.h"

namespace tavoril::pack_builder {

namespace {

using engine::assets::AssetKind;
using engine::assets::PackEntry;

// The extension is matched with its dot and by exact case, so .png is a texture while .PNG has no
// kind and its file is skipped.
std::optional<AssetKind> KindOfExtension(std::string_view ext) {
  static const std::map<std::string_view, AssetKind> kinds = {
      {".asset", AssetKind::Data},   {".prefab", AssetKind::Template}, {".png", AssetKind::Texture},
      {".jpg", AssetKind::Texture},  {".bytes", AssetKind::Text},      {".xml", AssetKind::Text},
      {".txt", AssetKind::Text},     {".json", AssetKind::Text},       {".ogg", AssetKind::Audio},
      {".wav", AssetKind::Audio},    {".mp3", AssetKind::Audio},       {".mp4", AssetKind::Video},
      {".ttf", AssetKind::Font},     {".otf", AssetKind::Font},        {".scene", AssetKind::Scene}};
  auto it = kinds.find(ext);
  if (it == kinds.end()) return std::nullopt;
  return it->second;
}

// 128-bit FNV-1a of the pack file: the content hash the patch header lists.
std::string ContentHash(std::string_view bytes) {
  unsigned __int128 hash = (static_cast<unsigned __int128>(0x6c62272e07bb0142ull) << 64) | 0x62b821756295c58dull;
  const unsigned __int128 prime = (static_cast<unsigned __int128>(1) << 88) | 0x13b;
  // Each byte is mixed in before the multiplication, which is what sets FNV-1a apart from FNV-1.
  // The product wraps at 128 bits, as the hash requires, so the type must be unsigned.
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= prime;
  }
  // Both halves are padded to 16 digits, high half first, so leading zeros are kept and the text
  // is always 32 digits long.
  return fmt::format("{:016x}{:016x}", static_cast<uint64_t>(hash >> 64), static_cast<uint64_t>(hash));
}

// The target path is checked before any folder is created. Checksum, size and hash are all taken
// from the very bytes written, so the header matches the file.
BuiltPack WritePackFile(const std::string& name, const std::vector<PackEntry>& entries, const std::filesystem::path& out) {
  std::string bytes = engine::assets::WritePack(entries);
  auto file = engine::io::SafeJoin(out, ToLowerAscii(name));
  if (!file) throw std::runtime_error("pack name leaves the output folder: " + name);
  std::filesystem::create_directories(file->parent_path());
  if (!engine::io::WriteFileAtomic(*file, bytes)) throw std::runtime_error("cannot write " + file->string());
  return {ToLowerAscii(name), engine::assets::PackCrc(bytes), static_cast<int64_t>(bytes.size()), ContentHash(bytes)};
}

// The group is the first root folder, in lower case, that the pack name starts with. Roots end in
// a slash: assets/table/_ab belongs to assets/table/, but assets/table_ab would not and would
// raise the error.
std::string GroupName(const std::string& packName) {
  for (auto root : AssetPathData::AssetRootPathList) {
    std::string group = ToLowerAscii(root);
    if (packName.starts_with(group)) return group;
  }
  throw std::runtime_error("not found group_name, from bundle_name:" + packName);
}

}  // namespace

std::string PatchHeaderJson(const BuildResult& built, const std::string& revision, const std::string& clientVersion) {
  nlohmann::json list = nlohmann::json::array();
  // The manifest pack is not part of this list; it has its own entry with name and checksum only.
  for (const auto& p : built.packs)
    list.push_back({{"bundle_name", p.name}, {"crc", p.crc}, {"hash", p.hash}, {"file_size", p.fileSize},
                    {"group_name", GroupName(p.name)}});
  nlohmann::json header = {{"client_version", clientVersion},
                           {"svn_rev", revision},
                           {"patch_manifest", {{"bundle_name", built.manifest.name}, {"crc", built.manifest.crc}}},
                           {"patch_list", list}};
  return header.dump(2);
}

BuildResult Build(const std::vector<ContentMap>& content, const std::filesystem::path& out, const std::string& revision,
                  const std::string& clientVersion) {
  BuildResult result;
  // Folders whose names differ only in case share a pack, also across mappings. The map's sorted
  // keys give the result its name order.
  std::map<std::string, std::vector<PackEntry>> packs;  // pack name to entries
  AssetLoadData database;
  for (const auto& map : content) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(map.source))
      if (e.is_regular_file()) files.push_back(e.path());
    // Directory iteration has no set order; sorting keeps the entries, and with them the pack's
    // bytes and hash, the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      // With data/table mapped to Assets/Table, the file data/table/a/b.bytes becomes
      // Assets/Table/a/b.bytes and lands in the pack assets/table/a_ab.
      std::string full = map.projectFolder + "/" + std::filesystem::relative(file, map.source).generic_string();
      int root = AssetPathData::IsAssetDataPath(full);
      // A file outside the roots stops the whole build, whereas an ignored or unknown one below is
      // only listed as skipped.
      if (root < 0) throw std::runtime_error(full + " is outside the asset root folders");
      auto kind = KindOfExtension(file.extension().string());
      if (AssetPathData::IgnorePath(full) >= 0 || !kind) {
        result.skipped.push_back(full);
        continue;
      }
      // Files right under a root folder form the pack of the root itself ("assets/table/_ab"), so
      // that every pack name lies inside its root folder.
      std::string folder = full.substr(0, full.find_last_of('/'));
      if (folder + "/" == AssetPathData::AssetRootPathList[static_cast<size_t>(root)]) folder += "/";
      auto bytes = engine::io::ReadFile(file);
      if (!bytes) throw std::runtime_error("cannot read " + file.string());
      // A template or scene file holds the name it is registered under in the client.
      std::string payload = *kind == AssetKind::Template || *kind == AssetKind::Scene ? RegisteredNameIn(*bytes) : *bytes;
      packs[ToLowerAscii(folder) + "_ab"].push_back({full, *kind, std::move(payload)});
      database.Add(root, folder, file.extension().string(), full);
    }
  }
  std::string dbPath(AssetPathData::AssetLoadDataSerilaizePath);
  std::string dbFolder = dbPath.substr(0, dbPath.find_last_of('/'));
  // The database lists its own file too, so this entry must be added before the database is
  // written out in the next step.
  database.Add(AssetPathData::PatchGroupName_Table, dbFolder, ".bytes", dbPath);
  packs[std::string(AssetPathData::AssetLoadDataSerilaizeBundleName)].push_back(
      {dbPath, AssetKind::Text, WriteAssetLoadData(database)});

  engine::assets::PackManifest manifest;
  for (const auto& [name, entries] : packs) {
    result.packs.push_back(WritePackFile(name, entries, out));
    // Each pack is entered with an empty dependency list, which is how the manifest comes to name
    // it.
    manifest.SetDependencies(name, {});
  }
  result.manifest = WritePackFile(
      ToLowerAscii(AssetBundles::AssetBundleManager::AssetBundlesOutputDirName),
      {{std::string(engine::assets::PackManifest::kAssetName), AssetKind::Manifest, manifest.ToJson()}}, out);
  // Written last, when the packs it lists are already on disk and their checksums known.
  auto headerFile = out / AssetBundles::AssetBundleManager::PATCH_HEADER_FN;
  if (!engine::io::WriteFileAtomic(headerFile, PatchHeaderJson(result, revision, clientVersion)))
    throw std::runtime_error("cannot write " + headerFile.string());
  return result;
}

}  // namespace tavoril::pack_builder
