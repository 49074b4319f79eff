#pragma once
// The battle zone's receive handlers that feed BattleManager: the state changes, the drawn cards,
// the draw's confirmation and the timed battle commands. They read the message and queue it; the
// manager applies it at its fixed step.
#include <cstddef>
#include <functional>

#include "protocol/received_message.h"

namespace tavoril {

class BattleManager;
class PacketTable;

struct BattleZoneHandlers {
  static void Register(PacketTable& table);

  // The lobby's matching wait overlay, closed when a sought match has its zone; set by the lobby.
  static inline std::function<void()> CloseMatchingWait;
  // Told when the server refuses to create the zone of a completed match or a maze stage; set by
  // the lobby.
  static inline std::function<void()> BattleZoneCreateFailed;

  static void OnBattleZoneCreate(const ReceivedMessage& message);
  static void OnRecvBattleZoneChangeState(const ReceivedMessage& message);
  static void OnRecvBattleZoneRandomCardDeck(const ReceivedMessage& message);
  static void OnRecvBattleZoneDrawCardEffectComplete(const ReceivedMessage& message);
  static void OnRecvBattleZoneEnterCharacter(const ReceivedMessage& message);

  // Runs `apply` on the battle's manager, after what was held for it; while the battle scene
  // loads it is held too, and outside a battle zone it is dropped and logged.
  static void WithBattleManager(PacketId id, std::function<void(BattleManager&)> apply);
  // The battle's manager, once what was held for it has been handed over; null while there is none.
  static BattleManager* ReadyManager();

  // Battle messages that came while the battle scene was still loading, held for its manager.
  static std::size_t HeldCount();
  // Hands the held messages to the manager that has just come, in arrival order.
  static void DeliverHeld();
  static void DiscardHeld();
};

}  // namespace tavoril
