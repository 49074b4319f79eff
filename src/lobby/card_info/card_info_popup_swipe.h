#pragma once
// Pages through the card info popup's panels: a horizontal scroll view whose content is a grid of
// equal pages. A drag ends on the nearest page, a short flick on the next one, and the content then
// glides there along a curve; the page toggles follow.
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer.h"
#include "engine/ui/screen.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace tavoril {

class CardInfoPopupSwipe final : public engine::Component,
                                 public engine::ui::IBeginDragHandler,
                                 public engine::ui::IEndDragHandler {
 public:
  // A last movement at least this long turns a page when the drag stayed on its page.
  static constexpr float kFlickDelta = 4;

  engine::Handle<engine::ui::RectTransform> cachedRectTransform;
  engine::Handle<engine::ui::ScrollRect> cachedScrollRect;
  float animationDuration = 0.3f;
  float key1InTangent = 0;
  float key1OutTangent = 0.1f;
  float key2InTangent = 0;
  float key2OutTangent = 0;
  std::vector<engine::Handle<engine::ui::Toggle>> toggles;
  bool isAnimating = false;
  engine::Vec2 destPosition;
  engine::Vec2 initialPosition;
  engine::anim::AnimationCurve animationCurve;
  int prevPageIndex = 0;
  engine::ui::Rect currentViewRect;

  void OnBeginDrag(engine::ui::PointerEventData& data) override;
  void OnEndDrag(engine::ui::PointerEventData& data) override;
  void SetCurrentPage(int index);

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  engine::ui::ScrollRect* Scroll();
  engine::ui::GridLayoutGroup* Grid();
};

}  // namespace tavoril
