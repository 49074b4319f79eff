#include "ui/widget/red_dot.h"

#include <fmt/format.h>

namespace tavoril {

void RedDot::UpdateRedDot(bool active, int count) {
  if (auto* image = redotImage.get()) image->SetEnabled(active);
  CountValue = count;
  if (auto* text = CountText.get()) {
    // A count of 0 keeps the last number for the next time the dot shows.
    if (count > 0) text->SetText(fmt::format("{}", count));
    text->GetObject().SetActive(active);
  }
}

}  // namespace tavoril
