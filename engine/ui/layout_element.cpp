/*
 * Works out a node's minimum, preferred and flexible size along one axis by merging its layout
 * group, its text and its LayoutElement, in that order. Results are remembered per measure and,
 * for a kept measure, on the rectangle itself, so a repeated request returns early.
 * TakesPartInLayout tells which nodes count at all.
 */
#include "engine/ui/layout_element.h"

#include <algorithm>

#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text_measure.h"

namespace engine::ui {

namespace {

LayoutSizes TextSizes(const Text& text, const RectTransform& rect, Axis axis) {
  auto fontSize = static_cast<float>(text.fontSize);
  if (axis == Axis::Horizontal) return {0, MeasureText(text.GetText(), fontSize, text.richText).width, 0};
  std::optional<float> wrap;
  // The height depends on the current width, so widths must be set before heights are measured.
  if (text.horizontalOverflow == HorizontalWrapMode::Wrap) wrap = rect.GetRect().width;
  return {0, MeasureText(text.GetText(), fontSize, text.richText, wrap).height, 0};
}

}  // namespace

float SizeAlong(const RectTransform& rect, Axis axis) {
  Rect r = rect.GetRect();
  return axis == Axis::Horizontal ? r.width : r.height;
}

LayoutSizes LayoutMeasure::operator()(const RectTransform& rect) {
  if (auto it = measured_.find(&rect); it != measured_.end()) return it->second;
  RectTransform::MeasuredSizes& kept = rect.measured_[static_cast<int>(axis_)];
  // Only a kept measure trusts sizes stored on the rectangle; others compute afresh.
  if (kept_ && kept.current) return measured_[&rect] = kept.sizes;
  const Object& node = rect.GetObject();
  LayoutSizes sizes;
  auto take = [&sizes](LayoutSizes s) {
    sizes.min = std::max(sizes.min, s.min);
    sizes.preferred = std::max(sizes.preferred, s.preferred);
    sizes.flexible = std::max(sizes.flexible, s.flexible);
  };
  // The group receives this same measure, so sizes it asks for through it share one map.
  if (auto* group = node.GetComponent<LayoutGroup>(); group && group->Enabled())
    take(group->CalculateLayout(*this));
  if (auto* text = node.GetComponent<Text>(); text && text->Enabled()) take(TextSizes(*text, rect, axis_));
  // Comes after the group and text because its values replace theirs, even with smaller ones.
  if (auto* element = node.GetComponent<LayoutElement>(); element && element->Enabled()) {
    bool h = axis_ == Axis::Horizontal;
    auto set = [](float& size, float value) {
      if (value >= 0) size = value;
    };
    set(sizes.min, h ? element->minWidth : element->minHeight);
    set(sizes.preferred, h ? element->preferredWidth : element->preferredHeight);
    set(sizes.flexible, h ? element->flexibleWidth : element->flexibleHeight);
  }
  // Preferred never ends below the minimum: a text 120 wide with preferredWidth 80 and minWidth
  // 100 gives 80, raised here to 100.
  sizes.preferred = std::max(sizes.preferred, sizes.min);
  measured_[&rect] = sizes;
  if (kept_) kept = {sizes, true, true};
  return sizes;
}

LayoutSizes MeasureLayout(const RectTransform& rect, Axis axis) {
  LayoutMeasure measure(axis);
  return measure(rect);
}

bool TakesPartInLayout(const Object& node) {
  if (!node.ActiveSelf() || node.IsDestroying() || !node.GetComponent<RectTransform>()) return false;
  auto* element = node.GetComponent<LayoutElement>();
  // A disabled LayoutElement cannot exclude its node, whatever ignoreLayout says.
  return !(element && element->Enabled() && element->ignoreLayout);
}

}  // namespace engine::ui
