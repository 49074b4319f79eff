#include "engine/ui/layout_rebuilder.h"

#include <algorithm>
#include <unordered_set>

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

}  // namespace

void LayoutController::Awake() {
  RectOf(GetObject());
  LayoutRebuilder::Register(*this);
}

void LayoutController::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(RectOf(GetObject())); }

LayoutRebuilder::LayoutRebuilder() {
  // Made again after its host went (the world's service object destroyed): take in what exists.
  for (Scene* scene : World::Current().LoadedScenes(true))
    for (Object* root : scene->Roots())
      for (auto* c : root->GetComponentsInChildren<LayoutController>(true)) {
        c->registeredWith_ = this;
        controllers_.push_back(c->GetHandle<LayoutController>());
      }
}

LayoutRebuilder& LayoutRebuilder::Get() { return WorldServices::Get<LayoutRebuilder>(); }

void LayoutRebuilder::Register(LayoutController& controller) {
  LayoutRebuilder& self = Get();
  if (controller.registeredWith_ == &self) return;
  controller.registeredWith_ = &self;
  self.controllers_.push_back(controller.GetHandle<LayoutController>());
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  Get().marked_.push_back(rect.GetHandle<RectTransform>());
}

void LayoutRebuilder::ForceRebuild(RectTransform& rect) {
  MarkLayoutForRebuild(rect);
  RebuildDirtyLayouts();
}

void LayoutRebuilder::RebuildDirtyLayouts() {
  LayoutRebuilder& self = Get();
  std::erase_if(self.controllers_, [](const Handle<LayoutController>& h) { return !h; });
  std::vector<std::pair<int, LayoutController*>> live;
  for (auto& h : self.controllers_)
    if (LayoutController* c = h.get(); c->IsActiveAndEnabled()) live.emplace_back(Depth(c->GetObject()), c);
  // Shallow first: a root's rebuild may resize a deeper root's rectangle before that one is looked at.
  std::stable_sort(live.begin(), live.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::unordered_set<const Object*> marked, rebuilt;
  for (auto& h : self.marked_)
    if (RectTransform* r = h.get(); r && r->GetObject().ActiveInHierarchy())
      marked.insert(&LayoutRootOf(r->GetObject()));
  self.marked_.clear();
  LayoutInputs now;
  for (auto [depth, c] : live) {
    // A rebuild takes in afresh what each controller it placed reads, so those compare equal.
    if (marked.empty() || !marked.contains(&LayoutRootOf(c->GetObject()))) {
      now.Clear();
      c->AddInputs(now);
      if (now == c->laidOutFrom_) continue;
    }
    Object& root = LayoutRootOf(c->GetObject());
    if (rebuilt.contains(&root)) continue;
    self.Rebuild(root);
    rebuilt.insert(&root);
  }
}

void LayoutRebuilder::Rebuild(Object& root) {
  std::vector<LayoutController*> placed;
  for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
    placed.clear();
    LayoutMeasure measure(axis);
    Place(root, measure, placed);
  }
  for (LayoutController* c : placed) {
    c->laidOutFrom_.Clear();
    c->AddInputs(c->laidOutFrom_);
  }
}

// A fitter sizes its own node before the node's group places the children in it.
void LayoutRebuilder::Place(Object& node, LayoutMeasure& measure, std::vector<LayoutController*>& placed) {
  if (auto* fitter = node.GetComponent<ContentSizeFitter>(); fitter && fitter->Enabled()) {
    fitter->SetLayout(measure);
    placed.push_back(fitter);
  }
  auto* group = node.GetComponent<LayoutGroup>();
  if (!group || !group->Enabled()) return;
  group->SetLayout(measure);
  placed.push_back(group);
  for (RectTransform* child : group->Children()) Place(child->GetObject(), measure, placed);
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
