/*
 * Turns asset entries into one checksummed byte string and back, then serves the parsed entries as
 * shared assets. Parse verifies the bytes, builds the path index and enters the pack in
 * process-wide sets of open packs and scene names, which SceneAvailable and the unloading code
 * consult. File loading comes in two forms: one reads and parses at once, the other gathers the
 * bytes through posted tasks and hands them to the same Parse. A closed pack keeps its entries but
 * no longer gives out assets, a manifest or scene names.
 */
#include "engine/assets/pack.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/log.h"
#include "engine/io/files.h"

namespace engine::assets {

namespace {

std::atomic<uint64_t>& ParseCounter() {
  static std::atomic<uint64_t> count = 0;
  return count;
}

constexpr std::string_view kMagic = "TVPK";
constexpr uint32_t kVersion = 1;
constexpr size_t kReadChunk = 256 * 1024;

// Packs open in the process, so that they can all be unloaded at once. Never destroyed: a pack
// that a static holds closes during the process's exit, after function statics may be gone.
std::set<Pack*>& OpenPacks() {
  static auto* packs = new std::set<Pack*>;
  return *packs;
}
// Scenes any opened pack named: they are pack content from then on.
std::set<std::string, std::less<>>& PackScenes() {
  static auto* scenes = new std::set<std::string, std::less<>>;
  return *scenes;
}

void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
// Lowest byte first, whatever the machine's byte order: 300 becomes 2c 01 00 00. Reader::U
// reverses this.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  size_t Left() const { return bytes_.size() - pos_; }
  size_t Pos() const { return pos_; }
  std::string_view Take(size_t n, const char* what) {
    // Comparing with what is left, rather than adding n to the position, cannot overflow on a huge
    // length. The view returned points into the caller's bytes and must not outlive them.
    if (n > Left()) throw PackError(fmt::format("pack: {} of {} bytes at offset {} runs past the end", what, n, pos_));
    auto s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  uint32_t U(size_t width, const char* what) {
    auto s = Take(width, what);
    uint32_t v = 0;
    // The step through uint8_t matters where char is signed: a byte of 0xff would otherwise widen
    // to 0xffffffff and overwrite the higher bytes. The width must not exceed 4.
    for (size_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[i])) << (8 * i);
    return v;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

uint32_t Crc(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes lengths as uInt; feed large inputs in pieces.
  while (!bytes.empty()) {
    auto n = static_cast<uInt>(std::min<size_t>(bytes.size(), 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), n);
    bytes.remove_prefix(n);
  }
  return static_cast<uint32_t>(crc);
}

}  // namespace

bool IsAssetKind(uint8_t value) {
  // Relies on the kinds being numbered without gaps from Text to Manifest, so 0 and 11 are
  // refused. A kind added after Manifest has to become the new upper bound.
  return value >= static_cast<uint8_t>(AssetKind::Text) && value <= static_cast<uint8_t>(AssetKind::Manifest);
}

// Paths must be unique, since Parse refuses a repeated one. One entry with path "a.txt" and
// payload "hi" takes 12 bytes of header, 2+5+1+4+2 for the entry and 4 of CRC, 30 in all.
std::string WritePack(const std::vector<PackEntry>& entries) {
  std::string out(kMagic);
  PutU32(out, kVersion);
  PutU32(out, static_cast<uint32_t>(entries.size()));
  for (const auto& e : entries) {
    if (e.path.empty() || e.path.size() > 0xffff) throw PackError("pack: an asset path must have 1 to 65535 bytes");
    PutU16(out, static_cast<uint16_t>(e.path.size()));
    out += e.path;
    out.push_back(static_cast<char>(e.kind));
    PutU32(out, static_cast<uint32_t>(e.payload.size()));
    out += e.payload;
  }
  // The sum is computed before PutU32 appends to the string, so it covers everything but itself.
  PutU32(out, Crc(out));
  return out;
}

uint32_t PackCrc(std::string_view packBytes) {
  // Reads the stored sum without checking it against the content. The 0 for short input is also
  // the value that Parse takes as "no expected CRC".
  if (packBytes.size() < 4) return 0;
  Reader r(packBytes.substr(packBytes.size() - 4));
  return r.U(4, "crc");
}

PackManifest PackManifest::FromJson(std::string_view json) {
  // With exceptions off, malformed text yields a discarded value, so it ends in the same PackError
  // as a wrong shape.
  auto doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("packs") || !doc["packs"].is_object())
    throw PackError("pack manifest: not an object with \"packs\"");
  PackManifest manifest;
  for (auto& [name, deps] : doc["packs"].items()) {
    if (!deps.is_array()) throw PackError("pack manifest: dependencies of " + name + " are not a list");
    std::vector<std::string> list;
    for (auto& d : deps) {
      if (!d.is_string()) throw PackError("pack manifest: a dependency of " + name + " is not a name");
      list.push_back(d.get<std::string>());
    }
    manifest.packs_[name] = std::move(list);
  }
  return manifest;
}

std::string PackManifest::ToJson() const {
  // Starting from an object makes an empty manifest print {} here; a null would be refused by
  // FromJson.
  nlohmann::json packs = nlohmann::json::object();
  for (auto& [name, deps] : packs_) packs[name] = deps;
  return nlohmann::json{{"packs", packs}}.dump(2);
}

void PackManifest::SetDependencies(const std::string& pack, std::vector<std::string> dependencies) {
  packs_[pack] = std::move(dependencies);
}

std::vector<std::string> PackManifest::GetAllDependencies(const std::string& pack) const {
  auto it = packs_.find(pack);
  return it == packs_.end() ? std::vector<std::string>{} : it->second;
}

std::shared_ptr<Pack> Pack::Parse(std::string_view bytes, uint32_t expectedCrc) {
  // Counted before any check, so refused bytes count as well.
  ++ParseCounter();
  constexpr size_t kFixed = 4 + 4 + 4 + 4;  // magic, version, count, crc
  if (bytes.size() < kFixed) throw PackError("pack: too short");
  auto body = bytes.substr(0, bytes.size() - 4);
  uint32_t carried = PackCrc(bytes);
  if (Crc(body) != carried) throw PackError("pack: CRC does not match the content");
  if (expectedCrc != 0 && carried != expectedCrc)
    throw PackError(fmt::format("pack: CRC {} differs from the expected {}", carried, expectedCrc));
  Reader r(body);
  if (r.Take(4, "magic") != kMagic) throw PackError("pack: not a pack file");
  if (uint32_t version = r.U(4, "version"); version != kVersion)
    throw PackError(fmt::format("pack: version {} is not read here", version));
  uint32_t count = r.U(4, "entry count");
  constexpr size_t kSmallestEntry = 2 + 1 + 1 + 4;
  // Bounds the count before reserve uses it, so a wrong count cannot ask for a huge allocation.
  // The smallest entry has a one-byte path and no payload, 8 bytes; with 100 bytes left, at most
  // 12 entries pass.
  if (count > r.Left() / kSmallestEntry) throw PackError("pack: more entries than the bytes can hold");
  std::shared_ptr<Pack> pack(new Pack());
  pack->entries_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    PackEntry e;
    uint32_t pathLen = r.U(2, "path length");
    if (pathLen == 0) throw PackError(fmt::format("pack: entry {} has an empty path", i));
    e.path = std::string(r.Take(pathLen, "path"));
    uint8_t kind = static_cast<uint8_t>(r.U(1, "kind"));
    if (!IsAssetKind(kind)) throw PackError(fmt::format("pack: entry {} has the unknown kind {}", i, kind));
    e.kind = static_cast<AssetKind>(kind);
    e.payload = std::string(r.Take(r.U(4, "payload length"), "payload"));
    // The index stores the position the entry is about to take, so this must come before the
    // push_back, which also moves the path away.
    if (!pack->index_.emplace(e.path, pack->entries_.size()).second)
      throw PackError("pack: the path " + e.path + " appears twice");
    pack->entries_.push_back(std::move(e));
  }
  if (r.Left() != 0) throw PackError(fmt::format("pack: {} bytes after the last entry", r.Left()));
  // Registration waits until every check has passed, so a refused pack leaves no scene names
  // behind. The open set holds bare pointers and does not keep a pack alive; Unload and the
  // destructor take them out.
  for (const auto& name : pack->SceneNames()) PackScenes().insert(name);
  OpenPacks().insert(pack.get());
  return pack;
}

std::shared_ptr<Pack> Pack::LoadFromFile(const std::filesystem::path& file, uint32_t expectedCrc) {
  auto bytes = io::ReadFile(file);
  if (!bytes) {
    log::Warn("pack file {} is missing", file.string());
    return nullptr;
  }
  try {
    return Parse(*bytes, expectedCrc);
  } catch (const PackError& e) {
    log::Error("pack file {} refused: {}", file.string(), e.what());
    return nullptr;
  }
}

Pack::~Pack() { OpenPacks().erase(this); }

// Ignores whether the pack is loaded; callers that care test loaded_ first.
const PackEntry* Pack::Find(std::string_view path) const {
  auto it = index_.find(path);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

bool Pack::Contains(std::string_view path) const { return loaded_ && Find(path) != nullptr; }

std::shared_ptr<Asset> Pack::LoadAsset(std::string_view path, AssetKind kind) {
  if (!loaded_) return nullptr;
  const PackEntry* e = Find(path);
  if (!e || e->kind != kind) return nullptr;
  if (auto it = loadedAssets_.find(path); it != loadedAssets_.end())
    if (auto live = it->second.lock()) return live;
  // The asset owns a copy of the payload, so it stays usable after the pack is gone. The cache
  // holds it weakly: once its last user lets go, the next load makes a fresh copy.
  auto asset = std::make_shared<Asset>(Asset{e->path, e->kind, e->payload, false});
  loadedAssets_[e->path] = asset;
  return asset;
}

std::optional<PackManifest> Pack::LoadManifest() const {
  if (!loaded_) return std::nullopt;
  const PackEntry* e = Find(PackManifest::kAssetName);
  if (!e || e->kind != AssetKind::Manifest) return std::nullopt;
  try {
    return PackManifest::FromJson(e->payload);
  } catch (const PackError& err) {
    log::Error("{}", err.what());
    return std::nullopt;
  }
}

// Returns the payloads of scene entries, not their paths. The empty list after unloading is what
// withdraws the scenes from SceneAvailable.
std::vector<std::string> Pack::SceneNames() const {
  std::vector<std::string> names;
  if (!loaded_) return names;
  for (const auto& e : entries_)
    if (e.kind == AssetKind::Scene) names.push_back(e.payload);
  return names;
}

void Pack::Unload(bool unloadAllLoadedObjects) {
  if (!loaded_) return;
  // Assets must be marked before the cache is cleared, as it is the only link to them. After an
  // unload with false, a later call with true returns early and marks nothing.
  if (unloadAllLoadedObjects)
    for (auto& [_, weak] : loadedAssets_)
      if (auto asset = weak.lock()) asset->unloaded = true;
  loadedAssets_.clear();
  loaded_ = false;
  OpenPacks().erase(this);
}

void Pack::UnloadAllAssetBundles(bool unloadAllLoadedObjects) {
  // Walks a copy because each Unload erases its pack from the set.
  for (Pack* p : std::vector<Pack*>(OpenPacks().begin(), OpenPacks().end())) p->Unload(unloadAllLoadedObjects);
}

size_t Pack::OpenPackCount() { return OpenPacks().size(); }
uint64_t Pack::ParseCount() { return ParseCounter(); }

namespace {

struct AsyncRead {
  std::shared_ptr<PackLoadOperation> op;
  std::shared_ptr<std::ifstream> in;
  std::string bytes;
  size_t total = 0;
  uint32_t expectedCrc = 0;
  std::filesystem::path file;
};

void Finish(AsyncRead& read, std::shared_ptr<Pack> pack, std::string error) {
  read.op->pack = std::move(pack);
  read.op->succeeded = read.op->pack != nullptr;
  read.op->error = std::move(error);
  read.op->progress = 1;
  read.op->isDone = true;
}

// Reads one chunk and posts itself again until the bytes are complete; the captured pointer keeps
// the state alive between steps. A file of 600 KiB takes three steps: progress goes to 0.384, then
// 0.768, and the last step reads 88 KiB, parses and sets 1. An empty file goes straight to Parse,
// which refuses it as too short.
void Step(std::shared_ptr<AsyncRead> read) {
  size_t n = std::min(kReadChunk, read->total - read->bytes.size());
  size_t at = read->bytes.size();
  read->bytes.resize(at + n);
  read->in->read(read->bytes.data() + at, static_cast<std::streamsize>(n));
  // A short read, as when the file shrank after its size was taken, ends the operation.
  if (static_cast<size_t>(read->in->gcount()) != n) {
    log::Error("pack file {} could not be read", read->file.string());
    Finish(*read, nullptr, "read failed");
    return;
  }
  if (read->bytes.size() < read->total) {
    read->op->progress = 0.9f * static_cast<float>(read->bytes.size()) / static_cast<float>(read->total);
    World::Current().Post([read] { Step(read); });
    return;
  }
  try {
    Finish(*read, Pack::Parse(read->bytes, read->expectedCrc), "");
  } catch (const PackError& e) {
    log::Error("pack file {} refused: {}", read->file.string(), e.what());
    Finish(*read, nullptr, e.what());
  }
}

}  // namespace

std::shared_ptr<PackLoadOperation> LoadFromFileAsync(const std::filesystem::path& file, uint32_t expectedCrc) {
  auto read = std::make_shared<AsyncRead>();
  read->op = std::make_shared<PackLoadOperation>();
  read->expectedCrc = expectedCrc;
  read->file = file;
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  read->in = std::make_shared<std::ifstream>(file, std::ios::binary);
  // A failure here returns an operation that is already done, without posting anything.
  if (ec || !*read->in) {
    log::Warn("pack file {} is missing", file.string());
    Finish(*read, nullptr, "missing");
    return read->op;
  }
  read->total = static_cast<size_t>(size);
  read->bytes.reserve(read->total);
  World::Current().Post([read] { Step(read); });
  return read->op;
}

bool SceneAvailable(const std::string& sceneName) {
  // Names are never removed from this set. After a pack naming "Arena" is unloaded, "Arena" stays
  // unavailable until an open pack names it again, while a name no pack ever gave passes at once.
  if (!PackScenes().count(sceneName)) return true;
  for (Pack* p : OpenPacks())
    for (const auto& name : p->SceneNames())
      if (name == sceneName) return true;
  return false;
}

}  // namespace engine::assets
