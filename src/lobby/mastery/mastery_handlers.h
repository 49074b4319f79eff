#pragma once
// The receive handlers of the mastery replies: the load opens the screen; learning, levelling and
// resetting update its records and the player's goods.
#include "protocol/received_message.h"

namespace tavoril {

class PacketTable;

struct MasteryHandlers {
  static void Register(PacketTable& table);

  static void OnUserMasteryLoad(const ReceivedMessage& message);
  static void OnUserMasteryGet(const ReceivedMessage& message);
  static void OnUserMasteryLevelUp(const ReceivedMessage& message);
  static void OnUserMasteryRefresh(const ReceivedMessage& message);
};

}  // namespace tavoril
