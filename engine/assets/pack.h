#pragma once
// Asset packs: one file holding assets under their full project paths, each with its kind and
// payload, closed by a CRC-32 of everything before it (format: docs/pack_format.md).
//
// A pack is opened from bytes or a file, at once or over frames; its assets are loaded by full
// path and kind. Unloading a pack may take the assets loaded from it along (they read as
// unloaded), or leave them in use. A scene that an opened pack names loads only while a pack
// naming it is loaded.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace engine::assets {

enum class AssetKind : uint8_t {
  Text = 1,
  Template = 2,  // a scene template: the payload names a registered template
  Texture = 3,
  Audio = 4,     // the payload is the clip's length in seconds as text, or empty
  Data = 5,
  Video = 6,
  Font = 7,
  AnimatorController = 8,
  Scene = 9,     // the payload names a registered scene
  Manifest = 10, // the pack manifest: dependencies between packs
};
// True for the byte values above.
bool IsAssetKind(uint8_t value);

struct Asset {
  std::string path;
  AssetKind kind = AssetKind::Text;
  std::string bytes;
  bool unloaded = false;  // set when its pack was unloaded with its assets
};

struct PackEntry {
  std::string path;
  AssetKind kind = AssetKind::Text;
  std::string payload;
};

// Thrown when pack bytes do not read; the message says where and why.
class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The bytes of a pack holding `entries` in their order.
std::string WritePack(const std::vector<PackEntry>& entries);
// The CRC that a pack file carries (and that its patch header lists).
uint32_t PackCrc(std::string_view packBytes);

// Dependencies between packs, read from the manifest asset "AssetBundleManifest".
class PackManifest {
 public:
  static constexpr std::string_view kAssetName = "AssetBundleManifest";
  // Raises PackError on a text that is not {"packs": {name: [dependency, ...], ...}}.
  static PackManifest FromJson(std::string_view json);
  std::string ToJson() const;

  void SetDependencies(const std::string& pack, std::vector<std::string> dependencies);
  // Direct dependencies as listed, empty for an unknown pack.
  std::vector<std::string> GetAllDependencies(const std::string& pack) const;
  bool HasPack(const std::string& pack) const { return packs_.count(pack) > 0; }

 private:
  std::map<std::string, std::vector<std::string>> packs_;
};

class Pack {
 public:
  // Reads pack bytes; raises PackError when they do not read, when the CRC they carry does not
  // match them, or when `expectedCrc` is not 0 and differs from it.
  static std::shared_ptr<Pack> Parse(std::string_view bytes, uint32_t expectedCrc);
  // How many times pack bytes were read so far in the process (each read checks the whole pack).
  static uint64_t ParseCount();
  // The pack of a file, or null (with a log line) when it is missing or does not read.
  static std::shared_ptr<Pack> LoadFromFile(const std::filesystem::path& file, uint32_t expectedCrc);

  ~Pack();
  Pack(const Pack&) = delete;
  Pack& operator=(const Pack&) = delete;

  const std::vector<PackEntry>& Entries() const { return entries_; }
  bool Contains(std::string_view path) const;
  // The asset of that full path and kind, or null. Loading
  // the same path again gives the same asset while it is in use.
  std::shared_ptr<Asset> LoadAsset(std::string_view path, AssetKind kind);
  // The manifest the pack holds, or none.
  std::optional<PackManifest> LoadManifest() const;
  // Names of the scenes the pack holds.
  std::vector<std::string> SceneNames() const;

  // Closes the pack; with `unloadAllLoadedObjects` the assets loaded from it read as unloaded.
  void Unload(bool unloadAllLoadedObjects);
  bool IsLoaded() const { return loaded_; }

  // Unloads every pack still open in the process.
  static void UnloadAllAssetBundles(bool unloadAllLoadedObjects);
  static size_t OpenPackCount();

 private:
  Pack() = default;
  const PackEntry* Find(std::string_view path) const;

  std::vector<PackEntry> entries_;
  std::map<std::string, size_t, std::less<>> index_;
  std::map<std::string, std::weak_ptr<Asset>, std::less<>> loadedAssets_;
  bool loaded_ = true;
};

// Opening a pack over frames: progress rises as the file is read, a chunk a frame, then the pack
// is read at once; `pack` is null when it failed.
struct PackLoadOperation : AsyncOperation {
  std::shared_ptr<Pack> pack;
};
// Needs the current world; completes through posted tasks.
std::shared_ptr<PackLoadOperation> LoadFromFileAsync(const std::filesystem::path& file, uint32_t expectedCrc);

// Whether a scene of that name may load now: false only for a scene that an opened pack named
// while no loaded pack names it.
bool SceneAvailable(const std::string& sceneName);

}  // namespace engine::assets
