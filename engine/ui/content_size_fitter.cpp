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
  if (auto size = FittedSize(rect, measure)) SetSizeAlong(rect, measure.GetAxis(), *size);
}

void ContentSizeFitter::AddInputs(LayoutInputs& inputs) const {
  inputs.Add(static_cast<int>(horizontalFit));
  inputs.Add(static_cast<int>(verticalFit));
  AddNodeInputs(inputs, GetObject());
  // Stretched anchors make the size it sets depend on the parent's.
  if (RectTransform* parent = RectOf(GetObject()).ParentRect()) {
    Rect r = parent->GetRect();
    inputs.Add(Vec2(r.width, r.height));
  }
}

}  // namespace engine::ui
