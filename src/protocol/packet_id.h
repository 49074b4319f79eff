// Packet ids: the 16-bit value under which a message travels, main command in the low byte and
// sub-command in the high byte.
#pragma once

#include <cstdint>

namespace tavoril {

using PacketId = std::uint16_t;

constexpr PacketId MakePacketId(int main, int sub) {
  return static_cast<PacketId>(((sub & 0xFF) << 8) | (main & 0xFF));
}

constexpr int MainOf(PacketId id) { return id & 0xFF; }
constexpr int SubOf(PacketId id) { return id >> 8; }

}  // namespace tavoril
