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
  Padding padding;
  void ForceRebuild() { LayoutRebuilder::ForceRebuild(RectOf(GetObject())); }
  // The group's own sizes along the measure's axis, from its children's.
  virtual LayoutSizes CalculateLayout(LayoutMeasure& measure) const = 0;
  // The children that take part, in order.
  std::vector<RectTransform*> Children() const;

 protected:
  void AddInputs(LayoutInputs& inputs) const override;
  // The padding before and after the content along an axis.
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
  float spacing = 0;
  // Whether the group sets its children's sizes from their layout sizes; else they keep their own.
  bool childControlWidth = false;
  bool childControlHeight = false;
  // Whether children share out the room left over as if at least 1 flexible.
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  LayoutSizes CalculateLayout(LayoutMeasure& measure) const override;
  void SetLayout(LayoutMeasure& measure) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(Axis along) : along_(along) {}
  void AddInputs(LayoutInputs& inputs) const override;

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
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  // Preferred: the constrained count of columns (or rows), or for Flexible every cell in one row;
  // the other axis holds as many rows (or columns) as the cells need.
  LayoutSizes CalculateLayout(LayoutMeasure& measure) const override;
  void SetLayout(LayoutMeasure& measure) override;

 protected:
  void AddInputs(LayoutInputs& inputs) const override;

 private:
  // Columns as placed: for Flexible, as many as fit the group's width.
  int Columns(int cells) const;
  float Extent(Axis axis, int cells) const;
};

}  // namespace engine::ui
