// The one text of the protocol that travels as UTF-16 code units (`[ushort]`, no terminator).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/messages.h"

namespace tavoril {

// Lone surrogates and reversed pairs decode to U+FFFD.
std::string NicknameToUtf8(std::span<const std::uint16_t> units);
std::string NicknameToUtf8(const flatbuffers::Vector<std::uint16_t>* units);

// Characters beyond U+FFFF take a surrogate pair; malformed UTF-8 becomes U+FFFD.
std::vector<std::uint16_t> NicknameFromUtf8(std::string_view text);

}  // namespace tavoril
