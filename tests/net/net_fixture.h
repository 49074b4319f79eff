/*
 * Sets up a complete client for the network tests and takes it down again, so that static state
 * from one test does not reach the next. The constructor clears that state first, then builds the
 * root object, canvases and popups, installs the hooks, and brings up the network manager before
 * the session manager. Tests wait on conditions through Pump and read the outcome from the hook
 * counters or from a text dump of the visible UI.
 */
#pragma once
// A client with its network managers, popups and hooks, on a test world; the reboot and quit
// hooks only count.
#include <string>
#include <string_view>

#include "app/device_config_manager.h"
#include "app/system_def.h"
#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_dump.h"
#include "net/net_hooks.h"
#include "net/network_manager.h"
#include "net/session_manager.h"
#include "testing/loopback_game_server.h"
#include "testing/net_pump.h"
#include "testing/test_world.h"
#include "ui/popup/popup_manager.h"
#include "ui/screen/ui_overlay.h"

namespace tavoril {

struct NetClient {
  engine::TestWorld world;
  UIOverlay overlay;
  engine::Handle<engine::Behaviour> root;
  NetworkManager* network = nullptr;
  SessionManager* sessions = nullptr;
  int reboots = 0;
  int quits = 0;
  std::string rebootNote;

  // Both paths begin with object names that the constructor creates, AppInit and LobbyCanvas, so
  // the names have to change together.
  static constexpr std::string_view kSystemOk =
      "AppInit/UnderCanvas/Panel/SafeArea/SystemPopupTransform/SystemPopup/Window/OkBtn";
  static constexpr std::string_view kCommonOk = "LobbyCanvas/CommonPopup/Window/btn_1_ok";

  NetClient() {
    DeviceConfigManager::Reset();
    PopupManager::Reset();
    DiscardReceiveQueue();
    // The popup queue is static and outlives a client; requests left in it would otherwise open in
    // this one.
    ClientPopupEventArgs stale;
    while (SessionManager::PopupBox().try_dequeue(stale)) {
    }
    root = world.Spawn("AppInit");
    SystemDef::monoCoroutineExcute = root;
    auto* screen = &engine::ui::MakeCanvas(nullptr, "LobbyCanvas");
    overlay.CheckCanvas(&root->GetObject());
    auto& pm = PopupManager::Instance();
    engine::Handle<engine::ui::Canvas> canvas = screen->GetHandle<engine::ui::Canvas>();
    pm.NowUICanvas = [canvas] { return canvas.get(); };
    pm.Init_PopupManager(overlay.Ticker_TF.get(), overlay.SystemPopup_TF.get());
    NetHooks::RebootApp = [this](std::string_view note) {
      ++reboots;
      rebootNote = note;
    };
    NetHooks::QuitApp = [this] { ++quits; };
    network = NetworkManager::Instance();
    network->InitOnce();
    sessions = SessionManager::Instance();
    sessions->Init();
    world.Step();
  }
  ~NetClient() {
    // The managers go first, with one step of the world while the hooks still point at this live
    // object. The hooks capture `this`, so they are cleared before it is gone.
    ResetNetworkManagers();
    world.Step();
    NetHooks::RebootApp = nullptr;
    NetHooks::QuitApp = nullptr;
    PopupManager::Reset();
    DeviceConfigManager::Reset();
    SystemDef::monoCoroutineExcute.reset();
  }

  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    return loopback::PumpUntil(world, done, limit);
  }
  std::string Screen() const { return engine::ui::DumpVisibleTree(); }
  bool Shows(std::string_view text) const { return Screen().find(text) != std::string::npos; }
  // Matches do not overlap, as the search resumes behind each hit. The text must not be empty,
  // since the search would then not advance.
  std::size_t CountShown(std::string_view text) const {
    const std::string dump = Screen();
    std::size_t n = 0;
    for (auto at = dump.find(text); at != std::string::npos; at = dump.find(text, at + text.size())) ++n;
    return n;
  }
  LoginSession& Login() { return sessions->Login(); }

  // The development sign-in: connect, then send C2S_Login with the user id.
  void DevelopmentSignIn(uint16_t port, std::string user = "dev-user") {
    // Stored before connecting, because the callback reads the id back later, when `user` no
    // longer exists.
    network->SetReLoginUserID(user);
    network->ReqConnect_ToLoginServer("127.0.0.1", port, [this] { network->ReqLogin_ToLoginServer(network->ReLoginUserID); });
  }
};

}  // namespace tavoril
