/*
 * Gives a rectangle its measured minimum or preferred size, one axis per call; an unconstrained
 * axis is not even measured.
 */
#include "engine/ui/content_size_fitter.h"

namespace engine::ui {

std::optional<float> ContentSizeFitter::FittedSize(const RectTransform& rect, LayoutMeasure& measure) {
  auto* fitter = rect.GetObject().GetComponent<ContentSizeFitter>();
  if (!fitter || !fitter->Enabled()) return std::nullopt;
  FitMode mode = fitter->ModeAlong(measure.GetAxis());
  if (mode == FitMode::Unconstrained) return std::nullopt;
  LayoutSizes sizes = measure(rect);
  return mode == FitMode::MinSize ? sizes.min : sizes.preferred;
}

void ContentSizeFitter::SetLayout(LayoutMeasure& measure) {
  RectTransform& rect = RectOf(GetObject());
  // Tests whether there is a size, not its value: a fitted size of 0 is still applied.
  if (auto size = FittedSize(rect, measure)) SetSizeAlong(rect, measure.GetAxis(), *size);
}

}  // namespace engine::ui
