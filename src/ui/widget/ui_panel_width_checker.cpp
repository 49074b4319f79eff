/*
 * Fits a panel's width to its height, once at start and again whenever its rectangle differs from
 * the one last measured.
 */
#include "ui/widget/ui_panel_width_checker.h"

#include <algorithm>

#include "engine/core/world.h"

namespace tavoril {

float UIPanelWidthChecker::WidthFor(float panelHeight, float canvasWidth) {
  // A height of 1600 gives 900, or 800 on a canvas 800 wide.
  return std::min(panelHeight * 9.0f / 16.0f, canvasWidth);
}

void UIPanelWidthChecker::Start() {
  auto* rect = GetObject().GetComponent<engine::ui::RectTransform>();
  if (!rect) {
    engine::Destroy(this);
    return;
  }
  Panel = engine::HandleOf(rect);
  parent = engine::HandleOf(rect->ParentRect());
  if (!canvas) {
    // The search begins at the parent, so a canvas on the panel itself is not taken.
    engine::Object* above = GetObject().Parent();
    canvas = engine::HandleOf(above ? above->GetComponentInParent<engine::ui::Canvas>() : nullptr);
  }
  Refresh();
}

void UIPanelWidthChecker::Update() {
  if (auto* panel = Panel.get(); panel && panel->GetRect() != safeRect) Refresh();
}

void UIPanelWidthChecker::Refresh() {
  auto* panel = Panel.get();
  if (!panel) return;
  // Stored before the width is written, so a resulting change of the rectangle triggers another
  // refresh.
  safeRect = panel->GetRect();
  float width = safeRect.height * 9.0f / 16.0f;
  if (auto* c = canvas.get()) width = WidthFor(safeRect.height, engine::ui::RectOf(c->GetObject()).GetRect().width);
  panel->sizeDelta = {width, 0};
}

}  // namespace tavoril
