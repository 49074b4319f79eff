/*
 * Compares the safe area with the stored one each frame; a change runs the listeners, then
 * SetScale.
 */
#include "ui/screen/canvas_scaler_setting.h"

namespace tavoril {

float CanvasScalerSetting::MatchFor(const engine::ui::Rect& safeArea) {
  if (safeArea.width <= 0) return 1;
  // 1080 by 2400 gives 2.22, so 0; 1200 by 1600 gives 1.33, so 1.
  return safeArea.height / safeArea.width > 1.6f ? 0.0f : 1.0f;
}

void CanvasScalerSetting::Awake() { scaler = engine::HandleOf(GetObject().GetComponent<engine::ui::CanvasScaler>()); }

void CanvasScalerSetting::Update() {
  if (engine::ui::Screen::SafeArea() == safeRect) return;
  resolution.Invoke();
  SetScale();
}

void CanvasScalerSetting::SetScale() {
  auto* s = scaler.get();
  if (!s) return;
  safeRect = engine::ui::Screen::SafeArea();
  s->matchWidthOrHeight = MatchFor(safeRect);
}

}  // namespace tavoril
