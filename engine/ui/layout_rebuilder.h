#pragma once
// The layout pass. Layout controllers (layout groups, content size fitters) set rectangles from
// measured sizes. A layout root is a controller's node that is not itself placed by a parent's
// layout group. The pass works only on what was told to it: a changed setting, text, rectangle,
// child or switch marks its node due (see NoteLayoutChanged), and the pass lays out each due node
// again, and its parent's group when the node's measured sizes changed and that group reads them,
// up as far as sizes keep changing. A node no change reached is neither measured nor placed again:
// its sizes are kept on its rectangle. A marked layout (MarkLayoutForRebuild, a controller switched
// on) is rebuilt whole from its root. A rebuild runs per axis, widths first so that wrapped texts
// know their width: measure bottom-up, then set top-down, each controller setting only what it drives.
#include <unordered_set>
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
  // Switched on again: laid out afresh, whole.
  void OnEnable() override;
  void OnDisable() override;
};

// The pass's state in the current world.
class LayoutRebuilder {
 public:
  // Made again after its host went (the world's service object destroyed): every existing layout
  // is rebuilt whole, as nothing told this one what changed.
  LayoutRebuilder();
  // Rebuilds now the layout that holds `rect`, then whatever else is due, for code that reads
  // sizes right after a change.
  static void ForceRebuild(RectTransform& rect);
  // Rebuilds the layout that holds `rect` at the next pass.
  static void MarkLayoutForRebuild(RectTransform& rect);
  // The pass: run by the UI's refresh once a frame and before hit tests and the dump.
  static void RebuildDirtyLayouts();

 private:
  friend void NoteLayoutChanged(Object& node, bool asChild);
  friend class RectTransform;
  static LayoutRebuilder& Get();
  static void Note(Object& node, bool asChild, bool derived);
  void Run();
  Object& LayOut(Object& node, LayoutMeasure& measure);
  void PlaceDown(Object& node, LayoutMeasure& measure);

  std::vector<Handle<RectTransform>> marked_;  // layouts to rebuild whole, from their roots
  std::vector<Handle<RectTransform>> due_;     // nodes to lay out again
  // Resized by the pass while it places: their own layouts follow in the same rebuild.
  std::unordered_set<const RectTransform*> resized_;
  bool placing_ = false;
  bool whole_ = false;
  uint64_t round_ = 0;
};

// Sets a child's size along an axis (keeping its anchors) when it differs.
void SetSizeAlong(RectTransform& rect, Axis axis, float size);

}  // namespace engine::ui
