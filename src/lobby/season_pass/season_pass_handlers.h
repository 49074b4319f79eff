#pragma once
// The receive handlers of the season pass and of the season start notice.
#include "protocol/received_message.h"

namespace tavoril {

class PacketTable;

struct SeasonPassHandlers {
  static void Register(PacketTable& table);

  static void OnRecvSeasonNotice(const ReceivedMessage& message);
  static void OnRecvSeasonPassLoad(const ReceivedMessage& message);
  static void OnRecvSeasonPassUnlock(const ReceivedMessage& message);
  static void OnRecvSeasonPassGet(const ReceivedMessage& message);
  static void OnRecvSeasonPassGetGold(const ReceivedMessage& message);
  static void OnRecvSeasonPassNotice(const ReceivedMessage& message);
};

}  // namespace tavoril
