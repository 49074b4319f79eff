#pragma once
// String-table look-ups the box screens share.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavoril {

// The text of a string-table key; the key itself when the table lacks it.
std::string TableText(std::string_view key);
// The text of the class's `ClassTextString`; none without the class row or its text.
std::optional<std::string> ClassTextOf(int32_t classId);
// The text of the item's name key; none without the item row or its text.
std::optional<std::string> ItemNameOf(int32_t itemId);

}  // namespace tavoril
