#pragma once
// The sizes layouts ask of a node, per axis: the least it needs, what it would like, and its
// share of the room left over (flexible). They come from its text (the measured extent), its
// layout group (from its children) and a LayoutElement, whose set values win; images and plain
// panels give none.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/layout_setting.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class LayoutElement final : public Component {
 public:
  // A negative value leaves that size to the node's text or layout group.
  LayoutSetting<float> minWidth{*this, -1, true}, minHeight{*this, -1, true};
  LayoutSetting<float> preferredWidth{*this, -1, true}, preferredHeight{*this, -1, true};
  LayoutSetting<float> flexibleWidth{*this, -1, true}, flexibleHeight{*this, -1, true};
  // Left out by its parent's layout group: neither measured nor placed.
  LayoutSetting<bool> ignoreLayout{*this, false, true};

 protected:
  void OnEnable() override { NoteLayoutChanged(GetObject(), true); }
  void OnDisable() override { NoteLayoutChanged(GetObject(), true); }
};

// The size of a rectangle along an axis.
float SizeAlong(const RectTransform& rect, Axis axis);

// Measures nodes along one axis, each once: a layout pass keeps one for every node it measures.
// A vertical size follows the widths set before it (a wrapping text). The pass's measures also
// keep each node's sizes on its rectangle until something they come from changes, so a node
// nothing changed in is not measured again.
class LayoutMeasure {
 public:
  explicit LayoutMeasure(Axis axis, bool kept = false) : axis_(axis), kept_(kept) {}
  Axis GetAxis() const { return axis_; }
  LayoutSizes operator()(const RectTransform& rect);

 private:
  Axis axis_;
  bool kept_;
  std::unordered_map<const RectTransform*, LayoutSizes> measured_;
};

// Measured now, for code that reads a node's sizes outside a layout pass.
LayoutSizes MeasureLayout(const RectTransform& rect, Axis axis);

// True when `node` takes part in its parent's layout: active, not going and not ignoring layout.
bool TakesPartInLayout(const Object& node);

}  // namespace engine::ui
