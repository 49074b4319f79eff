// The handler table's rows and the sign-in handlers.
#include <string>
#include <vector>

#include "app/device_config_manager.h"
#include "data/string_util.h"
#include "engine/core/log.h"
#include "net/net_hooks.h"
#include "net/network_manager.h"
#include "net/network_validator.h"
#include "net/packet_handler.h"
#include "net/session_manager.h"
#include "net/social_manager.h"
#include "protocol/field_reads.h"
#include "ui/popup/common_popup.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {

namespace NT = NetworkTavoril;

namespace {

template <class T>
std::optional<MessageView<T>> Read(const ReceivedMessage& message) {
  return message.As<T>();
}

void ShowLoginRefused(int32_t result) {
  SystemPopup::ShowPopup(StringUtil::Format("Login Fail : {0}", result), [] { NetHooks::Reboot(""); });
}

// Disconnects and reconnects the login session to a redirect's address. When a second redirect
// replaces the first before it has connected, the first connection's end is no loss: its
// completion does nothing.
void ConnectRedirect(NetworkManager& manager, NetworkManager::eReLoginState state, const std::string& ip,
                     int32_t port, NetworkManager::ConnectCallback then) {
  manager.SetReLoginState(state);
  manager.DisconnectLoginServer();
  const uint64_t connect = manager.BeginRedirectConnect();
  manager.ReqConnect_ToLoginServer(ip, port, [connect, then = std::move(then)] {
    if (NetworkManager::IsInstancing() && NetworkManager::Instance()->IsLatestRedirectConnect(connect)) then();
  });
}

// A redirect that cannot be followed ends the sign-in as a refusal does.
bool FollowRedirect(NetworkManager& manager, NetworkManager::eReLoginState state, const std::string& ip,
                    int32_t port, NetworkManager::ConnectCallback then, int32_t result) {
  if (!manager.AcceptRedirect(ip, port)) {
    ShowLoginRefused(result);
    return false;
  }
  ConnectRedirect(manager, state, ip, port, std::move(then));
  return true;
}

// The redirect is over once its connection routine has ended; one that left no connection is
// a lost connection.
bool RedirectConnected(NetworkManager& manager) {
  manager.SetReLoginState(NetworkManager::eReLoginState::None);
  if (SessionManager::Instance()->Login().IsSessionConnected()) return true;
  SessionManager::PushPopup("서버와 연결이 끊어졌습니다.", ClientConnectionEvent::Disconnect);
  return false;
}

void LogStandIn(const ReceivedMessage& message) {
  const CommandEntry* entry = FindCommand(message.Id());
  engine::log::Debug("received {} ({} bytes): handled elsewhere", entry && entry->table ? entry->table->name : "?",
                     message.Payload().size());
}

}  // namespace

namespace {
std::vector<PacketHandler::Registrar>& Registrars() {
  static std::vector<PacketHandler::Registrar> registrars;
  return registrars;
}
}  // namespace

bool PacketHandler::AddRegistrar(Registrar registrar) {
  Registrars().push_back(registrar);
  return true;
}

void PacketHandler::InitHandler() {
  AddAction(NT::MAIN_COMMAND_LOGIN, NT::SUB_CMD_LOGIN_S2C_Login, OnLoginResponse);
  AddAction(NT::MAIN_COMMAND_LOGIN, NT::SUB_CMD_LOGIN_S2C_ReLogin, OnReLogin);
  AddAction(NT::MAIN_COMMAND_LOGIN, NT::SUB_CMD_LOGIN_S2C_AuthLogin, OnSocialLoginResult);
  AddAction(NT::MAIN_COMMAND_LOGIN, NT::SUB_CMD_LOGIN_S2C_CreateGuest, OnCreateGuestResult);
  AddAction(NT::MAIN_COMMAND_LOGIN, NT::SUB_CMD_LOGIN_S2C_Guest_Link, OnGuestLinkResult);
  AddAction(NT::MAIN_COMMAND_USER, NT::SUB_CMD_USER_S2C_USER_NICKNAME_CHANGE, OnNicknameChange);
  AddAction(NT::MAIN_COMMAND_USER, NT::SUB_CMD_USER_S2C_TIME_SYNC, OnTimeSync);
  AddAction(NT::MAIN_COMMAND_USER, NT::SUB_CMD_USER_S2C_USER_TEXT_SHOW, OnUserTextShow);
  for (Registrar registrar : Registrars()) registrar(*this);
  // The other handled ids belong to the lobby and the battle; until they register their own,
  // their messages are logged.
  for (const CommandEntry& entry : AllPackets()) {
    if (entry.direction != Direction::ServerToClient || !entry.ClientHandles() || FindAction(entry.id)) continue;
    AddAction(static_cast<uint8_t>(MainOf(entry.id)), static_cast<uint8_t>(SubOf(entry.id)), LogStandIn);
  }
  PacketTable::InitHandler();
}

void PacketHandler::OnLoginResponse(const ReceivedMessage& message) {
  auto reply = Read<NT::S2C_Login>(message);
  if (!reply) return;
  NetworkManager& manager = *NetworkManager::Instance();
  if (manager.Validator) manager.Validator->ValidateSign(ValidateEnum::USER_LOGIN_COMPLETE);
  const int32_t result = (*reply)->Result();
  if (result != 0) {
    manager.EndRedirects();
    if (result == 10000) {
      SystemPopup::ShowPopup("이미 접속중인 ID 입니다.\n다시 시도하세요.", [] { NetHooks::Reboot(""); });
    } else if (result == 1000) {
      CommonPopup::ShowCommonPopup("알림", "현재 서버 점검중입니다.\n점검이 끝난 후 접속하세요", "확인",
                                   [] { NetHooks::Quit(); }, POPUP_TYPE::Common);
    } else {
      ShowLoginRefused(result);
    }
    return;
  }
  auto& config = DeviceConfigManager::Instance();
  // Only now that the provider account is accepted may the guest account go from this device.
  if (manager.RequestSocialAuthType > NT::AuthType_Guest) {
    config.DeleteKey(DeviceConfigKey::GuestToken);
    config.DeleteKey(DeviceConfigKey::SubToken);
    config.Save();
  }
  const std::string guestId(ReadText((*reply)->SGuestID()));
  if (!guestId.empty()) {
    config.SetString(DeviceConfigKey::GuestToken, guestId);
    config.SetString(DeviceConfigKey::SubToken, std::string(ReadText((*reply)->SGuestSubID())));
  }
  manager.UpdateLoginSocialAuthInfo();
  // A guest signs in with its guest id: a first-time guest asked for one with an empty token, and
  // at a redirect's address it signs in as the guest just made.
  if (manager.SocialAuthType == NT::AuthType_Guest && !guestId.empty()) manager.SocialAuthToken = guestId;
  const std::string serverIP(ReadText((*reply)->SServerIP()));
  if (!serverIP.empty()) {
    FollowRedirect(manager, NetworkManager::eReLoginState::ReConnect, serverIP, (*reply)->NServerPort(),
                   RecConnectLogin_ToLoginServer, result);
    return;
  }
  manager.EndRedirects();
  manager.SetUAID((*reply)->UAID());
  manager.LoadUserData();
}

void PacketHandler::RecConnectLogin_ToLoginServer() {
  NetworkManager& manager = *NetworkManager::Instance();
  if (!RedirectConnected(manager)) return;
#ifdef TAVORIL_DEVELOPMENT
  if (!manager.ReLoginUserID.empty()) {
    manager.ReqLogin_ToLoginServer(manager.ReLoginUserID);
    return;
  }
#endif
  // A guest or provider sign-in signs in again at the new address with the credentials the
  // redirecting reply left: the guest id and sub id it gave, or the provider's token.
  if (manager.SocialAuthType != NT::AuthType_None) {
    const std::string sub = DeviceConfigManager::Instance().GetString(DeviceConfigKey::SubToken, "");
    manager.RequestSocialLogin(manager.SocialAuthType, manager.SocialAuthToken, sub);
  }
}

void PacketHandler::OnReLogin(const ReceivedMessage& message) {
  auto reply = Read<NT::S2C_ReLogin>(message);
  if (!reply) return;
  NetworkManager& manager = *NetworkManager::Instance();
  const std::string serverIP(ReadText((*reply)->SServerIP()));
  const int32_t port = (*reply)->NServerPort();
  if (!manager.AcceptRedirect(serverIP, port)) {
    ShowLoginRefused(0);
    return;
  }
  manager.SetReLoginInfo((*reply)->NKey(), serverIP, port);
  ConnectRedirect(manager, NetworkManager::eReLoginState::KeyLogin, serverIP, port, RecConnectKeyLogin_ToLoginServer);
}

void PacketHandler::RecConnectKeyLogin_ToLoginServer() {
  NetworkManager& manager = *NetworkManager::Instance();
  if (!RedirectConnected(manager)) return;
  // Signed in at the new address: a later redirect starts a new row.
  if (manager.ReqKeyLogin_ToLoginServer(manager.ReLoginKey, manager.AccountUID)) manager.EndRedirects();
}

void PacketHandler::OnKeyLogin(const ReceivedMessage& message) {
  if (auto reply = Read<NT::S2C_KeyLogin>(message)) (void)(*reply)->NResult();
}

void PacketHandler::OnSocialLoginResult(const ReceivedMessage&) {}
void PacketHandler::OnCreateGuestResult(const ReceivedMessage&) {
  if (SocialManager::IsInstancing()) SocialManager::Instance()->guestCreatePacketRe = true;
}

void PacketHandler::OnGuestLinkResult(const ReceivedMessage& message) {
  auto reply = Read<NT::S2C_Guest_Link>(message);
  if (!reply) return;
  const int32_t result = (*reply)->NResult();
  if (result == 0) {
    auto& config = DeviceConfigManager::Instance();
    config.DeleteKey(DeviceConfigKey::GuestToken);
    config.DeleteKey(DeviceConfigKey::SubToken);
    config.Save();
    NetworkManager::Instance()->UpdateLoginSocialAuthInfo();
  } else if (SocialManager::IsInstancing()) {
    SocialManager::Instance()->OnGuestLinkRefused();
  }
  if (NetHooks::OnRecvGuestLinkResult) NetHooks::OnRecvGuestLinkResult(result);
}

void PacketHandler::OnNicknameChange(const ReceivedMessage& message) {
  auto reply = Read<NT::S2C_User_Nickname_Change>(message);
  if (!reply) return;
  NetworkManager::Instance()->SetPacketResponseInfo(NT::MAIN_COMMAND_USER, NT::SUB_CMD_USER_C2S_USER_NICKNAME_CHANGE,
                                                    true);
  const int32_t result = (*reply)->NResult();
  const std::string name(ReadText((*reply)->SNickname()));
  if (result == 0 && NetHooks::SetUserName) NetHooks::SetUserName(name);
  const bool atLogin = UIManager::IsInstancing() && UIManager::Instance()->CurrentUI() == CurrentUIType::Login;
  if (atLogin) {
    const auto& popup = result == 0 ? NetHooks::CreateCompleteNickName : NetHooks::CreateFail;
    if (popup) popup();
    return;
  }
  if (result == 0) {
    if (NetHooks::UpdateUserNickName) NetHooks::UpdateUserNickName(name);
    std::vector<ChangedItem> items;
    for (const NT::ItemInfo& item : ReadRecords((*reply)->StChangedItemInfoList()))
      items.push_back({item.ItemID(), item.ItemCount()});
    if (NetHooks::AddUserItemInfo) NetHooks::AddUserItemInfo(items);
  }
  if (NetHooks::RecvNickNameChangeResult) NetHooks::RecvNickNameChangeResult(result);
}

void PacketHandler::OnTimeSync(const ReceivedMessage& message) {
  auto reply = Read<NT::S2C_Time_Sync>(message);
  if (!reply) return;
  SessionManager::Instance()->TimeSync((*reply)->Oldtimestamp(), (*reply)->Servertimestamp());
}

}  // namespace tavoril
