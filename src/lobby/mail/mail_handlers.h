#pragma once
// The receive handlers of the mail messages: the list that opens the mailbox, the read and take
// replies, and the counts behind the lobby's mail red dot.
#include "protocol/received_message.h"

namespace tavoril {

class PacketTable;

struct MailHandlers {
  // The take guard opens this long after the take reply.
  static constexpr float kTakeGuardSeconds = 0.5f;

  static void Register(PacketTable& table);

  static void OnUserPostData(const ReceivedMessage& message);
  static void OnUserPostRead(const ReceivedMessage& message);
  static void OnUserPostGet(const ReceivedMessage& message);
  static void OnUserPostNotice(const ReceivedMessage& message);
};

}  // namespace tavoril
