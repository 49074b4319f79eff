#include "protocol/received_message.h"

#include "protocol/aligned_copy.h"

namespace tavoril {

std::optional<ReceivedMessage> ReceivedMessage::Open(PacketId id, std::span<const std::uint8_t> payload) {
  const std::optional<PacketInfo> packet = FindPacket(id);
  if (!packet || packet->table == nullptr || payload.empty()) return std::nullopt;
  auto storage = std::make_shared<Storage>();
  storage->words = AlignedCopy(payload);
  storage->size = payload.size();
  if (!packet->table->verify(BytesOf(storage->words), storage->size)) return std::nullopt;
  return ReceivedMessage(id, std::move(storage));
}

std::span<const std::uint8_t> ReceivedMessage::Payload() const {
  return {BytesOf(storage_->words), storage_->size};
}

}  // namespace tavoril
