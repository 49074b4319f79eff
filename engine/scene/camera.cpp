#include "engine/scene/camera.h"

#include "engine/core/world.h"

namespace engine {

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
