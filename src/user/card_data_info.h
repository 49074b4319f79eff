#pragma once
// One card of the player's collection: how many are owned, its level, its level-up progress and
// the paths of its rating and class pictures.
#include <cstdint>
#include <string>

#include "data/tbl.h"

namespace tavoril {

// A colour with 8 bits per channel.
struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color32&) const = default;
};

class CardDataInfo {
 public:
  int32_t CardID = 0;
  int32_t CardCount = 0;  // 0: not owned
  int32_t Level = 0;
  int32_t StartLevel = 0;
  int32_t CardRating = 0;
  std::string CardName;
  int32_t CardClassType = 0;
  TBL::E_CARDTYPE CardType = TBL::E_CARDTYPE::Character;
  int32_t NowCardCount = 0;        // gathered toward the next level; -1: no next level
  int32_t NextCardLevelCount = 0;  // needed for the next level; -1: none
  bool NewCard = false;            // not yet seen by the player

  // Sets the three values and copies the card's table data; a level below the start level is
  // raised to it. An id without its card row keeps the table data it had.
  void SetCardData(int32_t id, int32_t count, int32_t level);
  // Recomputes NowCardCount and NextCardLevelCount from the upgrade steps of the rating.
  void CardDataRefresh();
  // Owned, with known progress that has reached the next level.
  bool CanLevelUp() const;

  std::string CardClassIcon_Path() const;
  std::string RatingBG_Path() const;
  std::string RatingInfoBG_Path() const;
  std::string RatingIcon_Path() const;
  Color32 RatingColor() const;
};

}  // namespace tavoril
