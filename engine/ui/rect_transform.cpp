/*
 * Derives UI rectangles from anchors, size and pivot, ties each node's position to its parent's
 * rectangle, and answers hit tests and point conversions. Writing a field leads to MarkChanged,
 * which drops the kept rectangle and those of stretching descendants, tells the layout pass and
 * queues a refresh; GetRect then recomputes on demand. The last anchor reference and local
 * position are remembered as a pair, which shows later whether the parent's rectangle or the
 * transform itself moved. For hit walks, ChildRects keeps bounds of whole subtrees until something
 * below changes.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <utility>

#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_registry.h"

namespace engine::ui {

// Writing an equal value marks nothing, so repeated writes cost no layout work.
RectField& RectField::operator=(Vec2 value) {
  if (value == value_) return *this;
  value_ = value;
  if (owner_) owner_->MarkChanged();
  return *this;
}


RectTransform* RectTransform::ParentRect() const {
  Object* parent = GetObject().Parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// The rectangle lies in the node's own space with the pivot at the origin. With a parent 400 wide,
// anchors 0.25 to 0.75, a size delta of -20 and pivot 0.5, w = 400 * 0.5 - 20 = 180 and x = -90.
Rect RectTransform::ComputeRect(Vec2 parentSize) const {
  const Vec2 &min = anchorMin.Value(), &max = anchorMax.Value(), &p = pivot.Value(), &size = sizeDelta.Value();
  float w = parentSize.x * (max.x - min.x) + size.x;
  float h = parentSize.y * (max.y - min.y) + size.y;
  rect_ = {-p.x * w, -p.y * h, w, h};
  rectParentSize_ = parentSize;
  rectKept_ = true;
  rectCurrent_ = false;  // GetRect says when this is the size of the parent as it is
  return rect_;
}

Rect RectTransform::GetRect() const {
  if (rectCurrent_) return rect_;
  // Without a parent rectangle the anchors add nothing, and sizeDelta alone is the size.
  Vec2 parentSize{0, 0};
  if (RectTransform* p = ParentRect()) {
    Rect pr = p->GetRect();
    parentSize = {pr.width, pr.height};
  }
  Rect r = RectIn(parentSize);
  // Set after RectIn, because ComputeRect clears the flag.
  rectCurrent_ = true;
  return r;
}

Vec2 RectTransform::AnchorReference() const {
  RectTransform* p = ParentRect();
  if (!p) return {0, 0};
  Rect pr = p->GetRect();
  float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
  float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
  return {pr.x + ax * pr.width, pr.y + ay * pr.height};
}

void RectTransform::Awake() {
  NotePartsChanged();
  // A position already set through SetAnchoredPosition has its pair; replacing it would lose a
  // parent change not yet followed.
  if (!synced_) Remember(AnchorReference());
  lastRect_ = GetRect();
  // Made or woken under a parent that may have changed since: checked at the next refresh.
  MarkChanged();
}

void RectTransform::MarkChanged() {
  rectKept_ = false;
  RectChanged();
  NoteLayoutChanged(GetObject(), true);
  QueueRefresh();
}

void RectTransform::QueueRefresh() {
  // Comes before the early return: ChildRects may have cleared the placement mark while this node
  // still waits in the queue.
  GetObject().NotePlacementChanged();
  if (changed_) return;
  changed_ = true;
  UiRegistry::Get().changedRects.push_back(GetHandle<RectTransform>());
}

void RectTransform::RectChanged() {
  rectCurrent_ = false;
  const Object& o = GetObject();
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    auto* child = o.Child(i)->GetComponent<RectTransform>();
    // A child with both anchors together keeps its size whatever the parent's, so the walk stops
    // there; its position follows through SyncToParent.
    if (!child || !child->Stretches()) continue;
    child->RectChanged();
    // Passed as derived, so the child becomes due even when the layout pass itself caused the
    // resize; it may lie outside the layout being rebuilt.
    LayoutRebuilder::Note(child->GetObject(), true, true);
  }
}

void RectTransform::Remember(Vec2 ref) {
  const Vec3& local = std::as_const(GetObject()).GetTransform().localPosition;
  lastRef_ = ref;
  lastLocal_ = {local.x, local.y};
  synced_ = true;
}

Vec2 RectTransform::AnchoredPosition() const {
  const Vec3& local = std::as_const(GetObject()).GetTransform().localPosition;
  // While the transform stands where it was remembered, the old reference still applies, so a
  // parent's resize doesn't alter the answer before SyncToParent runs. With local -25 and
  // reference moved from -50 to -100, this gives 25, not 75.
  Vec2 ref = synced_ && Vec2(local.x, local.y) == lastLocal_ ? lastRef_ : AnchorReference();
  return {local.x - ref.x, local.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  Vec2 ref = AnchorReference();
  Vec3& local = GetObject().GetTransform().localPosition;
  local.x = ref.x + position.x;
  local.y = ref.y + position.y;
  Remember(ref);
}

void RectTransform::SyncToParent() {
  Vec2 ref = AnchorReference();
  Vec3& local = GetObject().GetTransform().localPosition;
  // Moves the node by as much as its reference moved, keeping the anchored position: from -50 to
  // -100 takes local -25 to -75. A transform written directly since then stays where it was put
  // and is just remembered.
  if (synced_ && Vec2(local.x, local.y) == lastLocal_ && ref != lastRef_) {
    local.x += ref.x - lastRef_.x;
    local.y += ref.y - lastRef_.y;
  }
  Remember(ref);
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  Rect r = GetRect();
  const Object& o = GetObject();
  return {o.TransformPoint({r.xMin(), r.yMin(), 0}), o.TransformPoint({r.xMin(), r.yMax(), 0}),
          o.TransformPoint({r.xMax(), r.yMax(), 0}), o.TransformPoint({r.xMax(), r.yMin(), 0})};
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  // Must follow the anchors, which AnchorReference reads. Position zero then covers the parent
  // exactly for any pivot.
  SetAnchoredPosition({0, 0});
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
  Vec3 local = GetObject().InverseTransformPoint({point.x, point.y, 0});
  return GetRect().Contains({local.x, local.y});
}

const NodeParts& RectTransform::FindParts() const {
  partsEpoch_ = partsEpochNow_;
  parts_.graphics.clear();
  parts_.canvas = nullptr;
  parts_.raycaster = nullptr;
  parts_.mask = nullptr;
  parts_.scroll = nullptr;
  // The first canvas, raycaster, mask and scroll rect found are kept. A Graphic is tried as
  // nothing else, even when it is no raycast target.
  for (auto& c : GetObject().Components()) {
    Component* raw = c.get();
    if (auto* g = dynamic_cast<Graphic*>(raw)) {
      if (g->raycastTarget) parts_.graphics.push_back(g);
    }
    else if (auto* canvas = dynamic_cast<Canvas*>(raw); canvas && !parts_.canvas)
      parts_.canvas = canvas;
    else if (auto* r = dynamic_cast<GraphicRaycaster*>(raw); r && !parts_.raycaster)
      parts_.raycaster = r;
    else if (auto* m = dynamic_cast<Mask*>(raw); m && !parts_.mask)
      parts_.mask = m;
    else if (auto* s = dynamic_cast<ScrollRect*>(raw); s && !parts_.scroll)
      parts_.scroll = s;
  }
  return parts_;
}

namespace {

// A point inside `bounds` of a child, seen in its parent's space: as the hit walk steps into the
// child, but outward. A rotated or flattened child is not bounded; a small margin covers the
// rounding of the walk's own steps.
HitBounds IntoParent(const Transform& t, HitBounds b) {
  if (b.Empty()) return b;
  const Vec3& s = t.localScale;
  if (!(t.localRotation == Quat::Identity()) || s.x == 0 || s.y == 0) return HitBounds::Everywhere();
  const Vec3& p = t.localPosition;
  float x0 = p.x + s.x * b.xMin, x1 = p.x + s.x * b.xMax;
  float y0 = p.y + s.y * b.yMin, y1 = p.y + s.y * b.yMax;
  // A negative scale mirrors the ends: position 10, scale -2 and bounds 0 to 5 give 10 and 0.
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  const float margin = 1e-4f * (1 + std::max({std::abs(x0), std::abs(x1), std::abs(y0), std::abs(y1)}));
  if (!std::isfinite(margin)) return HitBounds::Everywhere();
  return {x0 - margin, y0 - margin, x1 + margin, y1 + margin};
}

}  // namespace

const std::vector<RectTransform::ChildRect>& RectTransform::ChildRects(Vec2 size) const {
  Object& o = GetObject();
  size_t n = o.ChildCount();
  // Each condition guards something the kept list was built from; the size matters because the
  // children's rectangles are worked out against it.
  if (childrenEpoch_ == partsEpochNow_ && childrenVersion_ == o.ChildrenVersion() && children_.size() == n &&
      !o.PlacementChanged() && childrenSize_ == size)
    return children_;
  childrenEpoch_ = partsEpochNow_;
  childrenVersion_ = o.ChildrenVersion();
  childrenSize_ = size;
  childrenInert_ = true;
  childrenBounds_ = HitBounds::Nowhere();
  children_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Object& child = *o.Child(i);
    auto* rect = child.GetComponent<RectTransform>();
    // Inert means there is nothing to hit: no children and no raycast target. Such children are
    // left out of childrenBounds_.
    bool inert = child.ChildCount() == 0 && (!rect || rect->Parts().graphics.empty());
    bool leaf = false;
    HitBounds bounds = HitBounds::Everywhere();  // the walk does not keep what is under a plain object
    if (rect) {
      const NodeParts& parts = rect->Parts();
      leaf = !parts.canvas && !parts.mask && !parts.scroll;
      const Rect own = rect->RectIn(size);
      HitBounds inChild = parts.graphics.empty() ? HitBounds::Nowhere() : HitBounds::Of(own);
      // The call runs even when leaf is already false, and it has to: it brings
      // rect->childrenBounds_ up to date for the next step.
      for (const ChildRect& below : rect->ChildRects({own.width, own.height})) leaf = leaf && below.inert;
      inChild.Add(rect->childrenBounds_);
      bounds = IntoParent(child.GetTransform(), inChild);
    }
    children_[i] = {o.Child(i), rect, bounds, inert, leaf};
    if (!inert) childrenBounds_.Add(bounds);
    childrenInert_ = childrenInert_ && inert;
  }
  // Everything below is kept now (a plain child's subtree is not: its bounds are everywhere).
  o.ClearPlacementChanged();
  return children_;
}

RectTransform& RectOf(Object& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return *object.AddComponent<RectTransform>();
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& local) {
  Vec3 p = rect.GetObject().InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
  local = {p.x, p.y};
  return true;
}

Vec2 LocalPointToScreenPoint(const RectTransform& rect, Vec2 local) {
  Vec3 p = rect.GetObject().TransformPoint({local.x, local.y, 0});
  return {p.x, p.y};
}

namespace {
bool OnWorldSpaceCanvas(const RectTransform& rect) {
  auto* canvas = rect.GetObject().GetComponentInParent<Canvas>();
  return canvas && canvas->RootCanvas()->renderMode == RenderMode::WorldSpace;
}
}  // namespace

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                        Vec3& world) {
  // Off world space a screen pixel is a world unit, so the point itself is the answer and can't
  // miss.
  if (!camera || !OnWorldSpaceCanvas(rect)) {
    world = {screenPoint.x, screenPoint.y, 0};
    return true;
  }
  Ray ray = camera->ScreenPointToRay(screenPoint);
  Vec3 normal = rect.GetObject().Rotation() * Vec3::Forward();
  float facing = Vec3::Dot(ray.direction, normal);
  // A ray almost parallel to the rectangle's plane has no usable crossing, and dividing by facing
  // would blow up.
  if (std::fabs(facing) < 1e-6f) return false;
  // Distance along the ray to the plane: from z = -10 straight toward a plane at z = 0 it is 10 /
  // 1 = 10. A negative one lies behind the origin, and world is left unwritten.
  float distance = Vec3::Dot(rect.GetObject().Position() - ray.origin, normal) / facing;
  if (distance < 0) return false;
  world = ray.GetPoint(distance);
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                        Vec2& local) {
  Vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  Vec3 p = rect.GetObject().InverseTransformPoint(world);
  local = {p.x, p.y};
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* camera) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.GetRect().Contains(local);
}

Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world) {
  if (!camera) return {world.x, world.y};
  Vec3 p = camera->WorldToScreenPoint(world);
  return {p.x, p.y};
}

Rect PixelAdjustRect(const RectTransform& rect, const Canvas* canvas) {
  Rect r = rect.GetRect();
  if (!canvas || canvas->renderMode == RenderMode::WorldSpace) return r;
  // On the screen's plane a world unit is a pixel: round the corners there and bring them back.
  const Object& o = rect.GetObject();
  auto snap = [&](Vec2 local) {
    Vec3 w = o.TransformPoint({local.x, local.y, 0});
    Vec3 back = o.InverseTransformPoint({std::round(w.x), std::round(w.y), w.z});
    return Vec2{back.x, back.y};
  };
  // Opposite corners are rounded separately, so the size can change: at scale 1, edges at 10.4 and
  // 50.6 become 10 and 51, 41 wide. The min and abs restore the order when a mirrored or turned
  // node swaps the corners.
  Vec2 a = snap({r.xMin(), r.yMin()}), b = snap({r.xMax(), r.yMax()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace engine::ui
