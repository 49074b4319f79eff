/*
 * Turns pack entries into the names, addresses and paths used to fetch them, and keeps the record
 * of installed packs as JSON text in the device configuration. Lookups by pack name and file names
 * go through one lower-cased form, so another letter case still means the same pack. Load reads
 * and filters the stored text, UpdateAndSave_SuccessPatch changes the list and writes the whole
 * header back, and Delete leaves an empty text that Load takes as no record.
 */
#include "app/patch/patch_header.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>

#include "app/device_config_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/io/http.h"

namespace tavoril {

namespace {
// The asset root folders a pack belongs to, in the order they are tried.
constexpr std::array<std::string_view, 2> kAssetRootPaths = {"Assets/Table/", "Assets/Bundles/"};
}  // namespace

// "a" with "b", or "a/" with "//b", both give "a/b". An empty base adds no slash, so the result is
// then the part without its leading ones.
std::string JoinAddress(std::string_view base, std::string_view part) {
  std::string out(base);
  if (!out.empty() && out.back() != '/') out += '/';
  while (!part.empty() && part.front() == '/') part.remove_prefix(1);
  out += part;
  return out;
}

std::string PatchNameLower(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::optional<Hash128> Hash128::Parse(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  Hash128 h;
  for (auto [part, offset] : {std::pair{&h.high, 0}, std::pair{&h.low, 16}}) {
    auto first = text.data() + offset;
    auto [end, error] = std::from_chars(first, first + 16, *part, 16);
    // from_chars stops at the first character that is no hex digit without calling it an error, so
    // the end position must be checked as well.
    if (error != std::errc() || end != first + 16) return std::nullopt;
  }
  // from_chars takes a sign; a hash has none.
  if (text.find_first_of("+-") != std::string_view::npos) return std::nullopt;
  return h;
}

// Both halves are padded with zeros to 16 digits; without that, small values would give a text
// Parse refuses.
std::string Hash128::ToString() const { return fmt::format("{:016x}{:016x}", high, low); }

std::string PatchBase::GetBundleName() const { return PatchNameLower(bundle_name); }

std::string PatchBase::GetDownloadUrl_ServiceSystem(std::string_view patch_server_uri,
                                                    std::string_view platform, std::string_view) const {
  return JoinAddress(JoinAddress(patch_server_uri, engine::io::UrlEncodePath(platform)),
                     engine::io::UrlEncodePath(GetBundleName()));
}

std::optional<std::filesystem::path> PatchBase::GetBundleWriteFilePath() const {
  return engine::io::SafeJoin(engine::World::Current().DataFolder() / "assetbundle", GetBundleName());
}

PatchManifest PatchManifest::Create(std::string bundle_name, uint32_t crc) {
  PatchManifest m;
  m.bundle_name = std::move(bundle_name);
  m.crc = crc;
  return m;
}

Patch Patch::Create(std::string bundle_name, Hash128 hash, uint32_t crc, int64_t file_size) {
  Patch p;
  const std::string lower = PatchNameLower(bundle_name);
  for (auto root : kAssetRootPaths) {
    // The group keeps its final slash, so "Assets/Table/x" gives "assets/table/" while
    // "Assets/Tables/x" does not match it.
    std::string group = PatchNameLower(root);
    if (lower.starts_with(group)) {
      p.group_name = std::move(group);
      break;
    }
  }
  if (p.group_name.empty())
    throw std::invalid_argument("not found group_name, from bundle_name:" + bundle_name);
  p.bundle_name = std::move(bundle_name);
  p.hash = hash.ToString();
  p.crc = crc;
  p.file_size = file_size;
  return p;
}

// For group "assets/table/", name "Assets/Table/x" and CRC 12345 the parts are "a/", "As" and
// "12", giving "a/As12". The search respects letter case, so the group is absent there and the
// name's first two characters are taken.
std::string Patch::GetDisplayText_ForPatchDownload() const {
  std::string code;
  if (!group_name.empty()) {
    code += group_name.front();
    code += group_name.back();
  }
  if (!bundle_name.empty()) {
    size_t found = bundle_name.find(group_name);
    // Position of the group inside the name, -1 when absent; the two characters after it follow.
    long long i = found == std::string::npos ? -1 : static_cast<long long>(found);
    for (long long at : {i + 1, i + 2})
      if (at >= 0 && at < static_cast<long long>(bundle_name.size()))
        code += bundle_name[static_cast<size_t>(at)];
  }
  code += std::to_string(crc).substr(0, 2);
  return code;
}

PatchHeader PatchHeader::Parse(std::string_view text) {
  // An empty text or "null" reads as no header at all.
  auto doc = json_detail::Parse(text);
  if (!doc.is_object()) throw JsonError("a patch header is a JSON object");
  PatchHeader header;
  json_detail::Read(doc, header);
  return header;
}

PatchHeader PatchHeader::Load() {
  PatchHeader header;
  const std::string text = DeviceConfigManager::Instance().GetString(CONFIG_KEY, "");
  if (!text.empty()) {
    try {
      header = Parse(text);
    } catch (const JsonError& e) {
      engine::log::Warn("stored patch header does not read, starting fresh: {}", e.what());
      header = PatchHeader();
    }
  }
  // Entries dropped here count as not installed, so a listed pack of that name is downloaded
  // again.
  std::erase_if(header.patch_list, [](const Patch& p) { return !p.IsValid(); });
  return header;
}

void PatchHeader::Save(const PatchHeader& header) {
  auto& config = DeviceConfigManager::Instance();
  config.SetString(CONFIG_KEY, header.ToText(true));
  // Written through at once: the record of installed packs must survive the process ending.
  config.Save();
}

void PatchHeader::Delete() {
  auto& config = DeviceConfigManager::Instance();
  config.SetString(CONFIG_KEY, "");
  config.Save();
}

// The updated entry moves to the end of the list. `patch` must not refer into patch_list, since
// the erase shifts the elements, and pointers from FindPatch do not outlive this call.
void PatchHeader::UpdateAndSave_SuccessPatch(const Patch& patch) {
  const std::string name = patch.GetBundleName();
  auto it = std::find_if(patch_list.begin(), patch_list.end(),
                         [&](const Patch& p) { return p.GetBundleName() == name; });
  if (it != patch_list.end()) patch_list.erase(it);
  patch_list.push_back(patch);
  Save(*this);
}

const Patch* PatchHeader::FindPatch(std::string_view bundleName) const {
  const std::string name = PatchNameLower(bundleName);
  for (auto& p : patch_list)
    if (p.GetBundleName() == name) return &p;
  return nullptr;
}

// Only the argument is lower-cased; stored group names must already be so, as Create writes them.
std::vector<Patch> PatchHeader::FindPatchList_ByGroupName(std::string_view groupName) const {
  const std::string group = PatchNameLower(groupName);
  std::vector<Patch> out;
  for (auto& p : patch_list)
    if (p.group_name == group) out.push_back(p);
  return out;
}

// 50 of 200 gives 0.25 even when finished, so a run that gave up does not show as full. The zero
// test also keeps the division defined.
float PatchProgressInfo::Fraction(int64_t downloaded, int64_t total, bool finished) {
  if (total <= 0) return finished ? 1.0f : 0.0f;
  if (finished && downloaded == total) return 1.0f;
  float f = static_cast<float>(downloaded) / static_cast<float>(total);
  return std::clamp(f, 0.0f, 1.0f);
}

}  // namespace tavoril
