#pragma once
// The receive handlers of the trophy road's collection rewards.
#include "protocol/received_message.h"

namespace tavoril {

class PacketTable;

struct ClassProgressHandlers {
  static void Register(PacketTable& table);

  static void OnRecvCollectRewardLoad(const ReceivedMessage& message);
  static void OnRecvCollectRewardGet(const ReceivedMessage& message);
};

}  // namespace tavoril
