/*
 * Converts points between world space and screen pixels for a perspective view, and finds the main
 * camera. Both conversions scale by the same half extent, so with a non-empty screen and a
 * non-zero depth each undoes the other. The ray is built from two such conversions at different
 * depths.
 */
#include "engine/scene/camera.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/screen.h"

namespace engine {

namespace {
float ScreenW() { return static_cast<float>(ui::Screen::Width()); }
float ScreenH() { return static_cast<float>(ui::Screen::Height()); }
}  // namespace

Vec2 Camera::HalfExtentAtUnitDepth() const {
  float halfH = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  float aspect = ScreenH() > 0 ? ScreenW() / ScreenH() : 1.0f;
  return {halfH * aspect, halfH};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = GetObject().Rotation().Inverse() * (world - GetObject().Position());
  // A point in the camera's own plane has no projection; the screen centre is returned instead of
  // dividing by zero.
  if (v.z == 0) return {ScreenW() / 2, ScreenH() / 2, 0};
  Vec2 half = HalfExtentAtUnitDepth();
  // Within the view both run from -1 to 1. At 60 degrees half.y is about 0.577, so a point 0.577
  // up at depth 1 gives ny = 1, the top edge.
  float nx = v.x / (v.z * half.x), ny = v.y / (v.z * half.y);
  return {(nx + 1) * 0.5f * ScreenW(), (ny + 1) * 0.5f * ScreenH(), v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 half = HalfExtentAtUnitDepth();
  float nx = ScreenW() > 0 ? screen.x / ScreenW() * 2 - 1 : 0;
  float ny = ScreenH() > 0 ? screen.y / ScreenH() * 2 - 1 : 0;
  Vec3 view{nx * half.x * screen.z, ny * half.y * screen.z, screen.z};
  return GetObject().Position() + GetObject().Rotation() * view;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  // One unit deeper than the near point, so the difference cannot be zero when it is normalised.
  Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1});
  return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Camera* Camera::Main() {
  auto* world = World::TryCurrent();
  if (!world) return nullptr;
  for (auto* scene : world->LoadedScenes(true))
    for (auto* root : scene->Roots())
      for (auto* camera : root->GetComponentsInChildren<Camera>(false))
        if (camera->isMain && camera->Enabled() && !camera->IsDestroying()) return camera;
  return nullptr;
}

}  // namespace engine
