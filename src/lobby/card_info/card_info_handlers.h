#pragma once
// The card info popup's replies: a card levelled up (3,55) and the preferred card changed (3,84).
#include "protocol/received_message.h"

namespace tavoril {

class PacketTable;

struct CardInfoHandlers {
  static void Register(PacketTable& table);

  static void OnRecvCardUpgrade(const ReceivedMessage& message);
  static void OnRecvPreferCardChange(const ReceivedMessage& message);
};

}  // namespace tavoril
