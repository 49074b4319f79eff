// Payload bytes copied into storage whose start suits every scalar of a buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace tavoril {

inline std::vector<std::uint64_t> AlignedCopy(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint64_t> words((bytes.size() + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
  if (!bytes.empty()) std::memcpy(words.data(), bytes.data(), bytes.size());
  return words;
}

inline const std::uint8_t* BytesOf(const std::vector<std::uint64_t>& words) {
  return reinterpret_cast<const std::uint8_t*>(words.data());
}

}  // namespace tavoril
