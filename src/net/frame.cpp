/*
 * Builds a packet frame, the header and then the payload, with length and id low byte first.
 */
#include "net/frame.h"

namespace tavoril {

std::vector<std::uint8_t> WriteFrame(PacketId id, std::span<const std::uint8_t> payload) {
  // An oversized payload gives an empty vector, which no valid frame is.
  if (payload.size() > kMaxPayloadSize) return {};
  const std::size_t length = payload.size() + kFrameHeaderSize;
  std::vector<std::uint8_t> frame(length);
  frame[0] = 0;
  frame[1] = 0;
  // The length includes the header: 300 is 0x012C, stored as 2C then 01.
  frame[2] = static_cast<std::uint8_t>(length & 0xFF);
  frame[3] = static_cast<std::uint8_t>(length >> 8);
  frame[4] = static_cast<std::uint8_t>(id & 0xFF);
  frame[5] = static_cast<std::uint8_t>(id >> 8);
  if (!payload.empty()) std::memcpy(frame.data() + kFrameHeaderSize, payload.data(), payload.size());
  return frame;
}

}  // namespace tavoril
