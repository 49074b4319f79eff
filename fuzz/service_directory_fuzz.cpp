// The service directory as the login scene reads it: any bytes give this platform's block with a
// build text and a patch address, or fail with an exception, never crash.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "net/login.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto directory = tavoril::ServiceDirectoryBlock::Read(text, "tavoril_sample", "android");
    (void)directory.block.value("AppURL", "");
  } catch (const std::exception&) {
  }
  return 0;
}
