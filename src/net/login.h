#pragma once
// The login scene's controller: fixes the game-server address, checks the build against the
// service directory, patches, loads the tables, waits for a touch and signs the player in with
// the identity account, the stored guest or a chosen provider. Every road that cannot go on
// shows a system popup whose confirm reboots, and logs why. Main thread only.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "net/server_ip_list.h"
#include "net/social_platform.h"

namespace tavoril {

// The server choice: the options' texts and the chosen index, kept inside the options.
struct ServerDropdown {
  std::vector<std::string> options;
  int value = 0;
  bool interactable = true;

  void ClearOptions() {
    options.clear();
    value = 0;
  }
  void SetValue(int v) { value = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1); }
  const std::string* Selected() const { return options.empty() ? nullptr : &options[value]; }
};

// This platform's block of the service directory.
struct ServiceDirectoryBlock {
  nlohmann::json block;
  std::string build_version;  // written as a number or as text
  std::string patch_url;
  // Reads `service`/`platform` of a directory text; std::exception (JSON or member errors,
  // std::invalid_argument) when it does not read.
  static ServiceDirectoryBlock Read(std::string_view text, const std::string& service, const std::string& platform);
};

struct TestDw {
  std::string key;
  std::string value;
};

class Login final : public engine::Component {
 public:
  static constexpr const char* kStatusConnecting = "잠시 후 서버로 접속합니다.";
  static constexpr const char* kStatusChoose = "게임 접속에 사용할 계정을 선택해 주세요";
  static constexpr const char* kStatusRequest = "서버 접속 요청...";
  static constexpr const char* kOldVersion = "게임 버전이 낮아 다운로드가 필요합니다.";
  static constexpr const char* kCannotGoOn = "접속 준비 중 오류가 발생했습니다.\n다시 시작합니다.";
  static constexpr float clickdelay = 0.5f;

  engine::Handle<engine::ui::InputField> InputText;
  ServerDropdown ServerListDropDown;
  engine::Handle<engine::ui::Button> ConnectButton;
  ServerIPListScriptableObject serverIPList;
  std::string serverIP;
  engine::Handle<engine::ui::Canvas> canvas;
  std::string UserID;
  int64_t AccountUID = 0;
  std::string version;
  engine::Handle<engine::ui::Text> versionText;
  std::vector<TestDw> testList;
  engine::Handle<engine::Object> DevLoginObject;
  engine::Handle<engine::Object> LogoutObject;
  engine::Handle<engine::Object> SocialLoginObject;
  engine::Handle<engine::ui::Text> SocialLoginMessage;
  engine::Handle<engine::Object> TouchStartObject;
  engine::Handle<engine::ui::Text> TouchStartText;
  engine::Handle<engine::ui::Button> TouchStartEventButton;
  engine::Handle<engine::Object> GuestLoginNotice;
  std::string URL;
  std::string build_verson;
  std::string DonwURL;
  nlohmann::json Platform;
  bool socialLogin = true;
  float clicked = 0;
  float clicktime = 0;

  // The scene's tree under `parent`, wired to a new Login; the server list is the built-in one.
  static Login* BuildScreen(engine::Object* parent);

  bool ServerDropDownList();
  std::string FindServerListPrefix(const std::string& ip) const;
  void DropdownValueChanged(const ServerDropdown& dropdown);
  void CheckPatchServer();
  void CheckPatchHeader();
  void Proc_Patch_AssetBundle();
  void InitializeLoginUI();
  void EnableTouchStartEvent(bool enable);
  void OnClickStart() { RefreshSocialLoginUI(); }
  void RefreshSocialLoginUI();
  void OnGooglePlayLogin();
  void OnAppleLogin();
  void OnFaceBookLogin();
  void OnGuestLogin();
  void GuestLoginClick();
  void GuestLoginCancelClick();
  void ReqSocialLogin();
  void StartGuestLogin();
  void OnLogout();
  void OnUpdate_Display_ClientVersion(std::string_view patch_name);
#ifdef TAVORIL_DEVELOPMENT
  void ConnectToServer();
  void ServerLogin();
  void RecConnect_ToLoginServer();
  void RecLogin_ToLoginServer() {}
  void RecLogin_ToLoginServer_C() {}
  void RecLogin_ToGameServer() {}
#endif
  void LoadUserData();
  // Call once a frame: true on the second press of the primary pointer within clickdelay.
  bool DoubleClick();

  // The address split into host and port ("10000" when none is given) and stored for the next
  // connection, with the server choice; false (after the stop popup) for a port that is no number.
  bool StoreServerAddress();

  // TavorilApp::TableLoad for a login about to go on to sign-in: on a failure it logs, shows a
  // system popup whose confirm reboots, and answers false.
  static bool TableLoadOrOfferReboot();

 protected:
  void Start() override;

 private:
  void OnServiceDirectory(const std::string& text);
  void StartProviderRoad(eSocialPlatform platform);
  void SetStatus(std::string_view text);
  void LoadDataAndReady();
  // Logs why and shows the system popup whose confirm reboots.
  void Stop(std::string_view why);
  engine::Routine AfterDownload(bool success);
  engine::Routine WatchSignInConnect();
};

}  // namespace tavoril
