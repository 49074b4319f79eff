/*
 * Clears the sample tables, packs, prefab dictionary and hooks and resets the process-wide popup,
 * packet, application and device objects, so that nothing they held in one world carries into the
 * next.
 */
#include "testing/process_state.h"

#include "app/assets/prefab_const_data.h"
#include "app/device_config_manager.h"
#include "app/system_def.h"
#include "app/tavoril_app.h"
#include "net/net_hooks.h"
#include "net/packet_handler.h"
#include "testing/sample_data.h"
#include "ui/popup/popup_manager.h"

namespace process_state {

void Forget() {
  using namespace tavoril;
  sample::ClearAllTables();
  sample::UninstallPacks();
  PrefabConstData::dic.clear();
  PopupManager::Reset();
  PacketHandler::Reset();
  TavorilApp::Reset();
  DeviceConfigManager::Reset();
  NetHooks::RebootApp = nullptr;
  SystemDef::monoCoroutineExcute = {};
}

}  // namespace process_state
