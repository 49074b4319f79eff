// The patch header parser: any text either reads as a header or fails with JsonError, never
// crashes; what reads, written again, reads back to the same text, and every entry's derived
// values (validity, parsed hash, display code, safe file name) compute without fault.
//
// The first byte picks the error mode (its top bit); the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/json_wrapper.h"
#include "app/patch/patch_header.h"
#include "engine/io/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  tavoril::JsonWrapper::SetDevelopmentBuild((data[0] & 0x80) != 0);
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  tavoril::PatchHeader header;
  try {
    header = tavoril::PatchHeader::Parse(text);
  } catch (const tavoril::JsonError&) {
    return 0;
  }
  const std::string written = header.ToText();
  try {
    if (tavoril::PatchHeader::Parse(written).ToText() != written) __builtin_trap();
  } catch (const tavoril::JsonError&) {
    __builtin_trap();
  }
  for (const auto& patch : header.patch_list) {
    (void)patch.IsValid();
    (void)patch.ParsedHash();
    (void)patch.GetDisplayText_ForPatchDownload();
    (void)patch.GetDownloadUrl_ServiceSystem("http://127.0.0.1:1/p", "android");
    if (auto file = engine::io::SafeJoin("/base/assetbundle", patch.GetBundleName())) {
      for (const auto& part : *file)
        if (part == "..") __builtin_trap();
      if (file->string().rfind("/base/assetbundle/", 0) != 0) __builtin_trap();
    }
  }
  return 0;
}
