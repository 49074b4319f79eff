#include "protocol/received_message.h"

namespace tavoril {

std::span<const std::uint8_t> ReceivedMessage::Payload() const { return {storage_->Data(), storage_->Size()}; }

}  // namespace tavoril
