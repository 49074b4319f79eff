#include "protocol/received_message.h"

#include <cstring>

namespace tavoril {

std::optional<ReceivedMessage> ReceivedMessage::Open(PacketId id, std::span<const std::uint8_t> payload) {
  const CommandEntry* packet = FindCommand(id);
  if (!packet || packet->table == nullptr || payload.empty()) return std::nullopt;
  PayloadBlock* block = PayloadBlock::Acquire(payload.size());
  PayloadRef storage(block);
  std::memcpy(block->Data(), payload.data(), payload.size());
  if (!packet->verify(block->Data(), payload.size())) return std::nullopt;
  return ReceivedMessage(id, std::move(storage));
}

std::span<const std::uint8_t> ReceivedMessage::Payload() const { return {storage_->Data(), storage_->Size()}; }

}  // namespace tavoril
