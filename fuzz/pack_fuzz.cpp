// Asset pack files from disk: any bytes either open or raise PackError, never crash; an opened
// pack's entries write again to the same bytes and load by path and kind.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/pack.h"

namespace {
// The input with its last four bytes replaced by the CRC of the rest, so that the checks behind
// the CRC are reached.
std::string Resealed(std::string bytes) {
  bytes.resize(bytes.size() - 4);
  auto crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xff));
  return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine::assets;
  std::string raw(reinterpret_cast<const char*>(data), size);
  for (const std::string& input : {raw, size >= 4 ? Resealed(raw) : raw}) {
    std::shared_ptr<Pack> pack;
    try {
      pack = Pack::Parse(input, 0);
    } catch (const PackError&) {
      continue;
    }
    if (WritePack(pack->Entries()) != input) __builtin_trap();
    for (const auto& e : pack->Entries())
      if (!pack->LoadAsset(e.path, e.kind)) __builtin_trap();
    pack->LoadManifest();
    pack->Unload(true);
  }
  return 0;
}
