// "BattleScene": the main camera, the battle scene's manager, the battle canvas with its screen,
// then the battle manager, which finds the screen registered when it starts.
#include "battle/flow/battle_manager.h"
#include "battle/flow/game_manager.h"
#include "battle/screen/battle_scene.h"
#include "battle/screen/battle_ui.h"
#include "engine/core/world.h"
#include "engine/scene/camera.h"
#include "engine/scene/templates.h"

namespace tavoril {

BattleUI* BuildBattleSceneObjects() {
  auto* camera = engine::Object::Create("Main Camera")->AddComponent<engine::Camera>();
  camera->isMain = true;
  auto* game = engine::Object::Create("GameManager")->AddComponent<GameManager>();
  BattleUI* screen = engine::Templates::InstantiateAs<BattleUI>(std::string(kBattleUITemplate));
  if (screen) game->UICanvas = screen->UICanvas;
  engine::World::Current().BeginBuild();
  // What the scene supplies: a player arranges at most five characters, one per lamp.
  engine::Object::Create("BattleManager")->AddComponent<BattleManager>()->MaxArrangement = 5;
  engine::World::Current().EndBuild();
  return screen;
}

namespace {
void BuildBattleScene(engine::Scene&) { BuildBattleSceneObjects(); }
REGISTER_SCENE("BattleScene", BuildBattleScene);
}  // namespace

}  // namespace tavoril
