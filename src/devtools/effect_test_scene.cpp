/*
 * Registers a scene whose builder creates a single object with one component; that component
 * creates the application root when it starts.
 */
#include "devtools/effect_test_scene.h"

#include <string>

#include "app/app_root.h"
#include "engine/scene/templates.h"

namespace tavoril {

void EffectTestScene::Start() { AppRoot::Create_Instance_ForEditor(); }

namespace {

void BuildEffectTestScene(engine::Scene&) {
  engine::Object::Create(std::string(EffectTestScene::kSceneName))->AddComponent<EffectTestScene>();
}
REGISTER_SCENE(std::string(EffectTestScene::kSceneName), BuildEffectTestScene);

}  // namespace

}  // namespace tavoril
