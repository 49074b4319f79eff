#pragma once
// The layout rectangle of a UI node: anchors in the parent's rectangle, a pivot, a size delta and
// the anchored position (the pivot's offset from the anchors' reference point). The object's local
// position holds it; when the parent's rectangle changes, the UI's refresh moves the local position
// so the anchored position stays, and a local position written directly is taken as it stands.
#include <array>

#include "engine/core/object.h"
#include "engine/ui/screen.h"

namespace engine::ui {

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  // The rectangle in local space (origin at the pivot).
  Rect GetRect() const;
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

 protected:
  void Awake() override;

 private:
  Vec2 AnchorReference() const;
  void Remember(Vec2 ref);

  bool synced_ = false;
  Vec2 lastRef_;
  Vec2 lastLocal_;
};

// The RectTransform of an object, added when it has none.
RectTransform& RectOf(Object& object);

// Conversions between screen pixels and a rectangle's local space (overlay canvases: the screen
// is the world plane).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& local);
Vec2 LocalPointToScreenPoint(const RectTransform& rect, Vec2 local);

}  // namespace engine::ui
