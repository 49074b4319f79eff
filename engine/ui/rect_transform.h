#pragma once
// The layout rectangle of a UI node: anchors in the parent's rectangle, a pivot, a size delta and
// the anchored position (the pivot's offset from the anchors' reference point). The object's local
// position holds it; when the parent's rectangle changes, the UI's refresh moves the local position
// so the anchored position stays, and a local position written directly since the last refresh is
// taken as it stands. Only rectangles marked changed are refreshed: a write to the anchors, pivot
// or size, a new parent, and (through them) every descendant of a changed rectangle.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/layout_setting.h"
#include "engine/ui/screen.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas;
class Graphic;
class GraphicRaycaster;
class LayoutMeasure;
class LayoutRebuilder;
class Mask;
class RectTransform;
class ScrollRect;

// A Vec2 of a rectangle's layout: reads as a Vec2; a write that changes it marks the rectangle.
class RectField {
 public:
  RectField(RectTransform& owner, Vec2 value) : owner_(&owner), value_(value) {}
  // A copy is a plain value that belongs to no rectangle.
  RectField(const RectField& other) : owner_(nullptr), value_(other.value_) {}
  RectField& operator=(const RectField& other) { return *this = other.value_; }
  RectField& operator=(Vec2 value);

  operator Vec2() const { return value_; }
  const Vec2& Value() const { return value_; }
  // What a Vec2 offers, so that code written for one reads the same.
  bool operator==(Vec2 other) const { return value_ == other; }
  bool operator==(const RectField& other) const { return value_ == other.value_; }
  Vec2 operator+(Vec2 o) const { return value_ + o; }
  Vec2 operator-(Vec2 o) const { return value_ - o; }
  Vec2 operator*(float s) const { return value_ * s; }
  Vec2 operator/(float s) const { return value_ / s; }
  float Magnitude() const { return value_.Magnitude(); }

 private:
  RectTransform* owner_;  // null for a copy
  Vec2 value_;

 public:
  // Read-only views of the coordinates; write the whole value to change one.
  const float& x = value_.x;
  const float& y = value_.y;
};

// The components of a node that hit tests look at, found once and kept until a UI component is
// made or destroyed anywhere (each such component says so from its constructor and destructor).
struct NodeParts {
  std::vector<Graphic*> graphics;  // those that take pointers (raycastTarget)
  Canvas* canvas = nullptr;
  GraphicRaycaster* raycaster = nullptr;
  Mask* mask = nullptr;
  ScrollRect* scroll = nullptr;
};

// Where hits can be found, as bounds of x and y; empty when min > max.
struct HitBounds {
  float xMin, yMin, xMax, yMax;

  static constexpr HitBounds Nowhere() { return {kInf, kInf, -kInf, -kInf}; }
  static constexpr HitBounds Everywhere() { return {-kInf, -kInf, kInf, kInf}; }
  static HitBounds Of(const Rect& r) { return {r.xMin(), r.yMin(), r.xMax(), r.yMax()}; }
  void Add(const HitBounds& b) {
    xMin = std::min(xMin, b.xMin);
    yMin = std::min(yMin, b.yMin);
    xMax = std::max(xMax, b.xMax);
    yMax = std::max(yMax, b.yMax);
  }
  bool Empty() const { return xMin > xMax || yMin > yMax; }
  // Written as a miss, so that a point that compares with nothing (NaN) is never left out.
  bool Misses(Vec3 p) const { return p.x < xMin || p.x > xMax || p.y < yMin || p.y > yMax; }

 private:
  static constexpr float kInf = std::numeric_limits<float>::infinity();
};

class RectTransform final : public Component {
 public:
  struct ChildRect {
    Object* object;
    RectTransform* rect;
    // Everything in the child that could take a hit, in the parent's space: a point outside
    // reaches nothing in it.
    HitBounds bounds;
    // No graphic of its own takes pointers and it had no children: nothing in it to hit, and it
    // is not read. Whatever could change that (a UI component made or destroyed, a parent
    // changed, a raycast target switched) makes the kept children stale.
    bool inert;
    // Nothing under it can be hit and it holds no canvas, mask or scroll view: only its own
    // graphics count. Kept the same way.
    bool leaf;
  };

 private:
  // Bumped whenever a component that hit tests look at comes or goes; kept parts and children
  // older than it are found again.
  static inline uint64_t partsEpochNow_ = 1;
  // What the hit walk reads first, together: the kept parts, children and rectangle.
  mutable uint64_t partsEpoch_ = 0;
  mutable uint64_t childrenEpoch_ = 0;
  mutable uint64_t childrenVersion_ = 0;
  mutable NodeParts parts_;
  mutable std::vector<ChildRect> children_;
  mutable Vec2 childrenSize_;           // the rectangle's size the children were placed in
  mutable HitBounds childrenBounds_{};  // the union of their bounds, in this rectangle's space
  mutable bool childrenInert_ = true;
  mutable Vec2 rectParentSize_;
  mutable Rect rect_;
  mutable bool rectKept_ = false;  // rect_ holds for rectParentSize_ until the fields change
  // rect_ holds for the parent's rectangle as it is: cleared by a change of this one's fields
  // and of any rectangle above that it stretches with.
  mutable bool rectCurrent_ = false;

 public:
  RectField anchorMin{*this, {0.5f, 0.5f}};
  RectField anchorMax{*this, {0.5f, 0.5f}};
  RectField pivot{*this, {0.5f, 0.5f}};
  RectField sizeDelta{*this, {100, 100}};

  // Sizes a layout pass measured, per axis; current until something they come from changes.
  struct MeasuredSizes {
    LayoutSizes sizes;
    bool current = false;
    bool known = false;  // sizes holds the last measure, current or not
  };

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  // The rectangle in local space (origin at the pivot).
  Rect GetRect() const;
  // The same, inside a parent rectangle of the given size.
  Rect RectIn(Vec2 parentSize) const {
    return rectKept_ && rectParentSize_ == parentSize ? rect_ : ComputeRect(parentSize);
  }
  // Bottom left, top left, top right, bottom right, in world space.
  std::array<Vec3, 4> WorldCorners() const;
  // Anchors to the parent's corners with no margins.
  void Stretch();
  void SetSize(Vec2 size) { sizeDelta = size; }
  // The nearest RectTransform above this one, or null.
  RectTransform* ParentRect() const;
  // True when the world point, seen in this rectangle's plane, lies within it.
  bool ContainsWorldPoint(Vec2 point) const;

  // Keeps the anchored position across a change of the parent's rectangle.
  void SyncToParent();
  // Queues this rectangle (and through it its descendants) for the next refresh, and tells the
  // layout pass that its placement changed.
  void MarkChanged();

  // What the hit test reads of this node, and the rectangles of its children in order (null for a
  // child without one) placed in a rectangle of `size`, this one's; both kept between walks, the
  // children until one of them or below them moves (Object::PlacementChanged).
  const NodeParts& Parts() const { return partsEpoch_ == partsEpochNow_ ? parts_ : FindParts(); }
  const std::vector<ChildRect>& ChildRects(Vec2 size) const;
  // Every kept NodeParts and ChildRects goes stale: a UI component was made or destroyed.
  static void NotePartsChanged() { ++partsEpochNow_; }

  RectTransform() { NotePartsChanged(); }
  ~RectTransform() override { NotePartsChanged(); }

 protected:
  void Awake() override;
  void OnDestroy() override {
    NotePartsChanged();
    RectChanged();
  }
  void OnParentChanged() override {
    NotePartsChanged();
    MarkChanged();
  }
  // Switched on or off with its object: its parent's layout takes it in or leaves it out.
  void OnEnable() override { NoteLayoutChanged(GetObject(), true); }
  void OnDisable() override { NoteLayoutChanged(GetObject(), true); }
  void OnChildrenChanged() override { NoteLayoutChanged(GetObject(), false); }

 private:
  friend struct UiRegistry;
  friend class LayoutMeasure;
  friend class LayoutRebuilder;
  friend void NoteLayoutChanged(Object& node, bool asChild);
  // Queued for the refresh only: the parent moved or resized, which changes this one's size only
  // where it stretches (those are told at once, see MarkChanged).
  void QueueRefresh();
  // Its size follows the parent's: the anchors are apart along an axis.
  bool Stretches() const { return anchorMin.x != anchorMax.x || anchorMin.y != anchorMax.y; }
  // This rectangle's and its stretching descendants' kept rectangles no longer hold; those
  // descendants' layouts are due.
  void RectChanged();
  Vec2 AnchorReference() const;
  void Remember(Vec2 ref);
  const NodeParts& FindParts() const;
  Rect ComputeRect(Vec2 parentSize) const;

  bool synced_ = false;
  bool changed_ = false;
  Vec2 lastRef_;
  Vec2 lastLocal_;
  Rect lastRect_;  // at the last refresh: its children follow when it differs

  // The layout pass's record of this node.
  mutable MeasuredSizes measured_[2];
  bool layoutDue_ = false;      // this node or one below changed since it was last laid out
  uint64_t laidOutInPass_ = 0;  // the pass that last laid it out
};

// The RectTransform of an object, added when it has none.
RectTransform& RectOf(Object& object);

// Conversions between screen pixels and a rectangle's local space (overlay canvases: the screen
// is the world plane).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& local);
Vec2 LocalPointToScreenPoint(const RectTransform& rect, Vec2 local);

// The same through a camera, for any canvas: on a world-space canvas the camera's ray through the
// screen point meets the rectangle's plane (false when it runs parallel to it or the plane is
// behind); on the others, which lie on the screen's plane, the camera changes nothing. A null
// camera reads the screen as the world plane.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                        Vec3& world);
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                        Vec2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* camera);
// A world point as the camera sees it on the screen; with no camera the world plane is the screen.
Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world);

// The rectangle in its local space with its corners moved to the nearest whole screen pixels, as a
// canvas on the screen's plane draws it; on a world-space canvas, or with none, it stays as it is.
Rect PixelAdjustRect(const RectTransform& rect, const Canvas* canvas);

}  // namespace engine::ui
