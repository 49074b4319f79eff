#include "ui/widget/icon.h"

#include "ui/screen/ui_manager.h"

namespace tavoril {

engine::Vec3 Icon::TooltipAnchor(engine::Vec2 pivot, engine::Vec2 size, engine::Vec3 position,
                                 engine::Vec2 canvasScale, PivotAlignment tooltipPos) {
  engine::Vec2 f = tooltipPos == PivotAlignment::Custom ? pivot : PivotPoint(tooltipPos);
  return {position.x + (f.x - pivot.x) * size.x * canvasScale.x,
          position.y + (f.y - pivot.y) * size.y * canvasScale.y, position.z};
}

void Icon::Awake() {
  if (!BackRectTransform) BackRectTransform = engine::HandleOf(&engine::ui::RectOf(GetObject()));
}

engine::Vec3 Icon::GetTooltipWorldPos() const {
  auto* rect = BackRectTransform.get();
  if (!rect) return GetObject().Position();
  engine::Vec2 scale{1, 1};
  if (UIManager::IsInstancing())
    if (auto* canvas = UIManager::Instance()->NowUICanvas.get()) {
      engine::Vec3 s = canvas->GetObject().GetTransform().localScale;
      scale = {s.x, s.y};
    }
  engine::ui::Rect r = rect->GetRect();
  return TooltipAnchor(rect->pivot, {r.width, r.height}, rect->GetObject().Position(), scale, tooltipPos);
}

}  // namespace tavoril
