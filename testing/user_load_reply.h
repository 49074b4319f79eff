#pragma once
// The game server's side of the user-data load: a short description of the player's state and
// the S2C_User_Load_Data reply built from it with the server's own message builders.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/message_builder.h"

namespace tavoril::loopback {

struct LoadCard {
  int32_t id = 0;
  int32_t level = 1;
  int32_t count = 1;
};

struct LoadBox {
  uint8_t slot = 0;
  int32_t id = 0;
  int8_t cls = 1;
  int64_t openTime = 0;
  int64_t waitTime = 0;
  int64_t reserveTime = 0;
};

struct LoadTicket {
  int32_t id = 0;
  int32_t count = 0;
  int32_t maxCount = 0;
  int64_t nextResetTime = 0;
};

struct LoadItem {
  int32_t id = 0;
  int32_t count = 0;
};

// Defaults: a signed-in player past the tutorial, on level 1 of class 1, with one deck.
struct UserLoadDescription {
  int32_t result = 0;
  std::string nickName = "Tester";
  int32_t win = 0;
  int32_t lose = 0;
  std::vector<LoadCard> cards;
  std::vector<std::vector<int32_t>> decks;
  int32_t uniqueMapID = 0;
  int32_t keyNumber = 0;
  int32_t userClass = 1;
  std::vector<LoadItem> items;
  int32_t postCount = 0;
  int32_t unreadPostCount = 0;
  std::vector<LoadBox> boxes;
  uint8_t questChanged = 0;
  int32_t mazeThemeID = 1;
  std::vector<int32_t> clearedMazes;
  uint8_t useDeckID = 0;
  uint8_t userLevel = 1;
  int32_t preferCardID = 0;
  int32_t questCardPackID = 0;
  int32_t questNeedPoint = 0;
  std::vector<LoadTicket> tickets;
  uint8_t maxCoopRound = 0;
  std::string uid = "uid-1";
  int32_t tutorial = 1 | 64;
};

OutgoingMessage BuildUserLoadData(const UserLoadDescription& d);

// A description from a JSON object whose members are named as the fields above ("cards" and
// "items" as objects of their fields, "decks" as lists of card ids); a member left out keeps its
// default. Throws std::exception on a text that is not such an object.
UserLoadDescription UserLoadDescriptionFromJson(std::string_view text);

}  // namespace tavoril::loopback
