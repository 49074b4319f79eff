#pragma once
// A scroll view inside a page swiper: a drag that starts more sideways than up or down goes to the
// swiper and the scroll view around it instead.
#include "engine/core/handle.h"
#include "engine/ui/pointer.h"
#include "engine/ui/scroll_rect.h"

namespace tavoril {

class Swipe final : public engine::ui::ScrollRect {
 public:
  void OnBeginDrag(engine::ui::PointerEventData& data) override;
  void OnDrag(engine::ui::PointerEventData& data) override;
  void OnEndDrag(engine::ui::PointerEventData& data) override;

  bool forParent = false;
  // The swiper: a component that takes drags (begin, drag and end), as any drag target does.
  engine::Handle<engine::Component> parentDrag;
  engine::Handle<engine::ui::ScrollRect> parentScrollRect;

 private:
  template <typename Handler>
  Handler* ParentDrag() const {
    return dynamic_cast<Handler*>(parentDrag.get());
  }
};

}  // namespace tavoril
