#pragma once
// The deck page's replies: a deck slot changed (3,4) and one card's level and copies (3,16).
#include "protocol/received_message.h"

namespace tavoril {

class PacketTable;

struct DeckHandlers {
  static constexpr int32_t kDeckUpdateSound = 100005;

  static void Register(PacketTable& table);

  static void OnUserDeckUpdate(const ReceivedMessage& message);
  static void OnUserCardUpdate(const ReceivedMessage& message);
};

}  // namespace tavoril
