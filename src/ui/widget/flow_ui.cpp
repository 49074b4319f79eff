#include "ui/widget/flow_ui.h"

namespace tavoril {

void FlowUI::LateUpdate() {
  if (!Check) return;
  Check = false;
  Layout();
}

void FlowUI::Layout() {
  auto* frame = parentRect.get();
  auto* text = myRect.get();
  if (!frame || !text) return;
  engine::Vec2 position = text->AnchoredPosition();
  float frameWidth = frame->sizeDelta.x, textWidth = text->sizeDelta.x;
  position.x = textWidth <= frameWidth ? (frameWidth - textWidth) / 2 : 0;
  text->SetAnchoredPosition(position);

  float width = text->GetRect().width;
  if (width <= frame->GetRect().width || Speed <= 0) return;
  auto rect = myRect;
  tween = engine::anim::To<float>([rect] { return rect ? rect->AnchoredPosition().x : 0.0f; },
                                  [rect](float x) {
                                    if (auto* r = rect.get()) r->SetAnchoredPosition({x, r->AnchoredPosition().y});
                                  },
                                  -width, width / static_cast<float>(Speed));
  tween->SetDelay(1).SetEase(engine::anim::Ease::Linear);
  sequence = engine::anim::NewSequence();
  sequence->Append(tween);
  sequence->SetLoops(-1, engine::anim::LoopType::Restart).SetAutoKill(false).SetTarget(&GetObject());
  sequence->Play();
}

void FlowUI::OnDisable() {
  if (sequence) sequence->Kill();
  if (tween) tween->Kill();
}

}  // namespace tavoril
