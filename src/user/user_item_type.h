#pragma once
// The kinds of item the player holds: the values of ITEMDATA.ItemType and the keys of the ticket
// map.
#include <cstdint>

namespace tavoril {

enum class UserItemType : int32_t {
  None = 0,
  Gold = 1,
  Cash = 2,
  QuestPoint = 11,
  HonorPoint = 12,
  RoyalPassPoint = 13,
  MasteryPoint = 14,
  Exp = 15,
  Trophy = 21,
  MaxTrophy = 22,
  Card = 101,
  CardPack = 102,
  PVPTicket = 201,
  PVETicket = 202,
  CoopTicket = 203,
  SeasonPassTicket = 204,
  SeasonPassTier = 205,
  SeasonPassGoldPoint = 206,
  SeasonPassGold = 207,
};

struct UserInfoContents {
  static constexpr int MAX_CARDPACK_SLOTCOUNT = 4;
};

}  // namespace tavoril
