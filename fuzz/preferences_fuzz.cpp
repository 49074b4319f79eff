// Preferences texts from disk: any bytes either parse or fail with an exception, never crash.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/io/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto values = engine::io::Preferences::Parse(text);
    auto again = engine::io::Preferences::Parse(engine::io::Preferences::Serialize(values));
    if (again.size() != values.size()) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
