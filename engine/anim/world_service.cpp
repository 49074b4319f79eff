#include "engine/anim/world_service.h"

namespace engine {

namespace {
World* gWorld = nullptr;
Handle<WorldServices> gHost;
}  // namespace

WorldServices* WorldServices::Existing() {
  World* world = World::TryCurrent();
  if (!world || world != gWorld) return nullptr;
  return gHost.get();
}

WorldServices& WorldServices::Host() {
  if (WorldServices* host = Existing()) return *host;
  World& world = World::Current();
  Object* object = world.CreateObject("[EngineServices]");
  world.DontDestroyOnLoad(object);
  auto* host = object->AddComponent<WorldServices>();
  gWorld = &world;
  gHost = host->GetHandle<WorldServices>();
  return *host;
}

void WorldServices::OnDestroy() {
  // Services may refer to one another while they go; drop them in one move.
  auto services = std::move(services_);
  services_.clear();
  if (gHost.get() == this) {
    gHost.reset();
    gWorld = nullptr;
  }
  services.clear();
}

}  // namespace engine
