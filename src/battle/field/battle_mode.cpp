/*
 * Tells which kind of fight is on from the network zone, the registered host, the UI and the
 * active scene. Nothing is cached, so an answer follows these as they change.
 */
#include "battle/field/battle_mode.h"

#include "battle/field/battle_field_host.h"
#include "engine/core/world.h"
#include "net/network_manager.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {

bool IsPveZone() { return NetworkManager::Instance()->BattleZoneType == NetworkTavoril::BattleZoneType_PVE; }

bool IsSimulated() {
  const IBattleFieldHost* host = BattleFieldHost::Current();
  // Without a registered host the answer is false.
  return host && host->IsEnablePVEAIProcess();
}

bool IsClientRunFight() { return IsPveZone() || IsSimulated(); }

bool IsTutorial() { return UIManager::Instance()->IsTutorial; }

bool IsSimulatorScene() {
  const engine::World* world = engine::World::TryCurrent();
  const engine::Scene* scene = world ? world->ActiveScene() : nullptr;
  return scene && scene->Name() == "SimulateBattleScene";
}

}  // namespace tavoril
