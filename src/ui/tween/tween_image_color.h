#pragma once
// Changes the colour of the object's image from `colorTo` to `colorFrom`; without an image it
// does nothing.
#include "engine/ui/graphic.h"
#include "ui/tween/tween.h"

namespace tavoril {

class TweenImageColor final : public ReversibleTween {
 public:
  engine::Handle<engine::ui::Image> image;
  engine::Color colorTo = engine::Color::White();
  engine::Color colorFrom = engine::Color::White();

  void SetTween() override;
  void ResetTo() override;

 protected:
  void Awake() override;
};

}  // namespace tavoril
