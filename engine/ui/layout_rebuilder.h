#pragma once
// The layout pass. Layout controllers (layout groups, content size fitters) set rectangles from
// measured sizes. A layout root is a controller's node that is not itself placed by a parent's
// layout group; the pass rebuilds a root when it was marked or when what one of its controllers
// reads has changed (a child came, went or was switched on or off, a text or a setting changed,
// a rectangle was resized), shallowest roots first. A rebuild runs per axis, widths first so that
// wrapped texts know their width: measure bottom-up, then set top-down, each controller setting
// only what it drives.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class LayoutRebuilder;

class LayoutController : public Component {
 public:
  // Sets what this controller drives along the measure's axis.
  virtual void SetLayout(LayoutMeasure& measure) = 0;

 protected:
  void Awake() override;
  // Switched on again: laid out afresh even when nothing it reads has changed.
  void OnEnable() override;
  // Everything the layout it drives is computed from.
  virtual void AddInputs(LayoutInputs& inputs) const = 0;

 private:
  friend class LayoutRebuilder;
  LayoutInputs laidOutFrom_;
  const LayoutRebuilder* registeredWith_ = nullptr;
};

// The pass's state in the current world.
class LayoutRebuilder {
 public:
  LayoutRebuilder();
  // Rebuilds now the layout that holds `rect`, then whatever else is due, for code that reads
  // sizes right after a change.
  static void ForceRebuild(RectTransform& rect);
  // Rebuilds the layout that holds `rect` at the next pass.
  static void MarkLayoutForRebuild(RectTransform& rect);
  // The pass: run by the UI's refresh once a frame and before hit tests and the dump.
  static void RebuildDirtyLayouts();

  static void Register(LayoutController& controller);

 private:
  static LayoutRebuilder& Get();
  void Rebuild(Object& root);
  void Place(Object& node, LayoutMeasure& measure, std::vector<LayoutController*>& placed);

  std::vector<Handle<LayoutController>> controllers_;
  std::vector<Handle<RectTransform>> marked_;
};

// Sets a child's size along an axis (keeping its anchors) when it differs.
void SetSizeAlong(RectTransform& rect, Axis axis, float size);

}  // namespace engine::ui
