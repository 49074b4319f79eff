#pragma once
// Builds asset packs from content folders: one pack per folder of assets, the asset path
// database in its own pack, the pack manifest in the manifest pack, and the patch header that
// lists them all.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavoril::pack_builder {

struct ContentMap {
  std::filesystem::path source;  // a folder on disk
  std::string projectFolder;     // where its files stand in the project, such as "Assets/Table"
};

struct BuiltPack {
  std::string name;  // lower case
  uint32_t crc = 0;
  int64_t fileSize = 0;
  std::string hash;  // 32 hexadecimal digits
};

struct BuildResult {
  std::vector<BuiltPack> packs;  // in name order
  BuiltPack manifest;
  std::vector<std::string> skipped;  // files of no asset kind or under an ignored folder
};

// Writes every pack as <out>/<lower-case name> and <out>/patch_header.json. Raises
// std::runtime_error on a file outside the asset root folders or a pack that cannot be written.
BuildResult Build(const std::vector<ContentMap>& content, const std::filesystem::path& out,
                  const std::string& revision, const std::string& clientVersion);

// The patch header text for built packs.
std::string PatchHeaderJson(const BuildResult& built, const std::string& revision, const std::string& clientVersion);

}  // namespace tavoril::pack_builder
