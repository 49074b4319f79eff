#pragma once
// The receive handlers of the box messages, and the opening of several card packs one after
// another (mail, season-pass and class rewards start it on the screen manager's host).
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/routine.h"
#include "protocol/received_message.h"
#include "user/user_records.h"

namespace tavoril {

class PacketTable;

struct CardPackHandlers {
  // Card packs in the order they were given, each with what it held.
  using CardPackList = std::vector<std::pair<int32_t, std::vector<UserItemInfo>>>;

  static void Register(PacketTable& table);

  static void OnCardPackUpdate(const ReceivedMessage& message);
  static void OnRecvCardPackOpen(const ReceivedMessage& message);
  static void OnRecvCardPackReserveOpen(const ReceivedMessage& message);

  // One opening screen per pack, each shown once the one before has closed.
  static engine::Routine ConsecutiveCardPack(CardPackList list);
};

}  // namespace tavoril
