#pragma once
// The receive handlers of the emoticon replies: the owned emoticons with their in-use slots, and
// the swap of one emoticon into use for another.
#include "protocol/received_message.h"

namespace tavoril {

class PacketTable;

struct EmoticonHandlers {
  static void Register(PacketTable& table);

  static void OnRecvEmoticonLoad(const ReceivedMessage& message);
  static void OnRecvEmoticonSetUse(const ReceivedMessage& message);
};

}  // namespace tavoril
