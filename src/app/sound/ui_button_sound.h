#pragma once
// On a button: plays its sound when clicked; the popup base plays it for the buttons it wires.
#include "engine/core/object.h"

namespace tavoril {

class UIButtonSound final : public engine::Component {
 public:
  int SoundID = 0;  // 0 = none

  void PlaySound();

 protected:
  void Awake() override;
};

}  // namespace tavoril
