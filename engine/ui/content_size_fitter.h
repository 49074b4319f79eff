#pragma once
// Sizes its own rectangle from what it holds (its layout group's or text's measured size) on the
// axes it fits, keeping its anchors; a scroll view's content with one follows its list.
#include <optional>

#include "engine/ui/layout_rebuilder.h"

namespace engine::ui {

class ContentSizeFitter final : public LayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  LayoutSetting<FitMode> horizontalFit{*this, FitMode::Unconstrained, false};
  LayoutSetting<FitMode> verticalFit{*this, FitMode::Unconstrained, false};

  void SetLayout(LayoutMeasure& measure) override;
  // The size an enabled fitter on `rect` gives it along the measure's axis, if it fits that axis.
  static std::optional<float> FittedSize(const RectTransform& rect, LayoutMeasure& measure);
  bool Fits(Axis axis) const { return ModeAlong(axis) != FitMode::Unconstrained; }

 private:
  FitMode ModeAlong(Axis axis) const { return axis == Axis::Horizontal ? horizontalFit : verticalFit; }
};

}  // namespace engine::ui
