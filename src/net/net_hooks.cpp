#include "net/net_hooks.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tavoril {

void NetHooks::Reboot(std::string_view note) {
  engine::log::Info("RebootApp: {}", note);
  if (RebootApp) RebootApp(note);
}

void NetHooks::Quit() {
  if (QuitApp) {
    QuitApp();
    return;
  }
  if (auto* world = engine::World::TryCurrent()) world->Quit();
}

}  // namespace tavoril
