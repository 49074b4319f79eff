/*
 * Page i rests where the content's x is -i times the page width, and the code here moves between
 * that offset and an index. OnEndDrag picks the page, records start and target and builds a curve
 * over game time; LateUpdate follows the curve until its last key. Update refits the grid's
 * padding when the view changes size.
 */
#include "lobby/card_info/card_info_popup_swipe.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace tavoril {

engine::ui::ScrollRect* CardInfoPopupSwipe::Scroll() {
  if (!cachedScrollRect) cachedScrollRect = engine::HandleOf(GetObject().GetComponentInChildren<engine::ui::ScrollRect>(true));
  return cachedScrollRect.get();
}

engine::ui::GridLayoutGroup* CardInfoPopupSwipe::Grid() {
  auto* scroll = Scroll();
  auto* content = scroll ? scroll->content.get() : nullptr;
  return content ? content->GetObject().GetComponent<engine::ui::GridLayoutGroup>() : nullptr;
}

void CardInfoPopupSwipe::Start() {
  // A rect set beforehand is kept; otherwise the component's own object is the view.
  if (!cachedRectTransform) cachedRectTransform = engine::HandleOf(&engine::ui::RectOf(GetObject()));
  SetCurrentPage(0);
}

// The grid keeps one page centred in the view.
void CardInfoPopupSwipe::Update() {
  auto* rect = cachedRectTransform.get();
  auto* grid = Grid();
  if (!rect || !grid) return;
  const engine::ui::Rect view = rect->GetRect();
  // The padding is worked out again only on a new size. A view 1000 wide with cells of 600 gets
  // 200 on each side.
  if (view.width == currentViewRect.width && view.height == currentViewRect.height) return;
  currentViewRect = view;
  const float horizontal = std::nearbyint((view.width - grid->cellSize.x) * 0.5f);
  const float vertical = std::nearbyint((view.height - grid->cellSize.y) * 0.5f);
  grid->padding = {horizontal, horizontal, vertical, vertical};
}

// Ends a running glide, or LateUpdate would keep pulling the content away from the finger.
void CardInfoPopupSwipe::OnBeginDrag(engine::ui::PointerEventData&) { isAnimating = false; }

void CardInfoPopupSwipe::OnEndDrag(engine::ui::PointerEventData& data) {
  auto* scroll = Scroll();
  auto* grid = Grid();
  auto* content = scroll ? scroll->content.get() : nullptr;
  if (!content || !grid) return;
  const float width = grid->cellSize.x + grid->spacing.x;
  engine::Vec2 at = content->AnchoredPosition();
  // With a width of 600, x = -700 gives 1.17 and so page 1.
  int index = static_cast<int>(std::nearbyint(at.x / -width));
  // Only a drag that rounds back to its own page can flick: from page 0 at x = -100, a last
  // movement of -5 leads to page 1.
  if (index == prevPageIndex && std::fabs(data.delta.x) >= kFlickDelta) {
    at.x += data.delta.x;
    content->SetAnchoredPosition(at);
    index += data.delta.x > 0 ? -1 : 1;
  }
  const int pages = static_cast<int>(content->GetObject().Children().size());
  // A flick back from page 0 gives -1 and is held at 0; the inner max keeps the upper bound valid
  // when there are no pages.
  index = std::clamp(index, 0, std::max(0, pages - 1));
  prevPageIndex = index;
  destPosition = {-width * static_cast<float>(index), at.y};
  // Taken after the flick's shift, so the glide starts where the content now stands.
  initialPosition = at;
  const float now = static_cast<float>(engine::Time().time);
  animationCurve = engine::anim::AnimationCurve({{now, 0, key1InTangent, key1OutTangent},
                                                 {now + animationDuration, 1, key2InTangent, key2OutTangent}});
  isAnimating = true;
  SetCurrentPage(index);
}

void CardInfoPopupSwipe::LateUpdate() {
  if (!isAnimating) return;
  auto* scroll = Scroll();
  auto* content = scroll ? scroll->content.get() : nullptr;
  if (!content || animationCurve.Keys().empty()) return;
  const float now = static_cast<float>(engine::Time().time);
  if (now < animationCurve.Keys().back().time) {
    const float t = animationCurve.Evaluate(now);
    content->SetAnchoredPosition(initialPosition + (destPosition - initialPosition) * t);
  } else {
    // The last frame rarely falls on the final key, so the target is set exactly.
    content->SetAnchoredPosition(destPosition);
    isAnimating = false;
  }
}

void CardInfoPopupSwipe::SetCurrentPage(int index) {
  // A page without a toggle leaves the toggles as they are.
  if (index < 0 || static_cast<size_t>(index) >= toggles.size()) return;
  if (auto* toggle = toggles[static_cast<size_t>(index)].get()) toggle->SetIsOn(true);
}

}  // namespace tavoril
