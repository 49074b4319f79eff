#pragma once
// The six orders of the collection grid. Each sorts on three keys of the card's record: the first
// one in the order's direction, the two that break ties always ascending.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "user/card_data_info.h"

namespace tavoril {

enum class DeckCardSort : int32_t {
  CardGradeDessending = 0,
  CardGradeAsending = 1,
  CardLevelDessending = 2,
  CardLevelAsending = 3,
  CardClassDessending = 4,
  CardClassAsending = 5,
};

// The next order of the sort button; the last wraps to the first.
inline DeckCardSort NextDeckCardSort(DeckCardSort order) {
  const int32_t next = static_cast<int32_t>(order) + 1;
  return static_cast<DeckCardSort>(next > 5 ? 0 : next);
}

struct DeckSortLook {
  const char* captionKey;  // string-table key of the sort button's caption
  bool descending;         // which arrow shows
};

DeckSortLook DeckSortLookOf(DeckCardSort order);

// The three keys of a record in an order, the first negated when it sorts descending.
struct DeckSortKeys {
  int64_t first = 0, second = 0, third = 0;
  auto operator<=>(const DeckSortKeys&) const = default;
};
DeckSortKeys DeckSortKeysOf(const CardDataInfo& card, DeckCardSort order);

// A stable sort of items by the record `recordOf(item)` gives.
template <typename T, typename RecordOf>
void SortDeckCards(std::vector<T>& items, DeckCardSort order, RecordOf recordOf) {
  std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) {
    return DeckSortKeysOf(recordOf(a), order) < DeckSortKeysOf(recordOf(b), order);
  });
}

}  // namespace tavoril
