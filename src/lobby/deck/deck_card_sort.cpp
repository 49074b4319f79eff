/*
 * Turns a sort order into what the sort button shows and into the keys a card is compared by. Both
 * functions switch over the same six orders, and a value outside them falls through to ascending
 * grade in each, so the button and the grid still agree.
 */
#include "lobby/deck/deck_card_sort.h"

namespace tavoril {

DeckSortLook DeckSortLookOf(DeckCardSort order) {
  switch (order) {
    case DeckCardSort::CardGradeDessending:
      return {"Button_Sorting01", true};
    case DeckCardSort::CardGradeAsending:
      return {"Button_Sorting01", false};
    case DeckCardSort::CardLevelDessending:
      return {"Button_Sorting02", true};
    case DeckCardSort::CardLevelAsending:
      return {"Button_Sorting02", false};
    case DeckCardSort::CardClassDessending:
      return {"Button_Sorting03", true};
    case DeckCardSort::CardClassAsending:
      return {"Button_Sorting03", false};
  }
  return {"Button_Sorting01", false};
}

// Negating the first key lets one ascending comparison serve both directions: levels 3 and 5 under
// CardLevelDessending become -3 and -5, so the level 5 card comes first. CardID comes last and
// settles what the other two leave equal.
DeckSortKeys DeckSortKeysOf(const CardDataInfo& card, DeckCardSort order) {
  const int64_t rating = card.CardRating, level = card.Level, cls = card.CardClassType, id = card.CardID;
  switch (order) {
    case DeckCardSort::CardGradeDessending:
      return {-rating, level, id};
    case DeckCardSort::CardGradeAsending:
      return {rating, level, id};
    case DeckCardSort::CardLevelDessending:
      return {-level, rating, id};
    case DeckCardSort::CardLevelAsending:
      return {level, rating, id};
    case DeckCardSort::CardClassDessending:
      return {-cls, rating, id};
    case DeckCardSort::CardClassAsending:
      return {cls, rating, id};
  }
  return {rating, level, id};
}

}  // namespace tavoril
