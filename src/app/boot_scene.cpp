// Placeholder first scene until the start-up flow lands.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/templates.h"

namespace tavoril {
namespace {
class BootProbe final : public engine::Component {
 protected:
  void Start() override { engine::log::Info("AppInit started"); }
};
void BuildAppInit(engine::Scene&) { engine::Object::Create("AppInit")->AddComponent<BootProbe>(); }
REGISTER_SCENE("AppInit", BuildAppInit);
}  // namespace
}  // namespace tavoril
