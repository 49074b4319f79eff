#pragma once
// Pointer events and the interfaces of the components that take them. Events go to the first
// object, from the hit one up through its parents, with a component that takes that event; enter
// and exit go to every object of the chain under the pointer that takes them.
#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace engine::ui {

struct PointerEventData {
  Vec2 position;  // screen pixels
  Vec2 pressPosition;
  Vec2 delta;  // since the last event
  Object* target = nullptr;
  bool dragging = false;
  bool eligibleForClick = true;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace engine::ui
