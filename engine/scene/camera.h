#pragma once
// A camera: only its vertical field of view, in degrees. The main camera is the one a scene marks
// as such; nothing is drawn headless, but the game sets the view for the screen's shape.
#include "engine/core/object.h"

namespace engine {

class Camera final : public Component {
 public:
  float fieldOfView = 60;
  bool isMain = false;

  // The first active, enabled camera marked main in the loaded scenes; null when none is.
  static Camera* Main();
};

}  // namespace engine
