#include "ui/tween/tween_image_color.h"

#include "engine/ui/ui_tweens.h"

namespace tavoril {

void TweenImageColor::Awake() {
  Tween::Awake();
  if (auto* img = GetObject().GetComponent<engine::ui::Image>()) image = img->GetHandle<engine::ui::Image>();
}

void TweenImageColor::SetTween() {
  auto* img = image.get();
  if (!img) return;
  Configure(engine::ui::DoColor(img, colorFrom, duration), loop > 0 || loop == -1);
}

void TweenImageColor::ResetTo() {
  if (auto* img = image.get()) img->color = colorTo;
}

}  // namespace tavoril
