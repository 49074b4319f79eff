/*
 * Converts nicknames between the protocol's UTF-16 code units and UTF-8, replacing malformed input
 * with U+FFFD instead of failing.
 */
#include "protocol/nickname.h"

#include <flatbuffers/util.h>

namespace tavoril {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string NicknameToUtf8(std::span<const std::uint16_t> units) {
  std::string text;
  text.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t code = units[i];
    // The bounds test comes before the look at the next unit, so a high surrogate at the end
    // counts as lone.
    if (IsHighSurrogate(code) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra ++i skips the low
      // half.
      code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
      ++i;
    } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
      code = kReplacement;
    }
    flatbuffers::ToUTF8(code, &text);
  }
  return text;
}

// An absent vector gives empty text.
std::string NicknameToUtf8(const flatbuffers::Vector<std::uint16_t>* units) {
  if (!units) return {};
  return NicknameToUtf8(std::span<const std::uint16_t>(units->data(), units->size()));
}

std::vector<std::uint16_t> NicknameFromUtf8(std::string_view text) {
  // FromUTF8 reads up to a terminator, so it works on a terminated copy.
  const std::string terminated(text);
  const char* const end = terminated.c_str() + terminated.size();
  std::vector<std::uint16_t> units;
  units.reserve(terminated.size());
  const char* at = terminated.c_str();
  while (at < end) {
    const char* start = at;
    int code = flatbuffers::FromUTF8(&at);
    // Steps just one byte past the bad start, so decoding resumes at the next byte and the loop
    // always advances.
    if (code < 0 || at > end) {
      code = static_cast<int>(kReplacement);
      at = start + 1;
    }
    if (code >= 0x10000) {
      // 0x1F600 leaves offset 0xF600, whose upper bits 0x3D give D83D and lower ten bits 0x200
      // give DE00.
      const int offset = code - 0x10000;
      units.push_back(static_cast<std::uint16_t>(0xD800 + (offset >> 10)));
      units.push_back(static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF)));
    } else {
      units.push_back(static_cast<std::uint16_t>(code));
    }
  }
  return units;
}

}  // namespace tavoril
