#include "engine/ui/layout_element.h"

#include <algorithm>
#include <bit>
#include <typeinfo>

#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text_measure.h"

namespace engine::ui {

namespace {

LayoutSizes TextSizes(const Text& text, const RectTransform& rect, Axis axis) {
  auto fontSize = static_cast<float>(text.fontSize);
  if (axis == Axis::Horizontal) return {0, MeasureText(text.GetText(), fontSize, text.richText).width, 0};
  std::optional<float> wrap;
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
  const Object& node = rect.GetObject();
  LayoutSizes sizes;
  auto take = [&sizes](LayoutSizes s) {
    sizes.min = std::max(sizes.min, s.min);
    sizes.preferred = std::max(sizes.preferred, s.preferred);
    sizes.flexible = std::max(sizes.flexible, s.flexible);
  };
  if (auto* group = node.GetComponent<LayoutGroup>(); group && group->Enabled())
    take(group->CalculateLayout(*this));
  if (auto* text = node.GetComponent<Text>(); text && text->Enabled()) take(TextSizes(*text, rect, axis_));
  if (auto* element = node.GetComponent<LayoutElement>(); element && element->Enabled()) {
    bool h = axis_ == Axis::Horizontal;
    auto set = [](float& size, float value) {
      if (value >= 0) size = value;
    };
    set(sizes.min, h ? element->minWidth : element->minHeight);
    set(sizes.preferred, h ? element->preferredWidth : element->preferredHeight);
    set(sizes.flexible, h ? element->flexibleWidth : element->flexibleHeight);
  }
  sizes.preferred = std::max(sizes.preferred, sizes.min);
  measured_[&rect] = sizes;
  return sizes;
}

LayoutSizes MeasureLayout(const RectTransform& rect, Axis axis) {
  LayoutMeasure measure(axis);
  return measure(rect);
}

void LayoutInputs::Add(float f) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(f))); }

void AddNodeInputs(LayoutInputs& inputs, const Object& node) {
  inputs.Add(&node);
  inputs.Add(node.ActiveSelf());
  inputs.Add(node.IsDestroying());
  // One walk over the parts, each seen by identity, so one added or removed shows too.
  for (auto& c : node.Components()) {
    inputs.Add(c.get());
    const std::type_info& type = typeid(*c);
    if (type == typeid(RectTransform)) {
      auto* rect = static_cast<const RectTransform*>(c.get());
      inputs.Add(rect->anchorMin);
      inputs.Add(rect->anchorMax);
      inputs.Add(rect->pivot);
      inputs.Add(rect->sizeDelta);
    } else if (type == typeid(LayoutElement)) {
      auto* element = static_cast<const LayoutElement*>(c.get());
      inputs.Add(element->Enabled());
      inputs.Add(element->ignoreLayout);
      for (float v : {element->minWidth, element->minHeight, element->preferredWidth,
                      element->preferredHeight, element->flexibleWidth, element->flexibleHeight})
        inputs.Add(v);
    } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
      inputs.Add(text->Enabled());
      inputs.Add(text->TextVersion());
      inputs.Add(text->fontSize);
      inputs.Add(text->richText);
      inputs.Add(static_cast<int>(text->horizontalOverflow));
    } else if (auto* controller = dynamic_cast<const LayoutController*>(c.get())) {
      inputs.Add(controller->Enabled());
    }
  }
}

bool TakesPartInLayout(const Object& node) {
  if (!node.ActiveSelf() || node.IsDestroying() || !node.GetComponent<RectTransform>()) return false;
  auto* element = node.GetComponent<LayoutElement>();
  return !(element && element->Enabled() && element->ignoreLayout);
}

}  // namespace engine::ui
