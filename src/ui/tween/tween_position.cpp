#include "ui/tween/tween_position.h"

#include "engine/ui/ui_tweens.h"

namespace tavoril {

void TweenPosition::SetTween() {
  auto* rt = rectTransform.get();
  if (!rt) return;
  Configure(engine::ui::DoAnchorPos(rt, {From.x, From.y}, duration), loop != 0);
}

void TweenPosition::ResetTo() {
  if (auto* rt = rectTransform.get()) rt->SetAnchoredPosition({To.x, To.y});
}

}  // namespace tavoril
