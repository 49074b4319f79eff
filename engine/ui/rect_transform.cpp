#include "engine/ui/rect_transform.h"

#include "engine/ui/ui_registry.h"

namespace engine::ui {

RectTransform* RectTransform::ParentRect() const {
  Object* parent = GetObject().Parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::GetRect() const {
  Vec2 parentSize{0, 0};
  if (RectTransform* p = ParentRect()) {
    Rect pr = p->GetRect();
    parentSize = {pr.width, pr.height};
  }
  float w = parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  float h = parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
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
  UiRegistry::Get().rects.push_back(GetHandle<RectTransform>());
  if (!synced_) Remember(AnchorReference());
}

void RectTransform::Remember(Vec2 ref) {
  const Vec3& local = GetObject().GetTransform().localPosition;
  lastRef_ = ref;
  lastLocal_ = {local.x, local.y};
  synced_ = true;
}

Vec2 RectTransform::AnchoredPosition() const {
  const Vec3& local = GetObject().GetTransform().localPosition;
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
  SetAnchoredPosition({0, 0});
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
  Vec3 local = GetObject().InverseTransformPoint({point.x, point.y, 0});
  return GetRect().Contains({local.x, local.y});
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

}  // namespace engine::ui
