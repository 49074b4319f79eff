/*
 * Places and shows the tooltips on behalf of the kinds derived from Tooltip. A kind fills its
 * parts, may set tooltipPivot, and then calls ShowAt or ShowNextFrameAt, which both place it
 * through SetPos. The pivot must be set before that call, since SetPos is where it is applied.
 */
#include "ui/tooltip/tooltip.h"

#include "app/coroutine_ex.h"
#include "data/tbl.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {

engine::Vec2 PivotPoint(PivotAlignment alignment) {
  switch (alignment) {
    case PivotAlignment::Center: return {0.5f, 0.5f};
    case PivotAlignment::TopLeft: return {0, 1};
    case PivotAlignment::TopCenter: return {0.5f, 1};
    case PivotAlignment::TopRight: return {1, 1};
    case PivotAlignment::LeftCenter: return {0, 0.5f};
    case PivotAlignment::RightCenter: return {1, 0.5f};
    case PivotAlignment::BottomLeft: return {0, 0};
    case PivotAlignment::BottomCenter: return {0.5f, 0};
    case PivotAlignment::BottomRight: return {1, 0};
    // Custom has no point of its own here and gives the bottom left, as does a value outside the
    // enum.
    case PivotAlignment::Custom: return {0, 0};
  }
  return {0, 0};
}

std::string StringTableText(const std::string& key, const std::string& fallback) {
  auto row = TBL::STRINGTABLEDATA_TABLE::FindById(key);
  return row ? row->Description : fallback;
}

// A kind overrides the overload it supports; a call to the other one ends in these empty bodies.
void Tooltip::SetToolTip(int, engine::Vec3, PivotAlignment) {}
void Tooltip::SetToolTip(const std::string&, engine::Vec3, PivotAlignment) {}

void Tooltip::SetPos(engine::Vec3 worldPosition) {
  auto* rect = TooltipRectTransform.get();
  // Without a rectangle handle, the tooltip's own object is the one moved.
  engine::Object& placed = rect ? rect->GetObject() : GetObject();
  int pivot = static_cast<int>(tooltipPivot);
  // The range runs from Center (0) to Custom (9); outside it the rectangle keeps its pivot and
  // scale.
  if (rect && pivot >= 0 && pivot <= 9) {
    rect->pivot = PivotPoint(tooltipPivot);
    placed.GetTransform().localScale = engine::Vec3::One();
  }
  auto* canvas = UIManager::IsInstancing() ? UIManager::Instance()->NowUICanvas.get() : nullptr;
  // With no current canvas the position stays as it was, though the pivot and scale above are
  // already applied.
  if (!canvas) return;
  switch (canvas->renderMode) {
    case engine::ui::RenderMode::ScreenSpaceOverlay:
      placed.SetPosition(worldPosition);
      break;
    case engine::ui::RenderMode::ScreenSpaceCamera:
    case engine::ui::RenderMode::WorldSpace:
      // In these modes the world point is first converted into the canvas's space and then used as
      // a local position.
      placed.GetTransform().localPosition = canvas->GetObject().InverseTransformPoint(worldPosition);
      break;
  }
}

void Tooltip::ShowAt(engine::Vec3 worldPosition) {
  GetObject().SetActive(true);
  SetPos(worldPosition);
}

void Tooltip::ShowNextFrameAt(engine::Vec3 worldPosition) {
  SetPos(worldPosition);
  // The tooltip can be destroyed before the next update, so the callback captures a handle rather
  // than this.
  CoroutineEx::StartNextUpdateCallback([self = GetHandle<Tooltip>()] {
    if (auto* tooltip = self.get()) tooltip->GetObject().SetActive(true);
  });
}

}  // namespace tavoril
