#pragma once
// The patch header: every asset pack with its hash, CRC and size, and the platform manifest
// pack. The downloaded one lists what the patch storage holds; the local one (device preference
// "PatchHeader") records the packs already on disk, one entry added after each finished pack.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/json_wrapper.h"

namespace tavoril {

// A 128-bit content hash; written as 32 hexadecimal digits.
struct Hash128 {
  uint64_t high = 0;
  uint64_t low = 0;
  // None unless `text` is exactly 32 hexadecimal digits (either case).
  static std::optional<Hash128> Parse(std::string_view text);
  std::string ToString() const;
  auto operator<=>(const Hash128&) const = default;
};

class PatchBase {
 public:
  std::string bundle_name;
  uint32_t crc = 0;

  std::string GetBundleName() const;  // lower-cased
  uint32_t GetCrc() const { return crc; }
  // The patch base address, the platform folder and the lower-cased name, URL-encoded.
  std::string GetDownloadUrl_ServiceSystem(std::string_view patch_server_uri, std::string_view platform,
                                           std::string_view patch_name = {}) const;
  // "assetbundle/<lower-cased name>" under the persistent data folder; none when the name is not
  // a plain relative name (absolute, "..", backslashes).
  std::optional<std::filesystem::path> GetBundleWriteFilePath() const;
};

class PatchManifest : public PatchBase {
 public:
  static PatchManifest Create(std::string bundle_name, uint32_t crc);
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("bundle_name", &PatchManifest::bundle_name),
                           JsonField("crc", &PatchManifest::crc));
  }
};

class Patch : public PatchBase {
 public:
  std::string hash;
  int64_t file_size = 0;
  std::string group_name;

  // A header entry: the group is the first asset root folder (lower-cased) that begins the
  // name; std::invalid_argument when none does.
  static Patch Create(std::string bundle_name, Hash128 hash, uint32_t crc, int64_t file_size);
  bool IsValid() const { return !bundle_name.empty() && !hash.empty() && crc != 0; }
  std::optional<Hash128> ParsedHash() const { return Hash128::Parse(hash); }
  // The short code the download screen shows instead of the name.
  std::string GetDisplayText_ForPatchDownload() const;

  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("bundle_name", &Patch::bundle_name), JsonField("crc", &Patch::crc),
                           JsonField("hash", &Patch::hash), JsonField("file_size", &Patch::file_size),
                           JsonField("group_name", &Patch::group_name));
  }
};

class PatchHeader {
 public:
  static constexpr std::string_view CONFIG_KEY = "PatchHeader";

  std::string client_version;
  std::string svn_rev;
  std::optional<PatchManifest> patch_manifest;
  std::vector<Patch> patch_list;

  // Parses a header text; JsonError when it does not read.
  static PatchHeader Parse(std::string_view text);
  std::string ToText(bool indented = false) const { return JsonWrapper::ToJson(*this, indented); }

  // The local header from device preferences: fresh when absent or unreadable; valid entries only.
  static PatchHeader Load();
  static void Save(const PatchHeader& header);
  static void Delete();
  // Replaces the entry of the patch's name (or appends it) and saves the header.
  void UpdateAndSave_SuccessPatch(const Patch& patch);

  const Patch* FindPatch(std::string_view bundleName) const;
  std::vector<Patch> FindPatchList_ByGroupName(std::string_view groupName) const;
  std::vector<Patch> GetPatchList() const { return patch_list; }
  void AddPatch(Patch patch) { patch_list.push_back(std::move(patch)); }
  void ClearPatchList() { patch_list.clear(); }

  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("client_version", &PatchHeader::client_version),
                           JsonField("svn_rev", &PatchHeader::svn_rev),
                           JsonField("patch_manifest", &PatchHeader::patch_manifest),
                           JsonField("patch_list", &PatchHeader::patch_list));
  }
};

// Progress of a pack download, overwritten by each download.
struct PatchProgressInfo {
  std::string currentFileDisplayText;
  int64_t downloadedByte = 0;
  int64_t totalByte = 0;
  int64_t currentFileSize = 0;
  int32_t downloadedFileCount = 0;
  int32_t totalFileCount = 0;
  float progress = 0;
  float totalProgress = 0;

  // downloadedByte / totalByte; with nothing to download 0 before the end and 1 at it.
  static float Fraction(int64_t downloaded, int64_t total, bool finished);
};

// What a comparison found to download.
class Need_DownloadPatch_Result {
 public:
  static Need_DownloadPatch_Result Create(const std::vector<Patch>& list, int64_t bytes) {
    Need_DownloadPatch_Result r;
    r.PatchList = list;
    r.PatchListSizeOfBytes = bytes;
    return r;
  }
  static Need_DownloadPatch_Result CreateEmpty() { return {}; }
  bool NeedDownload() const { return !PatchList.empty(); }
  const std::vector<Patch>& GetPatchList() const { return PatchList; }
  int64_t GetPatchListSizeOfBytes() const { return PatchListSizeOfBytes; }

  std::vector<Patch> PatchList;
  int64_t PatchListSizeOfBytes = 0;
};

// `base` and `part` joined by exactly one "/".
std::string JoinAddress(std::string_view base, std::string_view part);

// The lower-cased form of a pack name (ASCII letters only; names are ASCII paths).
std::string PatchNameLower(std::string_view name);

}  // namespace tavoril
