#pragma once
// Hands a message built with the flatc builders to its registered receive handler, as the network
// manager's drain does, with no connection in between.
#include <gtest/gtest.h>

#include <utility>

#include "net/packet_handler.h"
#include "protocol/message_builder.h"
#include "protocol/received_message.h"

namespace tavoril {

template <typename T, typename Build>
void DeliverToHandler(Build&& build) {
  OutgoingMessage out = BuildMessage<T>(std::forward<Build>(build));
  auto message = ReceivedMessage::Open(out.id, out.payload);
  ASSERT_TRUE(message);
  const FunctionPtr* handler = PacketHandler::Instance().FindAction(out.id);
  ASSERT_TRUE(handler && *handler);
  (*handler)(*message);
}

}  // namespace tavoril
