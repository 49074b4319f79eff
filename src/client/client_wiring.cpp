// The one place where the client connects its floors: every hook through which a lower folder
// calls the start-up, the scene changes or the managers above it is set here, when the program
// starts, or when the application root comes up (TavorilApp::onInit).
#include "app/app_root.h"
#include "app/assets/asset_bundle_manager.h"
#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "app/tavoril_app.h"
#include "client/app_init.h"
#include "client/battle_scene_change_context.h"
#include "engine/core/log.h"
#include "net/net_hooks.h"
#include "net/session_manager.h"
#include "scene/scene_change_manager.h"
#include "tutorial/tutorial_agent.h"
#include "ui/popup/popup_manager.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

// The scene manager, resetting and rebooting through the application root.
SceneChangeManager* SceneManager() {
  auto* manager = SceneChangeManager::Instance();
  manager->resetManager = [] { TavorilApp::Instance().ResetManager(); };
  manager->rebootApp = [] { TavorilApp::Instance().RebootApp("a scene did not load"); };
  return manager;
}

// Every manager the reboot resets but the patch manager, in the reboot's order.
void ResetManagers() {
  auto step = [](std::string_view name) { engine::log::Info("ResetManager: {}", name); };
  // Closing the sessions waits for their callbacks, so nothing reads the dispatch table while
  // it is emptied.
  step("close the sessions, PacketHandler::RemoveAllAction, reset NetworkManager and SessionManager");
  ResetNetworkManagers();
  step("UIManager::Clear");
  if (UIManager::IsInstancing()) UIManager::Instance()->Clear();
  step("reset UserInfoManager");
  CSingletonMono<UserInfoManager>::Reset();
  step("ObjectPoolManager::ClearManager");
  if (ObjectPoolManager::IsInstancing()) ObjectPoolManager::Instance()->ClearManager();
  step("PopupManager::Clear");
  if (PopupManager::Exists()) PopupManager::Instance().Clear();
  step("AssetBundleManagerCore::Clear");
  AssetBundles::AssetBundleManager::Instance().Core().Clear();
  step("ResourceManager::ClearCache");
  ResourceManager::Instance().ClearCache();
  // The agent goes with its lobby overlay, which sits on the screen manager's canvas.
  step("reset TutorialAgent");
  if (TutorialAgent* agent = TutorialAgent::Find()) engine::World::Current().Destroy(&agent->GetObject());
  CSingletonMono<TutorialAgent>::Reset();
}

// The application root has come up: the network's reboots and the scene manager go through it.
void ConnectRoot() {
  NetHooks::RebootApp = [](std::string_view note) { TavorilApp::Instance().RebootApp(note); };
  SceneManager();
}

const bool wired = [] {
  TavorilApp::onInit = &ConnectRoot;
  TavorilApp::rebootLoadScene = [] { SceneManager()->RebootLoadScene(); };
  TavorilApp::resetManagers = &ResetManagers;
  SceneChangeManager::makeContext = [] { return std::make_shared<BattleSceneChangeContext>(); };
  AppRoot::createInstanceForEditor = &AppInit::Create_Instance_ForEditor;
  return true;
}();

}  // namespace

}  // namespace tavoril
