#pragma once
// The sizes layouts ask of a node, per axis: the least it needs, what it would like, and its
// share of the room left over (flexible). They come from its text (the measured extent), its
// layout group (from its children) and a LayoutElement, whose set values win; images and plain
// panels give none.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

enum class Axis { Horizontal = 0, Vertical = 1 };

struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
  bool operator==(const LayoutSizes&) const = default;
};

class LayoutElement final : public Component {
 public:
  // A negative value leaves that size to the node's text or layout group.
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  // Left out by its parent's layout group: neither measured nor placed.
  bool ignoreLayout = false;
};

// The size of a rectangle along an axis.
float SizeAlong(const RectTransform& rect, Axis axis);

// Measures nodes along one axis, each once: a layout pass keeps one for every node it measures.
// A vertical size follows the widths set before it (a wrapping text).
class LayoutMeasure {
 public:
  explicit LayoutMeasure(Axis axis) : axis_(axis) {}
  Axis GetAxis() const { return axis_; }
  LayoutSizes operator()(const RectTransform& rect);

 private:
  Axis axis_;
  std::unordered_map<const RectTransform*, LayoutSizes> measured_;
};

// Measured now, for code that reads a node's sizes outside a layout pass.
LayoutSizes MeasureLayout(const RectTransform& rect, Axis axis);

// What a layout was computed from, kept to be compared with what it would be computed from now:
// nothing tells a group that a child came, went or was switched on, so the layout pass looks.
class LayoutInputs {
 public:
  void Add(uint64_t word) { words_.push_back(word); }
  void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
  void Add(bool b) { Add(static_cast<uint64_t>(b)); }
  void Add(int i) { Add(static_cast<uint64_t>(static_cast<uint32_t>(i))); }
  void Add(float f);
  void Add(Vec2 v) {
    Add(v.x);
    Add(v.y);
  }
  void Clear() { words_.clear(); }
  bool operator==(const LayoutInputs&) const = default;

 private:
  std::vector<uint64_t> words_;
};

// Adds what a parent's layout reads of `node`: whether it is there, its rectangle (the parent's
// own size is the caller's to add) and what its sizes come from.
void AddNodeInputs(LayoutInputs& inputs, const Object& node);

// True when `node` takes part in its parent's layout: active, not going and not ignoring layout.
bool TakesPartInLayout(const Object& node);

}  // namespace engine::ui
