#pragma once
// The profile reply, and the nickname reply's calls into the popups of the player's name.
#include "protocol/received_message.h"

namespace tavoril {

class PacketTable;

struct ProfileHandlers {
  static void Register(PacketTable& table);

  static void OnRecvUserProfileLoad(const ReceivedMessage& message);
};

}  // namespace tavoril
