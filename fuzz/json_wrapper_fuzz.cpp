// Small JSON documents read through JsonWrapper: the built-in address configuration and the patch
// header. Any bytes either read or fail with JsonError, never crash or convert a number out of
// its member's range; what reads, written again, reads back to the same text.
//
// The first byte picks the shape (its low bit) and the error mode (its top bit); the rest is the text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/address_config.h"
#include "app/json_wrapper.h"

namespace {

using tavoril::JsonField;

// The patch header's fields as its text carries them.
struct PackEntry {
  std::string bundle_name;
  uint32_t crc = 0;
  std::string hash;
  int64_t file_size = 0;
  std::string group_name;
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("bundle_name", &PackEntry::bundle_name), JsonField("crc", &PackEntry::crc),
                           JsonField("hash", &PackEntry::hash), JsonField("file_size", &PackEntry::file_size),
                           JsonField("group_name", &PackEntry::group_name));
  }
};
struct ManifestEntry {
  std::string bundle_name;
  uint32_t crc = 0;
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("bundle_name", &ManifestEntry::bundle_name),
                           JsonField("crc", &ManifestEntry::crc));
  }
};
struct HeaderShape {
  std::string client_version;
  std::string svn_rev;
  std::optional<ManifestEntry> patch_manifest;
  std::vector<PackEntry> patch_list;
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("client_version", &HeaderShape::client_version),
                           JsonField("svn_rev", &HeaderShape::svn_rev),
                           JsonField("patch_manifest", &HeaderShape::patch_manifest),
                           JsonField("patch_list", &HeaderShape::patch_list));
  }
};

template <typename T>
void ReadWriteRead(std::string_view text) {
  std::string written;
  try {
    written = tavoril::JsonWrapper::ToJson(tavoril::JsonWrapper::FromJson<T>(text));
  } catch (const tavoril::JsonError&) {
    return;
  }
  try {
    if (tavoril::JsonWrapper::ToJson(tavoril::JsonWrapper::FromJson<T>(written)) != written) __builtin_trap();
  } catch (const tavoril::JsonError&) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  tavoril::JsonWrapper::SetDevelopmentBuild((data[0] & 0x80) != 0);
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1)
    ReadWriteRead<HeaderShape>(text);
  else
    ReadWriteRead<tavoril::AddressConfig>(text);
  return 0;
}
