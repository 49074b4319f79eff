// Preferences texts from disk: any bytes either parse or fail with an exception, never crash;
// what a parse kept, written again, reads back whole and equal.
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::io::Preferences;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, Preferences::Value> values;
  try {
    values = Preferences::Parse(text);
  } catch (const std::runtime_error&) {
    return 0;
  }
  std::vector<std::string> unreadable;
  try {
    auto again = Preferences::Parse(Preferences::Serialize(values), &unreadable);
    if (again != values || !unreadable.empty()) __builtin_trap();
  } catch (const std::runtime_error&) {
    __builtin_trap();
  }
  return 0;
}
