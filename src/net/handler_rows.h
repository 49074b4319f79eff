#pragma once
// Enters a receive handler under its message's own command ids.
#include <cstdint>

#include "net/packet_handler.h"
#include "protocol/messages.h"

namespace tavoril {

template <typename T>
void AddHandler(PacketTable& table, FunctionPtr handler) {
  const PacketId id = MessageTraits<T>::id;
  table.AddAction(static_cast<uint8_t>(MainOf(id)), static_cast<uint8_t>(SubOf(id)), std::move(handler));
}

}  // namespace tavoril
