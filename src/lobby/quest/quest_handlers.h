#pragma once
// The receive handlers of the quest messages: the quest data that opens or refills the quest
// screen, the replies to its requests, and the notice behind the lobby's quest red dot.
#include "protocol/received_message.h"

namespace tavoril {

class PacketTable;

struct QuestHandlers {
  static void Register(PacketTable& table);

  static void OnRecvQuestData(const ReceivedMessage& message);
  static void OnRecvUpdateQuest(const ReceivedMessage& message);
  static void OnRecvQuestGetCardPack(const ReceivedMessage& message);
  static void OnRecvQuestGetDailyReward(const ReceivedMessage& message);
  static void OnRecvChageQuest(const ReceivedMessage& message);
  static void OnRecvAddQuest(const ReceivedMessage& message);
  static void OnRecvGetQuestReward(const ReceivedMessage& message);
  static void OnRecvQuestUnlockSlot(const ReceivedMessage& message);
  static void OnRecvQuestNotice(const ReceivedMessage& message);
};

}  // namespace tavoril
