#pragma once
// The matching replies: a match sought, left or found. They release the matching guards and tell
// the screen that asked: the lobby hub's matching slide, the friendly room popup or the
// cooperation screen.
#include "protocol/received_message.h"

namespace tavoril {

class PacketTable;

struct MatchingHandlers {
  static void Register(PacketTable& table);

  static void OnRecvBattleMatchingEnter(const ReceivedMessage& message);
  static void OnRecvBattleMatchingExit(const ReceivedMessage& message);
  static void OnRecvBattleMatchingComplete(const ReceivedMessage& message);
};

}  // namespace tavoril
