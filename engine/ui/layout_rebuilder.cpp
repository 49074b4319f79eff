#include "engine/ui/layout_rebuilder.h"

#include <algorithm>

#include "engine/anim/world_service.h"
#include "engine/core/world.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"

namespace engine::ui {

namespace {

// The group that places `node`, when one does.
const LayoutGroup* PlacingGroup(const Object& node) {
  Object* parent = node.Parent();
  if (!parent || !TakesPartInLayout(node)) return nullptr;
  auto* group = parent->GetComponent<LayoutGroup>();
  return group && group->IsActiveAndEnabled() ? group : nullptr;
}

Object& LayoutRootOf(Object& node) {
  Object* root = &node;
  while (PlacingGroup(*root)) root = root->Parent();
  return *root;
}

int Depth(const Object& node) {
  int depth = 0;
  for (const Object* o = node.Parent(); o; o = o->Parent()) ++depth;
  return depth;
}

// Whether anything reads the node's measured sizes along the axis: the group that places it or
// its own fitter.
bool SizesRead(const Object& node, Axis axis) {
  if (PlacingGroup(node)) return true;
  auto* fitter = node.GetComponent<ContentSizeFitter>();
  return fitter && fitter->Enabled() && fitter->Fits(axis);
}

}  // namespace

void NoteLayoutChanged(Object& node, bool asChild) { LayoutRebuilder::Note(node, asChild, false); }

void LayoutController::Awake() { RectOf(GetObject()); }

void LayoutController::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(RectOf(GetObject())); }

void LayoutController::OnDisable() { NoteLayoutChanged(GetObject(), false); }

LayoutRebuilder::LayoutRebuilder() {
  for (Scene* scene : World::Current().LoadedScenes(true))
    for (Object* root : scene->Roots())
      for (auto* c : root->GetComponentsInChildren<LayoutController>(true))
        marked_.push_back(RectOf(c->GetObject()).GetHandle<RectTransform>());
}

LayoutRebuilder& LayoutRebuilder::Get() { return WorldServices::Get<LayoutRebuilder>(); }

// Every measure above the node no longer holds; a change the pass makes itself while placing is
// laid out by that same rebuild, any other makes the node (and with `asChild` its parent) due.
void LayoutRebuilder::Note(Object& node, bool asChild, bool derived) {
  LayoutRebuilder* self = WorldServices::Find<LayoutRebuilder>();
  bool own = self && self->placing_ && !derived;
  for (Object* o = &node; o; o = o->Parent())
    if (auto* r = o->GetComponent<RectTransform>()) {
      r->measured_[0].current = r->measured_[1].current = false;
      if (!own) r->layoutDue_ = true;
    }
  // Without a pass yet, the first one rebuilds every layout there is.
  if (!self) return;
  auto* rect = node.GetComponent<RectTransform>();
  if (!rect) return;
  if (own) {
    self->resized_.insert(rect);
    return;
  }
  self->due_.push_back(rect->GetHandle<RectTransform>());
  if (Object* parent = node.Parent(); asChild && parent)
    if (auto* p = parent->GetComponent<RectTransform>()) self->due_.push_back(p->GetHandle<RectTransform>());
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  Get().marked_.push_back(rect.GetHandle<RectTransform>());
}

void LayoutRebuilder::ForceRebuild(RectTransform& rect) {
  MarkLayoutForRebuild(rect);
  RebuildDirtyLayouts();
}

void LayoutRebuilder::RebuildDirtyLayouts() { Get().Run(); }

void LayoutRebuilder::Run() {
  // A rebuild can resize a stretching node below it that is no part of its layout; that one's
  // layout follows in the next round, in the same pass.
  for (int rounds = 0; rounds < 16 && (!marked_.empty() || !due_.empty()); ++rounds) {
    ++round_;
    struct Work {
      int depth;
      Object* node;
      bool whole;
    };
    std::vector<Work> work;
    for (auto& h : marked_)
      if (RectTransform* r = h.get(); r && r->GetObject().ActiveInHierarchy()) {
        Object& root = LayoutRootOf(r->GetObject());
        work.push_back({Depth(root), &root, true});
      }
    for (auto& h : due_)
      if (RectTransform* r = h.get(); r && r->GetObject().ActiveInHierarchy() && !r->GetObject().IsDestroying())
        work.push_back({Depth(r->GetObject()), &r->GetObject(), false});
    marked_.clear();
    due_.clear();
    resized_.clear();
    // Shallow first: a rebuild may resize a deeper node before that one is looked at.
    std::stable_sort(work.begin(), work.end(), [](const Work& a, const Work& b) {
      return a.depth != b.depth ? a.depth < b.depth : a.whole > b.whole;
    });
    std::unordered_set<const Object*> wholeDone;
    for (const Work& w : work) {
      RectTransform& rect = RectOf(*w.node);
      if (w.whole ? !wholeDone.insert(w.node).second : rect.laidOutInPass_ == round_) continue;
      whole_ = w.whole;
      placing_ = true;
      LayoutMeasure widths(Axis::Horizontal, true);
      Object* top = w.whole ? (PlaceDown(*w.node, widths), w.node) : &LayOut(*w.node, widths);
      // Heights from the top the widths were laid out from: what they resized is placed again.
      LayoutMeasure heights(Axis::Vertical, true);
      if (w.whole)
        PlaceDown(*top, heights);
      else
        LayOut(*top, heights);
      placing_ = false;
      whole_ = false;
    }
  }
}

// Lays out `node` along the measure's axis, first through its parent's group when its sizes there
// changed; returns the node it was laid out from.
Object& LayoutRebuilder::LayOut(Object& node, LayoutMeasure& measure) {
  if (const LayoutGroup* group = PlacingGroup(node)) {
    RectTransform& rect = RectOf(node);
    const RectTransform::MeasuredSizes before = rect.measured_[static_cast<int>(measure.GetAxis())];
    LayoutSizes now = measure(rect);
    if (!before.known || !(before.sizes == now)) {
      Object& parent = group->GetObject();
      // Across a row or column each child is placed on its own, so the others stay as they are,
      // unless the group's own sizes count for something above.
      if (!group->PlacesEachChildAlone(measure.GetAxis()) || SizesRead(parent, measure.GetAxis()))
        return LayOut(parent, measure);
      parent.GetComponent<LayoutGroup>()->PlaceChild(rect, measure);
    }
  }
  PlaceDown(node, measure);
  return node;
}

// A fitter sizes its own node before the node's group places the children in it; the children
// placed again are those due or resized (all of them in a whole rebuild).
void LayoutRebuilder::PlaceDown(Object& node, LayoutMeasure& measure) {
  RectTransform& rect = RectOf(node);
  if (auto* fitter = node.GetComponent<ContentSizeFitter>(); fitter && fitter->Enabled()) fitter->SetLayout(measure);
  if (auto* group = node.GetComponent<LayoutGroup>(); group && group->Enabled()) {
    group->SetLayout(measure);
    for (RectTransform* child : group->Children())
      if (whole_ || child->layoutDue_ || resized_.contains(child)) PlaceDown(child->GetObject(), measure);
  }
  if (measure.GetAxis() == Axis::Vertical) {
    rect.layoutDue_ = false;
    rect.laidOutInPass_ = round_;
  }
}

void SetSizeAlong(RectTransform& rect, Axis axis, float size) {
  bool h = axis == Axis::Horizontal;
  float parent = 0;
  if (RectTransform* p = rect.ParentRect()) parent = SizeAlong(*p, axis);
  float span = h ? rect.anchorMax.x - rect.anchorMin.x : rect.anchorMax.y - rect.anchorMin.y;
  Vec2 delta = rect.sizeDelta;
  float& along = h ? delta.x : delta.y;
  if (along == size - parent * span) return;
  along = size - parent * span;
  rect.SetSize(delta);
}

}  // namespace engine::ui
