#pragma once
// Layout groups place the children that take part in layout (active, not ignoring it): in a row,
// in a column or in a grid, from the top left. A group drives its children's positions along both
// axes, and their sizes where it controls them (always in a grid); it sizes nothing of its own.
#include "engine/core/object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public LayoutController {
 public:
  // The group's padding, each side a setting of its own.
  class PaddingSetting {
   public:
    explicit PaddingSetting(Component& owner)
        : left(owner, 0, false), right(owner, 0, false), top(owner, 0, false), bottom(owner, 0, false) {}
    PaddingSetting& operator=(const Padding& p) {
      left = p.left;
      right = p.right;
      top = p.top;
      bottom = p.bottom;
      return *this;
    }
    LayoutSetting<float> left, right, top, bottom;
  };
  PaddingSetting padding{*this};
  void ForceRebuild() { LayoutRebuilder::ForceRebuild(RectOf(GetObject())); }
  // The group's own sizes along the measure's axis, from its children's.
  virtual LayoutSizes CalculateLayout(LayoutMeasure& measure) const = 0;
  // The children that take part, in order.
  std::vector<RectTransform*> Children() const;
  // Whether the group places each child along the axis whatever its siblings' sizes, and then
  // places one child alone.
  virtual bool PlacesEachChildAlone(Axis) const { return false; }
  virtual void PlaceChild(RectTransform&, LayoutMeasure& measure) { SetLayout(measure); }

 protected:  // The padding before and after the content along an axis.
  float PaddingBefore(Axis axis) const { return axis == Axis::Horizontal ? padding.left : padding.top; }
  float PaddingTotal(Axis axis) const {
    return axis == Axis::Horizontal ? padding.left + padding.right : padding.top + padding.bottom;
  }
  // A child's size along an axis as it stands, or as its own fitter will make it.
  static float CurrentSize(const RectTransform& child, LayoutMeasure& measure);
  // Puts a child of `size` with its leading edge (left, or top) `offset` from the group's along the
  // axis, and sets it to that size when the group drives it.
  void SetChildAlong(RectTransform& child, Axis axis, float offset, float size, bool setSize) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  LayoutSetting<float> spacing{*this, 0, false};
  // Whether the group sets its children's sizes from their layout sizes; else they keep their own.
  LayoutSetting<bool> childControlWidth{*this, false, false};
  LayoutSetting<bool> childControlHeight{*this, false, false};
  // Whether children share out the room left over as if at least 1 flexible.
  LayoutSetting<bool> childForceExpandWidth{*this, false, false};
  LayoutSetting<bool> childForceExpandHeight{*this, false, false};

  LayoutSizes CalculateLayout(LayoutMeasure& measure) const override;
  void SetLayout(LayoutMeasure& measure) override;
  bool PlacesEachChildAlone(Axis axis) const override { return axis != along_; }
  void PlaceChild(RectTransform& child, LayoutMeasure& measure) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(Axis along) : along_(along) {}

 private:
  bool Controls(Axis axis) const { return axis == Axis::Horizontal ? childControlWidth : childControlHeight; }
  LayoutSizes ChildSizes(RectTransform& child, LayoutMeasure& measure) const;
  Axis along_;  // the axis the children follow each other along
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(Axis::Horizontal) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(Axis::Vertical) {}
};

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  LayoutSetting<Vec2> cellSize{*this, {100, 100}, false};
  LayoutSetting<Vec2> spacing{*this, {0, 0}, false};
  LayoutSetting<Constraint> constraint{*this, Constraint::Flexible, false};
  LayoutSetting<int> constraintCount{*this, 2, false};

  // Preferred: the constrained count of columns (or rows), or for Flexible every cell in one row;
  // the other axis holds as many rows (or columns) as the cells need.
  LayoutSizes CalculateLayout(LayoutMeasure& measure) const override;
  void SetLayout(LayoutMeasure& measure) override;

 private:
  // Columns as placed: for Flexible, as many as fit the group's width.
  int Columns(int cells) const;
  float Extent(Axis axis, int cells) const;
};

}  // namespace engine::ui
