#pragma once
// How JSON member names find the fields of a type: an exact match first, else the first field
// whose name equals the member ignoring ASCII letter case. Members that match nothing are ignored.
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine::io {

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// `names` is any range of things convertible to string_view; returns the index matched.
template <typename Names>
std::optional<size_t> MatchMember(const Names& names, std::string_view member) {
  size_t i = 0;
  for (const auto& n : names) {
    if (std::string_view(n) == member) return i;
    ++i;
  }
  i = 0;
  for (const auto& n : names) {
    if (EqualsIgnoreCase(std::string_view(n), member)) return i;
    ++i;
  }
  return std::nullopt;
}

}  // namespace engine::io
