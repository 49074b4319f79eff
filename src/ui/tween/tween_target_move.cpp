#include "ui/tween/tween_target_move.h"

#include "engine/ui/ui_tweens.h"

namespace tavoril {

namespace {
engine::Vec2 LocalXY(const engine::Handle<engine::Object>& o) {
  if (!o) return {0, 0};
  const engine::Vec3& p = o->GetTransform().localPosition;
  return {p.x, p.y};
}
}  // namespace

void TweenTargetMove::SetTween() {
  auto* rt = rectTransform.get();
  if (!rt || !From) return;
  Configure(engine::ui::DoAnchorPos(rt, LocalXY(From), duration), loop != 0);
}

void TweenTargetMove::ResetTo() {
  if (auto* rt = rectTransform.get(); rt && To) rt->SetAnchoredPosition(LocalXY(To));
}

}  // namespace tavoril
