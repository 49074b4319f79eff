#pragma once
// On a panel: keeps it at a 9:16 width of its height, never wider than its canvas.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace tavoril {

class UIPanelWidthChecker final : public engine::Component {
 public:
  static float WidthFor(float panelHeight, float canvasWidth);

  void Refresh();

  engine::Handle<engine::ui::RectTransform> Panel;
  engine::Handle<engine::ui::RectTransform> parent;
  engine::ui::Rect safeRect;
  engine::Handle<engine::ui::Canvas> canvas;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace tavoril
