#pragma once
// A scroll view: dragging moves its content within the viewport, held inside its bounds. The
// viewport clips the hit areas of what it holds.
#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;  // this object's rectangle when empty
  bool horizontal = true;
  bool vertical = true;
  Event<Vec2> onValueChanged;

  // 0..1 on each axis: (0, 0) shows the bottom left of the content, (0, 1) its top.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData&) override {}
  // The rectangle that clips the content: the viewport, or this object's own.
  RectTransform& View() const;

  ScrollRect() { RectTransform::NotePartsChanged(); }
  ~ScrollRect() override { RectTransform::NotePartsChanged(); }

 protected:
  void Awake() override { RectOf(GetObject()); }

 private:
  // How far the content can move on each axis.
  Vec2 Slack() const;
  void Clamp();
};

}  // namespace engine::ui
