#pragma once
// A scroll view inside a page swiper: a drag that starts more sideways than up or down goes to the
// swiper and the scroll view around it instead.
#include "engine/core/handle.h"
#include "engine/ui/pointer.h"
#include "engine/ui/scroll_rect.h"

namespace tavoril {

// Takes the drags that a Swipe hands on.
class ISwipeDrag {
 public:
  virtual ~ISwipeDrag() = default;
  virtual void OnBeginDrag(engine::ui::PointerEventData& data) = 0;
  virtual void OnDrag(engine::ui::PointerEventData& data) = 0;
  virtual void OnEndDrag(engine::ui::PointerEventData& data) = 0;
};

class Swipe final : public engine::ui::ScrollRect {
 public:
  void OnBeginDrag(engine::ui::PointerEventData& data) override;
  void OnDrag(engine::ui::PointerEventData& data) override;
  void OnEndDrag(engine::ui::PointerEventData& data) override;

  bool forParent = false;
  // A component that implements ISwipeDrag.
  engine::Handle<engine::Component> parentDrag;
  engine::Handle<engine::ui::ScrollRect> parentScrollRect;

 private:
  ISwipeDrag* ParentDrag() const { return dynamic_cast<ISwipeDrag*>(parentDrag.get()); }
};

}  // namespace tavoril
