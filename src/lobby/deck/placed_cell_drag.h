#pragma once
// The drags of the deck page's cells, cards and emoticons alike: the cell being placed follows the
// pointer over the page with its backdrop letting the pointer through to the cell under it, and
// its drop ends the placement; any other cell hands the drag to the page's scroll view.
#include "engine/core/object.h"
#include "engine/ui/pointer.h"

namespace tavoril {

// The cell's local position becomes the pointer's point in its parent, through the current screen
// canvas's camera.
void FollowPointer(engine::Object& cell, const engine::ui::PointerEventData& data);

template <typename Cell>
void BeginCellDrag(Cell& cell, engine::ui::PointerEventData& data) {
  auto* deck = cell.page.get();
  if (cell.PossibleDrag) {
    if (auto* bg = cell.BG.get()) bg->raycastTarget = false;
    if (deck) cell.GetObject().SetParent(&deck->GetObject(), true);
  } else if (deck && deck->swipe) {
    deck->swipe->OnBeginDrag(data);
  }
  cell.IsDragging = true;
}

template <typename Cell>
void DragCell(Cell& cell, engine::ui::PointerEventData& data) {
  auto* deck = cell.page.get();
  if (cell.PossibleDrag)
    FollowPointer(cell.GetObject(), data);
  else if (deck && deck->swipe)
    deck->swipe->OnDrag(data);
}

// `drop` runs on the page when the cell being placed is let go.
template <typename Cell, typename Drop>
void EndCellDrag(Cell& cell, engine::ui::PointerEventData& data, Drop drop) {
  auto* deck = cell.page.get();
  if (cell.PossibleDrag) {
    if (auto* bg = cell.BG.get()) bg->raycastTarget = true;
    if (deck) drop(*deck);
  } else if (deck && deck->swipe) {
    deck->swipe->OnEndDrag(data);
  }
  cell.IsDragging = false;
}

}  // namespace tavoril
