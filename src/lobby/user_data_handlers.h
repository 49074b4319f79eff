#pragma once
// The receive handlers of the player's whole state and of the account-wide messages: the user-data
// load (which rebuilds the player state and routes the player onward), kick-out, data changed,
// ticket update and operator notice.
#include <cstdint>
#include <functional>

#include "protocol/received_message.h"

namespace tavoril {

class PacketTable;

struct UserDataHandlers {
  static void Register(PacketTable& table);

  static void OnUserLoadData(const ReceivedMessage& message);
  // The player's state from an accepted reply, without the routing onward that the handler adds.
  static void ApplyUserLoadData(const NetworkTavoril::S2C_User_Load_Data& m);
  static void OnUserKickOut(const ReceivedMessage& message);
  static void OnUserDataChanged(const ReceivedMessage& message);
  static void OnRecvUserTicketUpdate(const ReceivedMessage& message);
  static void OnRecvGMNoticeMessage(const ReceivedMessage& message);
};

}  // namespace tavoril
