/*
 * Finds a graphic's canvas through its parents and keeps an image's fill amount within 0 to 1.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace engine::ui {

Canvas* Graphic::GetCanvas() const { return GetObject().GetComponentInParent<Canvas>(); }

Image& Image::SetFillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
  return *this;
}

}  // namespace engine::ui
