#pragma once
// A perspective camera. Nothing is drawn headless, but screen points still map to the world
// through it: it looks along its own +z with +y up, and the screen spans its vertical field of
// view (in degrees) at the screen's aspect. The main camera is the one a scene marks as such.
#include <memory>

#include "engine/core/object.h"
#include "engine/scene/render_texture.h"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
 public:
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  bool isMain = false;
  std::shared_ptr<RenderTexture> targetTexture;  // none: the screen

  // Screen pixels from the bottom left in x and y; z is the depth in front of the camera in world
  // units (negative behind it, where x and y mirror).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The world point at depth z in front of the camera under the screen point (x, y).
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // From the near plane through the screen point.
  Ray ScreenPointToRay(Vec2 screen) const;

  // The first active, enabled camera marked main in the loaded scenes; null when none is.
  static Camera* Main();

 private:
  // Half the view's height and width at depth 1.
  Vec2 HalfExtentAtUnitDepth() const;
};

}  // namespace engine
