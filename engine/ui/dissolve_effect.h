#pragma once
// A dissolve drawn over an image: at factor 0 the image shows whole, at 1 it has dissolved away.
// Nothing is rendered; the factor is the state that tests and the text dump read.
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class DissolveEffect final : public Component {
 public:
  float effectFactor = 0;

  Image* TargetImage() const { return GetObject().GetComponent<Image>(); }
};

}  // namespace engine::ui
