/*
 * Moves a cell under the pointer by turning the screen point into the local space of the cell's
 * parent; without a canvas, a parent rect or a converted point the cell stays put.
 */
#include "lobby/deck/placed_cell_drag.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {

void FollowPointer(engine::Object& cell, const engine::ui::PointerEventData& data) {
  auto* canvas = UIManager::Instance()->NowUICanvas.get();
  auto* parent = cell.Parent();
  auto* parentRect = parent ? parent->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!canvas || !parentRect) return;
  engine::Vec2 local;
  if (engine::ui::ScreenPointToLocalPointInRectangle(*parentRect, data.position, canvas->worldCamera.get(), local))
    cell.GetTransform().localPosition = {local.x, local.y, 0};
}

}  // namespace tavoril
