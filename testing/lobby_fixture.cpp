/*
 * Brings up a client's managers in one process, signs it in against the scripted loopback server
 * and runs it until the lobby shows. The constructor clears process-wide state left by earlier
 * tests, loads the sample tables and installs hooks that count reboots and note handled packet
 * ids. Script queues the server's steps, SignIn starts the server and connects, and RunUntilLobby
 * steps the world. The Wait methods pump frames while they compare counts from the hooks or from
 * the server's record. The destructor undoes the shared state, since the managers outlive the
 * fixture.
 */
#include "testing/lobby_fixture.h"

#include <algorithm>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/device_config_manager.h"
#include "app/pool/object_pool_manager.h"
#include "app/services/analytics_event_manager.h"
#include "app/system_def.h"
#include "engine/io/files.h"
#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_dump.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "net/net_hooks.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "net/session_manager.h"
#include "scene/scene_change_manager.h"
#include "testing/net_pump.h"
#include "testing/sample_data.h"
#include "ui/popup/popup_manager.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace NT = NetworkTavoril;

loopback::UserLoadDescription LobbyPlayer() {
  loopback::UserLoadDescription d;
  d.tutorial = 1 | 64;
  d.questCardPackID = 60000;
  return d;
}

LobbyFixture::LobbyFixture() {
  DeviceConfigManager::Reset();
  PopupManager::Reset();
  LobbyScreens::Reset();
  DiscardReceiveQueue();
  // Popups queued by an earlier test would otherwise open in this one, so the box is emptied
  // before any manager starts.
  ClientPopupEventArgs stale;
  while (SessionManager::PopupBox().try_dequeue(stale)) {
  }
  sample::LoadCatalogue();
  if (auto names = engine::io::ReadFile(sample::SourceDir() / "sample/content/Table/PREFAB_CONST_DATA.json"))
    PrefabConstData::SetData(*names);

  // The root must outlive scene changes, because SystemDef keeps pointing at it while the routing
  // loads other scenes.
  root_ = world.Spawn("AppInit");
  world.DontDestroyOnLoad(&root_->GetObject());
  SystemDef::monoCoroutineExcute = root_;
  for (const char* name : {"BattleScene", "MazeMap_01"})
    world.RegisterScene(name, [this, name](engine::Scene&) { scenesLoaded.push_back(name); });

  UIManager& ui = *UIManager::Instance();
  ui.InitManager();
  ui.LoadingUI_Init();
  // Starting from Login means the wait in RunUntilLobby cannot be met by the starting state.
  ui.currentUI = CurrentUIType::Login;
  // The login screen's canvas, where the routing's popups open.
  auto& login = engine::ui::MakeCanvas(nullptr, "LoginCanvas");
  loginCanvas_ = engine::HandleOf(&login);
  ui.NowUICanvas = loginCanvas_;

  // Both hooks capture this fixture, so the destructor has to clear them before its members go.
  NetHooks::RebootApp = [this](std::string_view) { ++reboots; };
  NetHooks::Handled = [this](uint16_t id) { handled.push_back(id); };
  NetworkManager::Instance()->InitOnce();
  SessionManager::Instance()->Init();
  world.Step();
}

LobbyFixture::~LobbyFixture() {
  // The network goes down first and one frame runs while the hooks and managers are still in
  // place; only then are they cleared.
  ResetNetworkManagers();
  world.Step();
  NetHooks::RebootApp = nullptr;
  NetHooks::Handled = nullptr;
  SceneChangeManager::Reset();
  UserInfoManager::Reset();
  ObjectPoolManager::Reset();
  AnalyticsEventManager::Reset();
  UIManager::Reset();
  LobbyScreens::Reset();
  PopupManager::Reset();
  ResourceManager::Reset();
  DeviceConfigManager::Reset();
  PrefabConstData::dic.clear();
  sample::ClearAllTables();
  SystemDef::monoCoroutineExcute.reset();
}

loopback::GameServer& LobbyFixture::Script(const loopback::UserLoadDescription& load) {
  return server.ExpectConnect()
      .Expect<NT::C2S_AuthLogin>()
      .Reply<NT::S2C_Login>([](flatbuffers::FlatBufferBuilder& b) {
        // The string is made before the table because flatbuffers allows no string to be created
        // while a table is open. Its one offset serves four fields.
        auto empty = b.CreateString("");
        return NT::CreateS2C_Login(b, 0, 1001, empty, 0, empty, empty, empty);
      })
      .Expect<NT::C2S_User_Load_Data>()
      .Send(loopback::FrameOf(loopback::BuildUserLoadData(load)));
}

// Script must have been called first: Start runs the steps queued so far. The port is already
// known, since the server listens from its construction.
bool LobbyFixture::SignIn() {
  server.Start();
  NetworkManager* net = NetworkManager::Instance();
  net->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [] {
    NetworkManager::Instance()->RequestSocialLogin(NT::AuthType_Guest, "guest-token", "guest-sub");
  });
  return WaitHandled(MessageTraits<NT::S2C_User_Load_Data>::id);
}

bool LobbyFixture::RunUntilLobby(double maxSeconds) {
  return world.RunUntil(
      [] {
        // Both conditions count: the current UI may name the lobby while a scene change is still
        // running.
        return UIManager::Instance()->currentUI == CurrentUIType::Lobby &&
               !SceneChangeManager::Instance()->IsLoading();
      },
      maxSeconds);
}

bool LobbyFixture::SignInToLobby(const loopback::UserLoadDescription& load) {
  Script(load);
  // A failed sign-in returns at once, without spending the lobby's virtual time.
  return SignIn() && RunUntilLobby();
}

bool LobbyFixture::Pump(const std::function<bool()>& done) { return loopback::PumpUntil(world, done); }

size_t LobbyFixture::HandledCount(uint16_t id) const {
  return static_cast<size_t>(std::count(handled.begin(), handled.end(), id));
}

bool LobbyFixture::WaitHandled(uint16_t id, size_t times) {
  // The count runs from the fixture's construction, so waiting for a second reply of the same id
  // takes times = 2.
  return Pump([&] { return HandledCount(id) >= times; });
}

size_t LobbyFixture::SentCount(uint16_t id) const {
  size_t n = 0;
  // Received returns a copy taken under the server's lock, so the loop can run while the server
  // thread adds frames. Time syncs are in it too.
  for (const auto& frame : server.Received()) n += frame.id == id;
  return n;
}

bool LobbyFixture::WaitSent(uint16_t id, size_t times) {
  return Pump([&] { return SentCount(id) >= times; });
}

LobbyPanelHolder* LobbyFixture::Hub() const { return LobbyScreens::Instance().Hub(); }

bool LobbyFixture::Click(std::string_view path) {
  const bool clicked = engine::ui::EventSystem::Click(path);
  // One frame runs even when the click found no target, so the effects of a hit show before the
  // caller looks at the screen.
  world.Step();
  return clicked;
}

std::string LobbyFixture::Screen() const { return engine::ui::DumpVisibleTree(); }

std::string LobbyFixture::CommonPopupButton(std::string_view canvas, std::string_view button) {
  // For example, canvas "LobbyUI" and button "Ok" give "LobbyUI/CommonPopup/Window/Ok".
  return std::string(canvas) + "/CommonPopup/Window/" + std::string(button);
}

}  // namespace tavoril
