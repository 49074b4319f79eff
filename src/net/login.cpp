/*
 * Takes the player from the opened login scene to a sign-in on the game server. Start fixes the
 * server address and requests the service directory; each good answer then starts the next step:
 * build check, patch header, pack download, asset paths, tables, and finally the touch. The touch
 * picks a road by the account already known, and provider and guest roads alike store the address,
 * send the request and watch the connection. Asynchronous callbacks hold a handle to the Login and
 * test it, since the scene may be gone by then. Stop ends a run that cannot go on.
 */
#include "net/login.h"

#include <charconv>

#include <fmt/format.h>

#include "app/assets/asset_bundle_manager.h"
#include "app/coroutine_ex.h"
#include "app/device_config_manager.h"
#include "app/patch/patch_header.h"
#include "app/patch/patch_manager.h"
#include "app/patch/web_request_manager.h"
#include "app/system_def.h"
#include "app/tavoril_app.h"
#include "data/string_util.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "net/net_hooks.h"
#include "net/network_manager.h"
#include "net/session_manager.h"
#include "net/social_manager.h"
#include "ui/popup/common_popup.h"
#include "ui/popup/popup_manager.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/download_ui.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {

namespace {

// The whole text has to be consumed: "7000" gives 7000, while "70x" stops early at the x and gives
// nullopt, as do an empty text and a number too large for int32_t.
std::optional<int32_t> ParsePort(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// "scheme://host[:port]" of an address; the address itself when it has no path.
std::string OriginOf(std::string_view address) {
  const auto scheme = address.find("://");
  if (scheme == std::string_view::npos) return std::string(address);
  const auto path = address.find('/', scheme + 3);
  return std::string(address.substr(0, path));
}

bool IsWebAddress(std::string_view address) {
  return address.starts_with("http://") || address.starts_with("https://");
}

// A directory value that may be written as a number or as text.
std::string TextOf(const nlohmann::json& value) {
  // The number 12 and the text "12" both become "12". A fraction such as 1.2, a bool or null
  // throws, which OnServiceDirectory reports as an unreadable directory.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
  throw std::invalid_argument("not a text or an integer");
}

// An unset handle or one whose object is gone is skipped, so optional parts of the scene need no
// check by the caller.
void SetShown(const engine::Handle<engine::Object>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}

// Why the header step ended: an answer that does not read, a refusal by status, or no answer.
std::string HeaderFault(const WEB_REQUEST_ERROR& error) {
  if (error.success) return "the patch header does not read";
  const std::string message = error.message.value_or("");
  // Response code 0 stands for no answer at all. With a status the text reads, for example,
  // "(status 404, reason)", and the comma is dropped when there is no message.
  if (error.responseCode == 0) return "the patch header was not fetched (" + (message.empty() ? "no answer" : message) + ")";
  return "the patch header was not fetched (status " + std::to_string(error.responseCode) +
         (message.empty() ? "" : ", " + message) + ")";
}

}  // namespace

ServiceDirectoryBlock ServiceDirectoryBlock::Read(std::string_view text, const std::string& service,
                                                  const std::string& platform) {
  ServiceDirectoryBlock directory;
  // Lookups go through at(), so a missing service, platform or member throws instead of giving a
  // default, and the caller never receives a half-filled block.
  directory.block = nlohmann::json::parse(text).at(service).at(platform);
  directory.build_version = TextOf(directory.block.at("build_version"));
  directory.patch_url = directory.block.at("patch_url").get<std::string>();
  return directory;
}

// Leaves the touch and the connect button disabled; InitializeLoginUI enables them once patching
// and table loading have succeeded.
void Login::Start() {
  UIManager& ui = *UIManager::Instance();
  ui.NowUICanvas = canvas;
  ui.SetCurrentUI(CurrentUIType::Login);
  // The button handle has to be set before EnableTouchStartEvent(false), which disables the button
  // through it.
  if (auto* touch = TouchStartObject.get())
    TouchStartEventButton = engine::HandleOf(touch->GetComponent<engine::ui::Button>());
  EnableTouchStartEvent(false);
  // On false the stop popup is already up, so the patch chain must not start behind it.
  if (!ServerDropDownList()) return;
  // Stands in until the patch header arrives and OnUpdate_Display_ClientVersion replaces it.
  NetworkManager::Instance()->VersionInfo = "Ver 1.1.1";
  SetShown(DevLoginObject, false);
  if (auto* button = ConnectButton.get()) button->interactable = false;
  SocialManager::Instance()->InitializeAuthInfo();
  CheckPatchServer();
  const std::string userId = DeviceConfigManager::Instance().GetString(DeviceConfigKey::USER_ID, "");
  if (!userId.empty())
    if (auto* input = InputText.get()) input->SetText(userId);
}

void Login::Stop(std::string_view why) {
  engine::log::Error("login stopped: {}", why);
  // The reason is copied into a string because the view may point at a caller's temporary that is
  // gone when the player confirms.
  SystemPopup::ShowPopup(kCannotGoOn, [note = std::string(why)] { NetHooks::Reboot(note); });
}

void Login::SetStatus(std::string_view text) {
  if (auto* message = SocialLoginMessage.get()) message->SetText(std::string(text));
}

// ---- server address

bool Login::ServerDropDownList() {
  // Rebuilds the choice from the server list's first entry and sets serverIP, which
  // StoreServerAddress later splits. An empty list stops the login here, before front() is used.
  ServerListDropDown.ClearOptions();
  if (serverIPList.param.empty()) {
    Stop("the server list is empty");
    return false;
  }
  serverIP = serverIPList.param.front().IP;
  ServerListDropDown.options.push_back(FindServerListPrefix(serverIPList.param.front().prefix));
  ServerListDropDown.interactable = false;
  const int n = static_cast<int>(ServerListDropDown.options.size());
  auto& config = DeviceConfigManager::Instance();
  const int selected = config.GetInt(DeviceConfigKey::ServerSelect, 1);
  // One option was added, so n is 1. A saved choice of 3 fails the test; index 0 is then selected
  // and written back. A saved 0 or 1 passes, and SetValue clamps it to the only index, 0.
  if (n >= selected) {
    ServerListDropDown.SetValue(selected);
  } else {
    ServerListDropDown.SetValue(0);
    config.SetInt(DeviceConfigKey::ServerSelect, 0);
  }
  return true;
}

// The first entry with this address wins; a text that matches no entry comes back unchanged.
std::string Login::FindServerListPrefix(const std::string& ip) const {
  for (const auto& entry : serverIPList.param)
    if (entry.IP == ip) return entry.prefix;
  return ip;
}

void Login::DropdownValueChanged(const ServerDropdown& dropdown) {
  // Selected() is null while there are no options. A text that matches no prefix leaves serverIP
  // as it was.
  const std::string* selected = dropdown.Selected();
  if (!selected) return;
  for (const auto& entry : serverIPList.param)
    if (entry.prefix == *selected) {
      serverIP = entry.IP;
      return;
    }
}

// Called before each connection request, as it fills the ServerIP and ServerPort that the sign-in
// roads log and ServerLogin connects to. Both are written only after the port has parsed, so a bad
// address leaves the previous pair in place.
bool Login::StoreServerAddress() {
  const std::string_view address = serverIP;
  const auto colon = address.find(':');
  const std::string_view host = address.substr(0, colon);
  std::string_view portText = "10000";
  if (colon != std::string_view::npos) {
    portText = address.substr(colon + 1);
    // Cuts at a second colon: "host:7000:x" yields "7000". For "host:" the port text is empty,
    // which ParsePort refuses, so the default applies only when there is no colon.
    portText = portText.substr(0, portText.find(':'));
  }
  const auto port = ParsePort(portText);
  if (!port) {
    Stop("the server's port is not a number");
    return false;
  }
  DeviceConfigManager::Instance().SetInt(DeviceConfigKey::ServerSelect, ServerListDropDown.value);
  NetworkManager& network = *NetworkManager::Instance();
  network.ServerIP = std::string(host);
  network.ServerPort = *port;
  return true;
}

// ---- service directory, header, packs, tables

void Login::CheckPatchServer() {
  // First step of the patch chain. The answer goes to OnServiceDirectory; a failed request stops
  // the login with its response code.
  const AddressConfig* config = TavorilApp::addressConfig();
  if (!config) {
    Stop("no built-in address configuration");
    return;
  }
  engine::log::Info("service directory: GET {}", config->TavorilPatchURL());
  WebRequestManager::SendGet(config->TavorilPatchURL(),
                             [self = engine::HandleOf(this)](const WEB_REQUEST_ERROR& error, const std::string& text) {
                               Login* login = self.get();
                               if (!login) return;
                               if (!error.success) {
                                 login->Stop("the service directory is unreachable (" +
                                             std::to_string(error.responseCode) + ")");
                                 return;
                               }
                               login->OnServiceDirectory(text);
                             });
}

// Copies this platform's block into the members, passes the patch address and build number to the
// app, and compares builds. An exception from any of these steps stops the login with its text.
void Login::OnServiceDirectory(const std::string& text) {
  TavorilApp& app = TavorilApp::Instance();
  int directoryBuild = 0;
  try {
    const auto platform = TavorilApp::GetRuntimePlatformName_ToLower();
    if (!platform) throw std::invalid_argument("no platform block for this device");
    ServiceDirectoryBlock directory = ServiceDirectoryBlock::Read(text, app.GetServiceName(), *platform);
    // Read has finished by now, so a directory that does not read leaves the three members
    // untouched.
    Platform = std::move(directory.block);
    build_verson = std::move(directory.build_version);
    URL = std::move(directory.patch_url);
    // A relative patch address belongs to the host that served the directory.
    const std::string patchAddress =
        IsWebAddress(URL) ? URL : JoinAddress(OriginOf(TavorilApp::addressConfig()->TavorilPatchURL()), URL);
    app.Set_Patch_Server_URL(patchAddress);
    directoryBuild = app.Set_Build_Number(build_verson);
  } catch (const std::exception& e) {
    Stop(std::string("the service directory does not read: ") + e.what());
    return;
  }
  const int builtIn = TavorilApp::addressConfig()->BuildNumber();
  engine::log::Info("build check: built-in {} directory {}", builtIn, directoryBuild);
  // Only equal numbers go on. With 12 built in, a directory value of 11 leads to the popup just as
  // 13 does.
  if (builtIn == directoryBuild) {
    CheckPatchHeader();
    return;
  }
  SystemPopup::ShowPopup(kOldVersion, [self = engine::HandleOf(this)] {
    // The address stays empty when the scene has gone or the block has no "AppURL"; then nothing
    // is opened, but the reboot still follows.
    std::string address;
    if (Login* login = self.get()) {
      login->DonwURL = login->Platform.value("AppURL", "");
      address = login->DonwURL;
    }
    if (IsWebAddress(address)) engine::Platform::OpenURL(address);
    else engine::log::Warn("store address \"{}\" is not a web address; not opened", address);
    NetHooks::Reboot("the build differs from the service directory's");
  });
}

// Needs the patch address that OnServiceDirectory has set on the app. On success the version text
// is updated first, so it is already right while packs download.
void Login::CheckPatchHeader() {
  PatchManager* patch = TavorilApp::PatchManager();
  if (!patch) {
    Stop("no patch manager");
    return;
  }
  TavorilApp& app = TavorilApp::Instance();
  patch->Donwload_NewPatchHeader_Async(app.Patch_server_uri(), app.GetServiceName(),
                                       [self = engine::HandleOf(this)](bool ok, const WEB_REQUEST_ERROR& error) {
                                         Login* login = self.get();
                                         if (!login) return;
                                         if (!ok) {
                                           login->Stop(HeaderFault(error));
                                           return;
                                         }
                                         const PatchHeader* header = TavorilApp::PatchManager()->PatchHader();
                                         // Without a header the patch name is empty, and the
                                         // version text is still refreshed.
                                         login->OnUpdate_Display_ClientVersion(header ? header->svn_rev : "");
                                         login->Proc_Patch_AssetBundle();
                                       });
}

void Login::Proc_Patch_AssetBundle() {
  PatchManager& patch = *TavorilApp::PatchManager();
  // The result is copied into the confirm callback, so the download uses the same list whose size
  // the player was shown.
  const Need_DownloadPatch_Result need = patch.GetNeedDownloadInfo_All();
  if (!need.NeedDownload()) {
    engine::log::Info("patch: nothing to download");
    LoadDataAndReady();
    return;
  }
  const std::string size = SystemDef::ToMbStr(need.GetPatchListSizeOfBytes(), 2);
  engine::log::Info("patch: {} packs, {} to download", need.PatchList.size(), size);
  CommonPopup::ShowCommonPopup(
      "새로운 데이터 발견",
      StringUtil::Format("패치를 진행하시겠습니까?\n\n 용량 : {0}\n (WIFI다운로드를 권장합니다)", size), "진행",
      [self = engine::HandleOf(this), need] {
        // The handle is tested again on confirm and once more after the download, since the scene
        // can go away during either wait.
        if (!self) return;
        UIManager& ui = *UIManager::Instance();
        if (auto* screen = ui.downloadUI.get()) screen->GetObject().SetActive(true);
        TavorilApp::PatchManager()->Download_AssetBundle_Async(need, true, [self](bool success) {
          // The rest runs as a routine of this component because AfterDownload has to wait for the
          // download screen.
          if (Login* login = self.get()) login->StartRoutine(login->AfterDownload(success));
        });
      },
      POPUP_TYPE::Common);
}

engine::Routine Login::AfterDownload(bool success) {
  // Waits for the download screen to finish before either outcome, so neither the stop popup nor
  // the table load begins ahead of it.
  co_await UIManager::Instance()->CompleteDownload();
  if (!success) {
    Stop("the download failed");
    co_return;
  }
  LoadDataAndReady();
}

// Catches TableLoadError alone; any other exception passes on to the caller. The popup's callback
// captures nothing, so it works without a Login, which lets this function be static.
bool Login::TableLoadOrOfferReboot() {
  try {
    TavorilApp::Instance().TableLoad();
    return true;
  } catch (const TBL::TableLoadError& e) {
    // Nothing goes on to sign-in with a half-loaded catalogue.
    engine::log::Error("TableLoad stopped at {}: {}", e.Table(), e.what());
    SystemPopup::ShowPopup(fmt::format("게임 데이터를 불러오지 못했습니다. ({})", e.Table()),
                           [] { TavorilApp::Instance().RebootApp("static tables did not load"); });
    return false;
  }
}

// Reached directly when there is nothing to download and through AfterDownload otherwise. The
// touch is enabled only after both the asset paths and the tables have loaded.
void Login::LoadDataAndReady() {
  try {
    AssetBundles::AssetBundleManager::Instance().Core().SetupPreBuiltAssetPathData();
  } catch (const std::runtime_error& e) {
    Stop(std::string("the asset path database does not read: ") + e.what());
    return;
  }
  // A failed load has shown its own popup, whose confirm reboots.
  if (!TableLoadOrOfferReboot()) return;
  InitializeLoginUI();
}

// Undoes the disabling done in Start; the next step waits for the player, whose touch leads to
// RefreshSocialLoginUI.
void Login::InitializeLoginUI() {
  if (auto* button = ConnectButton.get()) button->interactable = true;
  EnableTouchStartEvent(true);
  engine::log::Info("login ready: waiting for a touch");
}

// Text and button change together, so the prompt is not shown while a touch would do nothing.
void Login::EnableTouchStartEvent(bool enable) {
  if (auto* text = TouchStartText.get()) text->GetObject().SetActive(enable);
  if (auto* button = TouchStartEventButton.get()) button->interactable = enable;
}

void Login::OnUpdate_Display_ClientVersion(std::string_view patch_name) {
  const AddressConfig* config = TavorilApp::addressConfig();
  // Without an address configuration the bare patch name serves as the version. The same text goes
  // to the label and to VersionInfo.
  version = config ? config->Display_ClientVersion(patch_name) : std::string(patch_name);
  if (auto* text = versionText.get()) text->SetText(version);
  NetworkManager::Instance()->VersionInfo = version;
}

// ---- sign-in roads

void Login::RefreshSocialLoginUI() {
  // The touch is disabled first so that a second press cannot start another road during the wait
  // below.
  EnableTouchStartEvent(false);
  SocialManager& social = *SocialManager::Instance();
  auto self = engine::HandleOf(this);
  if (social.SignedIn()) {
    // The road is chosen now and called after the wait, so a later change of the signed-in
    // platform does not alter it.
    void (Login::*road)() = nullptr;
    switch (social.GetSignInSocialPlatform()) {
      case eSocialPlatform::GooglePlay: road = &Login::OnGooglePlayLogin; break;
      case eSocialPlatform::AppleLogin: road = &Login::OnAppleLogin; break;
      case eSocialPlatform::Facebook: road = &Login::OnFaceBookLogin; break;
      default: break;
    }
    if (!road) {
      engine::log::Warn("the identity account names no known provider; no road starts");
      return;
    }
    engine::log::Info("sign-in: the identity account's road");
    SetStatus(kStatusConnecting);
    CoroutineEx::StartWaitThenCallback(this, 2, [self, road] {
      if (Login* login = self.get()) (login->*road)();
    });
    return;
  }
  // Tested after SignedIn(), so an identity account takes precedence over a stored guest.
  if (social.GuestLogin()) {
    engine::log::Info("sign-in: the stored guest's road");
    SetStatus(kStatusConnecting);
    CoroutineEx::StartWaitThenCallback(this, 2, [self] {
      if (Login* login = self.get()) login->StartGuestLogin();
    });
    return;
  }
  engine::log::Info("sign-in: choose an account");
  SetStatus(kStatusChoose);
  SetShown(SocialLoginObject, true);
}

// Three steps in a row: initialise the provider, sign in with it, then ask the game server. Each
// runs only if the one before answered true and the Login still exists; a false answer ends the
// chain without contacting the game server.
void Login::StartProviderRoad(eSocialPlatform platform) {
  SocialManager& social = *SocialManager::Instance();
  auto self = engine::HandleOf(this);
  social.Init(platform, [self](bool initialised) {
    if (!initialised || !self) return;
    SocialManager::Instance()->OnSignIn([self](bool signedIn) {
      if (signedIn && self) self->ReqSocialLogin();
    });
  });
}

void Login::OnGooglePlayLogin() { StartProviderRoad(eSocialPlatform::GooglePlay); }
void Login::OnAppleLogin() { StartProviderRoad(eSocialPlatform::AppleLogin); }
void Login::OnFaceBookLogin() { StartProviderRoad(eSocialPlatform::Facebook); }

// The guest choice joins the stored guest's road at StartGuestLogin, but initialises the guest
// platform first.
void Login::OnGuestLogin() {
  auto self = engine::HandleOf(this);
  SocialManager::Instance()->Init(eSocialPlatform::Guest, [self](bool ok) {
    if (ok && self) self->StartGuestLogin();
  });
}

// Opens the notice and nothing more; the sign-in itself begins in OnGuestLogin.
void Login::GuestLoginClick() { SetShown(GuestLoginNotice, true); }
void Login::GuestLoginCancelClick() { SetShown(GuestLoginNotice, false); }

void Login::ReqSocialLogin() {
  // The guest tokens stay until the server has accepted the provider account.
  if (!StoreServerAddress()) return;
  // Set after the address check, so the status does not announce a request that is never sent.
  SetStatus(kStatusRequest);
  engine::log::Info("sign-in: provider account to {}:{}", NetworkManager::Instance()->ServerIP,
                    NetworkManager::Instance()->ServerPort);
  SocialManager::Instance()->RequestSocialLogin();
  // The watch starts after the request and covers an attempt that times out without a popup of its
  // own.
  StartRoutine(WatchSignInConnect());
}

// Shared by the stored guest and a newly chosen one. It follows the same order as ReqSocialLogin:
// address, status, request, watch.
void Login::StartGuestLogin() {
  if (!StoreServerAddress()) return;
  SetStatus(kStatusRequest);
  engine::log::Info("sign-in: guest to {}:{}", NetworkManager::Instance()->ServerIP,
                    NetworkManager::Instance()->ServerPort);
  SocialManager::Instance()->StartGuestLogin();
  StartRoutine(WatchSignInConnect());
}

// Waits for the login session's connection attempt to end and stops the login if it failed
// silently. The shared pointer keeps the session alive across the waits even if the session
// manager lets go of it.
engine::Routine Login::WatchSignInConnect() {
  // Held by the frame; the waits capture only plain pointers.
  std::shared_ptr<Session> held = SessionManager::Instance()->Login().shared_from_this();
  Session* session = held.get();
  bool attempted = false;
  // The flag lives in the coroutine frame, which outlasts the wait, so the predicate can keep its
  // memory through this pointer.
  bool* seen = &attempted;
  co_await engine::Until([session, seen] {
    const int32_t state = session->IsConnected;
    // DISCONNECT is also the state before an attempt has begun, so it counts as an end only after
    // REQUEST was seen. The sequence DISCONNECT, REQUEST, DISCONNECT ends the wait at the third
    // state, not the first.
    if (state == Connection::REQUEST) *seen = true;
    return state == Connection::CONNECT || (*seen && state == Connection::DISCONNECT);
  });
  // Once connected there is nothing left to watch; the server's reply is taken up by the packet
  // handlers.
  if (session->IsConnected == Connection::CONNECT) co_return;
  // A refused connect is a lost connection, whose own popup reboots; one that timed out shows
  // nothing by itself.
  co_await engine::NextFrame();
  // The frames let a lost connection's popup reach SystemStack before it is searched; otherwise
  // Stop could put a second popup on top. Empty entries in the stack do not count as shown.
  co_await engine::NextFrame();
  const auto& shown = PopupManager::Instance().SystemStack;
  if (std::none_of(shown.begin(), shown.end(), [](const auto& popup) { return static_cast<bool>(popup); }))
    Stop("the sign-in connection did not open in time");
}

void Login::OnLogout() { SocialManager::Instance()->OnSignOut(); }

void Login::LoadUserData() { NetworkManager::Instance()->LoadUserData(); }

#ifdef TAVORIL_DEVELOPMENT
// Development sign-in by typed ID. The ID is saved, so the next Start fills the input field with
// it.
void Login::ConnectToServer() {
  const std::string text = InputText ? InputText->GetText() : std::string();
  if (text.empty()) {
    CommonPopup::ShowCommonPopup("Log In", "ID 입력해주세요.", "확인", {}, POPUP_TYPE::Common);
    return;
  }
  UserID = text;
  DeviceConfigManager::Instance().SetString(DeviceConfigKey::USER_ID, UserID);
  // Falls back to the network manager's default only when no address has been chosen.
  if (serverIP.empty()) serverIP = NetworkManager::Instance()->DefaultServerIP;
  socialLogin = false;
  ServerLogin();
}

void Login::ServerLogin() {
  if (!StoreServerAddress()) return;
  NetworkManager& network = *NetworkManager::Instance();
  // The login request waits for the connect callback, so it is not sent before the connection
  // routine has run.
  network.ReqConnect_ToLoginServer(network.ServerIP, network.ServerPort, [self = engine::HandleOf(this)] {
    if (Login* login = self.get()) login->RecConnect_ToLoginServer();
  });
}

void Login::RecConnect_ToLoginServer() {
  NetworkManager& network = *NetworkManager::Instance();
  // Stored before the request because the reply may redirect: RecConnectLogin_ToLoginServer then
  // signs in at the new address with this ID.
  network.SetReLoginUserID(UserID);
  network.ReqLogin_ToLoginServer(UserID);
}
#endif

bool Login::DoubleClick() {
  const float now = static_cast<float>(engine::Time().time);
  if (engine::ui::Input::PointerDownThisFrame()) {
    ++clicked;
    if (clicked == 1) clicktime = now;
  }
  if (clicked > 1 && now - clicktime < clickdelay) {
    clicked = 0;
    clicktime = 0;
    return true;
  }
  // A slow pair, 10.0 and 10.7, stays at 2 without an answer. The count is cleared by a third
  // press or once more than 1 has passed since the first, so old presses do not pair with new
  // ones.
  if (clicked > 2 || now - clicktime > 1) clicked = 0;
  return false;
}

}  // namespace tavoril
