/*
 * Sends each drag either to this scroll view or to its surroundings. OnBeginDrag decides once and
 * keeps the choice in forParent, so the later drag and end events reach the same receivers.
 */
#include "ui/widget/swipe.h"

#include <cmath>

namespace tavoril {

void Swipe::OnBeginDrag(engine::ui::PointerEventData& data) {
  // A tie stays here: a delta of (5, 5) scrolls this view.
  forParent = std::fabs(data.delta.x) > std::fabs(data.delta.y);
  if (!forParent) return ScrollRect::OnBeginDrag(data);
  if (auto* drag = ParentDrag<engine::ui::IBeginDragHandler>()) drag->OnBeginDrag(data);
  if (auto* parent = parentScrollRect.get()) parent->OnBeginDrag(data);
}

void Swipe::OnDrag(engine::ui::PointerEventData& data) {
  if (!forParent) return ScrollRect::OnDrag(data);
  if (auto* drag = ParentDrag<engine::ui::IDragHandler>()) drag->OnDrag(data);
  if (auto* parent = parentScrollRect.get()) parent->OnDrag(data);
}

void Swipe::OnEndDrag(engine::ui::PointerEventData& data) {
  if (!forParent) return ScrollRect::OnEndDrag(data);
  if (auto* drag = ParentDrag<engine::ui::IEndDragHandler>()) drag->OnEndDrag(data);
  if (auto* parent = parentScrollRect.get()) parent->OnEndDrag(data);
}

}  // namespace tavoril
