// Format texts come from the string table: any text formats without reading past the values
// given, whatever placeholders it holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/string_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view format(reinterpret_cast<const char*>(data), size);
  std::string text = std::string(format.substr(0, 8));
  (void)tavoril::StringUtil::Format(format, -1234567, 2.5, "텍스트", text);
  (void)tavoril::StringUtil::Format(format, 0.1f);
  (void)tavoril::StringUtil::ChangePathDelimeter(format);
  return 0;
}
