#include "protocol/received_message.h"

namespace tavoril {

PayloadBlock* ReceivedMessage::TakeBlock(std::size_t size) { return PayloadBlock::Acquire(size); }

void ReceivedMessage::DropBlock(PayloadBlock* block) { block->Release(); }

}  // namespace tavoril
