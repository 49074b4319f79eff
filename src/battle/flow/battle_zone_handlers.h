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

  // Runs `apply` on the battle's manager, after what was held for it. While the zone's battle
  // scene is on its way (entered, its manager not yet set up) it is held too; outside a battle
  // zone, or once the battle's scene is gone, it is dropped and logged.
  static void WithBattleManager(PacketId id, std::function<void(BattleManager&)> apply);
  // The battle's manager, once what was held for it has been handed over; null while there is none.
  static BattleManager* ReadyManager();

  // The recorded zone's battle scene is being loaded: its messages wait for its manager. What was
  // held for another zone is let go.
  static void ExpectBattleScene();
  // Battle messages held for the battle scene on its way.
  static std::size_t HeldCount();
  // The manager has set up and its screen registered: it takes what was held for its zone, in
  // arrival order, and takes the messages after them at once.
  static void DeliverHeld();
  // The battle's manager is going with its scene: what was held goes too, unless the same zone's
  // scene is on its way again (a re-entry).
  static void BattleManagerGone();
  static void DiscardHeld();
};

}  // namespace tavoril
