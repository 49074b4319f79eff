/*
 * Measures the children of rows, columns and grids and places them, one axis at a time.
 * CalculateLayout turns the children's needs into the group's own sizes; SetLayout shares out the
 * room the group really has, and each placement ends in SetChildAlong. Widths must be laid out
 * before heights, since a Flexible grid reads its present width to find its number of rows.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/content_size_fitter.h"

namespace engine::ui {

// Groups.

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  for (Object* c : GetObject().Children())
    if (TakesPartInLayout(*c)) out.push_back(c->GetComponent<RectTransform>());
  return out;
}

// The pass lets a child's fitter run after the group has placed the child, so the size it is about
// to set is asked for here; the rectangle alone could still hold the old one.
float LayoutGroup::CurrentSize(const RectTransform& child, LayoutMeasure& measure) {
  if (auto fitted = ContentSizeFitter::FittedSize(child, measure)) return *fitted;
  return SizeAlong(child, measure.GetAxis());
}

void LayoutGroup::SetChildAlong(RectTransform& child, Axis axis, float offset, float size,
                                bool setSize) const {
  if (setSize) SetSizeAlong(child, axis, size);
  Rect group = RectOf(GetObject()).GetRect();
  bool h = axis == Axis::Horizontal;
  // The pivot's place in the group, and the point its anchored position counts from.
  float pivot = h ? child.pivot.x : child.pivot.y;
  float anchor = h ? child.anchorMin.x + (child.anchorMax.x - child.anchorMin.x) * pivot
                   : child.anchorMin.y + (child.anchorMax.y - child.anchorMin.y) * pivot;
  // A vertical offset counts down from the top while y grows upward. In a group spanning -100 to
  // 100, a child of size 50 with pivot 0.5 at offset 10 gets x = -65 or y = 65.
  float local = h ? group.xMin() + offset + pivot * size : group.yMax() - offset - (1 - pivot) * size;
  float reference = h ? group.x + anchor * group.width : group.y + anchor * group.height;
  Vec2 anchored = child.AnchoredPosition();
  float& along = h ? anchored.x : anchored.y;
  const Vec3& now = child.GetObject().GetTransform().localPosition;
  // Both tests are needed: AnchoredPosition may still count from the reference kept before the
  // group was resized. When a group with pivot 0.5 grows from 100 to 200, a left-anchored child of
  // size 50 at offset 0 still reads 25, yet must move from -25 to -75.
  if (along == local - reference && (h ? now.x : now.y) == local) return;
  along = local - reference;
  child.SetAnchoredPosition(anchored);
}

// Rows and columns.

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, LayoutMeasure& measure) const {
  Axis axis = measure.GetAxis();
  LayoutSizes sizes;
  if (Controls(axis)) {
    sizes = measure(child);
  } else {
    float size = CurrentSize(child, measure);
    sizes = {size, size, 0};
  }
  if (axis == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight)
    sizes.flexible = std::max(sizes.flexible, 1.0f);
  return sizes;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateLayout(LayoutMeasure& measure) const {
  Axis axis = measure.GetAxis();
  auto children = Children();
  LayoutSizes total;
  for (auto* c : children) {
    LayoutSizes s = ChildSizes(*c, measure);
    if (axis == along_) {
      total.min += s.min;
      total.preferred += s.preferred;
      total.flexible += s.flexible;
    } else {
      total.min = std::max(total.min, s.min);
      total.preferred = std::max(total.preferred, s.preferred);
      total.flexible = std::max(total.flexible, s.flexible);
    }
  }
  float extra = PaddingTotal(axis);
  // The empty check matters: size() is unsigned, so size() - 1 would wrap to a huge count.
  if (axis == along_ && !children.empty()) extra += spacing * static_cast<float>(children.size() - 1);
  total.min += extra;
  total.preferred += extra;
  return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(LayoutMeasure& measure) {
  Axis axis = measure.GetAxis();
  auto children = Children();
  bool control = Controls(axis);
  float inner = SizeAlong(RectOf(GetObject()), axis) - PaddingTotal(axis);
  float before = PaddingBefore(axis);
  if (axis != along_) {
    for (auto* c : children) PlaceChild(*c, measure);
    return;
  }
  std::vector<LayoutSizes> sizes;
  float sumMin = 0, sumPreferred = 0, sumFlexible = 0;
  for (auto* c : children) {
    sizes.push_back(ChildSizes(*c, measure));
    sumMin += sizes.back().min;
    sumPreferred += sizes.back().preferred;
    sumFlexible += sizes.back().flexible;
  }
  if (!children.empty()) inner -= spacing * static_cast<float>(children.size() - 1);
  // Below the preferred total every child gives up the same share of its way down to its minimum;
  // above it the flexible ones share out the rest.
  float squeeze =
      sumPreferred > sumMin ? std::clamp((inner - sumMin) / (sumPreferred - sumMin), 0.0f, 1.0f) : 0;
  float pos = before;
  for (size_t i = 0; i < children.size(); ++i) {
    const LayoutSizes& s = sizes[i];
    // With minimums 20 and 40, preferred sizes 50 and 100 and an inner room of 105, squeeze is 45
    // / 90 = 0.5 and the slots are 35 and 70. With room 210 and flexible 1 and 2, the spare 60
    // splits into 20 and 40, giving 70 and 140.
    float slot = s.min + (s.preferred - s.min) * squeeze;
    if (inner >= sumPreferred && sumFlexible > 0)
      slot = s.preferred + (inner - sumPreferred) * s.flexible / sumFlexible;
    // An uncontrolled child keeps its size at the slot's leading edge; the next one still starts
    // after the whole slot.
    SetChildAlong(*children[i], axis, pos, control ? slot : s.preferred, control);
    pos += slot + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::PlaceChild(RectTransform& child, LayoutMeasure& measure) {
  Axis axis = measure.GetAxis();
  if (axis == along_) return SetLayout(measure);
  bool control = Controls(axis);
  float inner = SizeAlong(RectOf(GetObject()), axis) - PaddingTotal(axis);
  LayoutSizes s = ChildSizes(child, measure);
  // Only a flexible child grows past its preferred size. Taking at least s.min keeps the clamp's
  // bounds in order: a minimum of 40 in a room of 30 gives 40, and the child sticks out.
  float most = std::max(s.min, s.flexible > 0 ? inner : s.preferred);
  SetChildAlong(child, axis, PaddingBefore(axis), control ? std::clamp(inner, s.min, most) : s.preferred, control);
}

// Grids.

int GridLayoutGroup::Columns(int cells) const {
  if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount.Value());
  if (constraint == Constraint::FixedRowCount) {
    int rows = std::max(1, constraintCount.Value());
    return std::max(1, (cells + rows - 1) / rows);
  }
  float width = SizeAlong(RectOf(GetObject()), Axis::Horizontal) - padding.left - padding.right;
  // n columns take n cells and n - 1 gaps, so one gap is added before dividing: a width of 320
  // with cells of 100 and gaps of 10 gives 330 / 110 = 3.
  return std::max(1, static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
}

float GridLayoutGroup::Extent(Axis axis, int cells) const {
  if (cells <= 0) return 0;
  bool h = axis == Axis::Horizontal;
  return static_cast<float>(cells) * (h ? cellSize.x : cellSize.y) +
         static_cast<float>(cells - 1) * (h ? spacing.x : spacing.y);
}

LayoutSizes GridLayoutGroup::CalculateLayout(LayoutMeasure& measure) const {
  Axis axis = measure.GetAxis();
  int cells = static_cast<int>(Children().size());
  float pad = PaddingTotal(axis);
  if (axis == Axis::Horizontal) {
    if (constraint == Constraint::Flexible)
      return {pad + Extent(axis, std::min(cells, 1)), pad + Extent(axis, cells), 0};
    // Columns never returns less than 1, so an empty group with fixed rows gets its 0 here; a
    // fixed column count is reserved even without cells.
    int columns = constraint == Constraint::FixedColumnCount ? std::max(1, constraintCount.Value())
                  : cells == 0                               ? 0
                                                             : Columns(cells);
    return {pad + Extent(axis, columns), pad + Extent(axis, columns), 0};
  }
  int rows = constraint == Constraint::FixedRowCount ? std::max(1, constraintCount.Value())
                                                     : (cells + Columns(cells) - 1) / Columns(cells);
  return {pad + Extent(axis, rows), pad + Extent(axis, rows), 0};
}

void GridLayoutGroup::SetLayout(LayoutMeasure& measure) {
  Axis axis = measure.GetAxis();
  auto children = Children();
  int columns = Columns(static_cast<int>(children.size()));
  bool h = axis == Axis::Horizontal;
  float step = h ? cellSize.x + spacing.x : cellSize.y + spacing.y;
  for (size_t i = 0; i < children.size(); ++i) {
    int index = static_cast<int>(i);
    // Cells fill row by row under each constraint: with 3 columns, index 4 lands in column 1 of
    // row 1, counted from 0.
    int line = h ? index % columns : index / columns;
    SetChildAlong(*children[i], axis, PaddingBefore(axis) + static_cast<float>(line) * step,
                  h ? cellSize.x : cellSize.y, true);
  }
}

}  // namespace engine::ui
