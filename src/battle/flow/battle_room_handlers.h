#pragma once
// The battle zone's receive handlers around the battle itself: entering (and re-entering) a zone,
// which records it and loads its scenes, leaving it for the lobby, a friendly room's information,
// and the messages applied at once (win poses, the wait skip, emoticons).
#include <cstdint>

#include "protocol/received_message.h"

namespace tavoril {

class PacketTable;

struct BattleRoomHandlers {
  // The code of the enter-fail popup when the zone's map has no battle map row: no scene to load.
  static constexpr int32_t kNoBattleMapResult = -1001;

  static void Register(PacketTable& table);

  static void OnBattleZoneEnter(const ReceivedMessage& message);
  static void OnBattleZoneReEnter(const ReceivedMessage& message);
  static void OnBattleZoneExit(const ReceivedMessage& message);
  static void OnRecvRequestFriendlyBattleZoneInfo(const ReceivedMessage& message);
  static void OnRecvBattleCharacterWinPose(const ReceivedMessage& message);
  static void OnRecvBattleSkipWaitTime(const ReceivedMessage& message);
  static void OnRecvBattleZoneEmoticonUse(const ReceivedMessage& message);
};

}  // namespace tavoril
