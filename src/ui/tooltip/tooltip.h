#pragma once
// The base of the tooltips: a rectangle placed at a world position by one of nine pivots, and the
// two fill-and-show operations that each kind overrides.
#include <cstdint>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace tavoril {

enum class PivotAlignment : int32_t {
  Center = 0,
  TopLeft = 1,
  TopCenter = 2,
  TopRight = 3,
  LeftCenter = 4,
  RightCenter = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
  Custom = 9,
};

// The point of a rectangle that the alignment names, as fractions of its size from the bottom left.
engine::Vec2 PivotPoint(PivotAlignment alignment);

class Tooltip : public engine::Component {
 public:
  virtual void SetToolTip(int id, engine::Vec3 worldPosition, PivotAlignment alignment);
  virtual void SetToolTip(const std::string& key, engine::Vec3 worldPosition, PivotAlignment alignment);

  void SetPos(engine::Vec3 worldPosition);

  engine::Handle<engine::ui::Image> BackImage;
  engine::Handle<engine::ui::RectTransform> TooltipRectTransform;
  PivotAlignment tooltipPivot = PivotAlignment::BottomLeft;
  engine::Handle<engine::Object> targetTransform;

 protected:
  // Shows the tooltip and places it at once.
  void ShowAt(engine::Vec3 worldPosition);
  // Places the tooltip now and shows it on the next frame (unless it is gone by then).
  void ShowNextFrameAt(engine::Vec3 worldPosition);
};

// The string-table text of a key; `fallback` when the key has no row.
std::string StringTableText(const std::string& key, const std::string& fallback);

}  // namespace tavoril
