#pragma once
// The battle zone's receive handlers for scoring and results: round results, soul points,
// give-ups, round rewards, the two battle results and the error notice. Each reads its message and
// hands it to the battle's manager (held while the battle scene loads).
#include "protocol/received_message.h"

namespace tavoril {

class PacketTable;

struct BattleResultHandlers {
  static void Register(PacketTable& table);

  static void OnRecvBattleZoneRoundResult(const ReceivedMessage& message);
  static void OnRecvBattleZoneBattleResult(const ReceivedMessage& message);
  static void OnRecvBattleZoneErrorNotify(const ReceivedMessage& message);
  static void OnRecvBattleZoneUpdateSoulPoint(const ReceivedMessage& message);
  static void OnRecvBattleZonePVPBattleResult(const ReceivedMessage& message);
  static void OnRecvBattleZoneGiveup(const ReceivedMessage& message);
  static void OnRecvBattleZoneRoundReward(const ReceivedMessage& message);
};

}  // namespace tavoril
