/*
 * Scrolls by moving the content's anchored position, either from a drag or from a normalized
 * position. Both measure the slack afresh, keep the axes they move within it, and then invoke
 * onValueChanged with the position read back, whether or not the content moved.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace engine::ui {

RectTransform& ScrollRect::View() const { return viewport ? *viewport : RectOf(GetObject()); }

Vec2 ScrollRect::Slack() const {
  if (!content) return {0, 0};
  Rect v = View().GetRect(), c = content->GetRect();
  return {std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)};
}

// The content's offset runs from 0 (its top left at the viewport's top left) to the slack:
// leftwards on x, upwards on y.
Vec2 ScrollRect::NormalizedPosition() const {
  if (!content) return {0, 0};
  Vec2 slack = Slack();
  Vec2 p = content->AnchoredPosition();
  // With a slack of 200, an offset of -50 reads as 0.25. An axis without slack reads as its start:
  // left for x, top for y.
  float nx = slack.x > 0 ? std::clamp(-p.x / slack.x, 0.0f, 1.0f) : 0;
  float ny = slack.y > 0 ? std::clamp(1 - p.y / slack.y, 0.0f, 1.0f) : 1;
  return {nx, ny};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  if (!content) return;
  Vec2 slack = Slack();
  Vec2 p = content->AnchoredPosition();
  if (horizontal) p.x = -std::clamp(position.x, 0.0f, 1.0f) * slack.x;
  if (vertical) p.y = (1 - std::clamp(position.y, 0.0f, 1.0f)) * slack.y;
  content->SetAnchoredPosition(p);
  onValueChanged.Invoke(NormalizedPosition());
}

// The caller must have checked content. Both axes are held, including one that dragging leaves
// alone.
void ScrollRect::Clamp() {
  Vec2 slack = Slack();
  Vec2 p = content->AnchoredPosition();
  p.x = std::clamp(p.x, -slack.x, 0.0f);
  p.y = std::clamp(p.y, 0.0f, slack.y);
  content->SetAnchoredPosition(p);
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!content || !IsActiveAndEnabled()) return;
  Canvas* canvas = GetObject().GetComponentInParent<Canvas>();
  float sf = canvas ? canvas->ScaleFactor() : 1;
  Vec2 p = content->AnchoredPosition();
  // The drag comes in screen pixels: 30 of them at a scale factor of 2 move the content 15 units.
  if (horizontal) p.x += data.delta.x / sf;
  if (vertical) p.y += data.delta.y / sf;
  content->SetAnchoredPosition(p);
  Clamp();
  onValueChanged.Invoke(NormalizedPosition());
}

}  // namespace engine::ui
