#include "net/network_manager.h"

#include "app/device_config_manager.h"
#include "app/sound/bgm_sound.h"
#include "app/tavoril_app.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "net/net_utils.h"
#include "net/network_validator.h"
#include "net/packet_handler.h"
#include "net/session_counter.h"
#include "net/session_manager.h"
#include "protocol/message_builder.h"
#include "user/user_info_manager.h"

namespace tavoril {

void NetworkManager::InitOnce() {
  if (IsInit) return;
  IsInit = true;
  ServerPort = 0;
  SocialAuthType = NetworkTavoril::AuthType_None;
  reLoginState_ = eReLoginState::None;
  redirectsInARow_ = 0;
  ServerIP.clear();
  SocialAuthToken.clear();
  engine::World::Current().DontDestroyOnLoad(&GetObject());
  ClearPacketResponseInfo();
}

void NetworkManager::Awake() {
  if (auto* world = engine::World::TryCurrent())
    frameStartSystem_ = world->AddSystem(engine::SystemPhase::FrameStart, [this] { arrivalsAtFrameStart_ = ReceiveArrivals(); });
  UserInfoManager::requestSender = &UserRequestSender();
  BGMSound::CurrentBattleZoneType = [] {
    return NetworkManager::IsInstancing() ? NetworkManager::Instance()->BattleZoneType
                                          : NetworkTavoril::BattleZoneType_None;
  };
}

void NetworkManager::Start() {
  BattleZoneReEnter = false;
  NetUtils::NetUtilsInitialize();
  TimeCounter = GetObject().AddComponent<SessionCounter>();
  Validator = GetObject().AddComponent<NetworkValidator>();
}

void NetworkManager::Update() {
  DrainReceiveQueue(HandleOnlyArrivalsBeforeTheFrame ? arrivalsAtFrameStart_ : UINT64_MAX);
}

void NetworkManager::OnDestroy() {
  if (auto* world = engine::World::TryCurrent(); world && frameStartSystem_ >= 0) world->RemoveSystem(frameStartSystem_);
  frameStartSystem_ = -1;
  BGMSound::CurrentBattleZoneType = nullptr;
  if (UserInfoManager::requestSender == &UserRequestSender()) UserInfoManager::requestSender = nullptr;
}

bool NetworkManager::SendToServer(Session& session, uint8_t main, uint8_t sub, std::span<const uint8_t> payload) {
  bool sent;
  {
    std::lock_guard lock(sendMutex_);
    sent = session.SendToServer(main, sub, static_cast<int32_t>(payload.size()), payload);
  }
  if (!sent) {
    // No reply will come to release it.
    std::lock_guard lock(guardMutex_);
    auto it = PacketResponseInfo.find(MAKEWORD(main, sub));
    if (it != PacketResponseInfo.end()) it->second = true;
  }
  return sent;
}

void NetworkManager::SetPacketResponseInfo(uint8_t main, uint8_t sub, bool response) {
  std::lock_guard lock(guardMutex_);
  PacketResponseInfo[MAKEWORD(main, sub)] = response;
}

bool NetworkManager::IsEnableSendPacket(uint8_t main, uint8_t sub) const {
  std::lock_guard lock(guardMutex_);
  auto it = PacketResponseInfo.find(MAKEWORD(main, sub));
  return it == PacketResponseInfo.end() || it->second;
}

void NetworkManager::ClearPacketResponseInfo() {
  std::lock_guard lock(guardMutex_);
  PacketResponseInfo.clear();
}

void NetworkManager::UpdateLoginSocialAuthInfo() {
  SocialAuthType = RequestSocialAuthType;
  SocialAuthToken = std::move(RequestSocialAuthToken);
  RequestSocialAuthType = NetworkTavoril::AuthType_None;
  RequestSocialAuthToken.clear();
}

void NetworkManager::SetReLoginInfo(int32_t nKey, std::string sIP, int32_t nPort) {
  ReLoginKey = nKey;
  ReLoginIP = std::move(sIP);
  ReLoginPort = nPort;
}

bool NetworkManager::AcceptRedirect(const std::string& ip, int32_t port) {
  if (port < 1 || port > 0xFFFF || !engine::net::TcpConnection::IsNumericAddress(ip)) {
    engine::log::Error("redirect refused: {}:{} is not a numeric address with a valid port", ip, port);
    return false;
  }
  if (redirectsInARow_ >= kMaxRedirectsInARow) {
    engine::log::Error("redirect refused: more than {} redirects in a row", kMaxRedirectsInARow);
    return false;
  }
  ++redirectsInARow_;
  return true;
}

void NetworkManager::StartConnect(Session& session, std::string ip, int32_t port, ConnectCallback callback) {
  StartRoutine(ConnectRoutine(session, std::move(ip), port, std::move(callback)));
}

engine::Routine NetworkManager::ConnectRoutine(Session& session, std::string ip, int32_t port, ConnectCallback callback) {
  if (session.IsConnected != Connection::DISCONNECT) co_return;
  std::shared_ptr<Session> held = session.shared_from_this();
  co_await held->Connect(port, std::move(ip));
  if (callback) callback();
}

void NetworkManager::ReqConnect_ToLoginServer(std::string ip, int32_t port, ConnectCallback callback) {
  StartConnect(SessionManager::Instance()->Login(), std::move(ip), port, std::move(callback));
}

void NetworkManager::ReqConnect_ToGameServer(std::string ip, int32_t port, ConnectCallback callback) {
  StartConnect(SessionManager::Instance()->Lobby(), std::move(ip), port, std::move(callback));
}

void NetworkManager::ReqConnect_ToBattleServer(std::string ip, int32_t port, ConnectCallback callback) {
  StartConnect(SessionManager::Instance()->Battle(), std::move(ip), port, std::move(callback));
}

void NetworkManager::StartSocialLogin() {
  ReqConnect_ToLoginServer(ServerIP, ServerPort, [this] { ReqSocialLogin(); });
}

void NetworkManager::ReqSocialLogin() {
  if (RequestSocialAuthType == NetworkTavoril::AuthType_None) return;
  const std::string sub = DeviceConfigManager::Instance().GetString(DeviceConfigKey::SubToken, "");
  RequestSocialLogin(RequestSocialAuthType, RequestSocialAuthToken, sub);
}

void NetworkManager::DisconnectLoginServer() { SessionManager::Instance()->Login().Disconnect(true); }
void NetworkManager::DisconnectGameServer() { SessionManager::Instance()->Lobby().Disconnect(true); }
void NetworkManager::DisconnectBattleServer() { SessionManager::Instance()->Battle().Disconnect(true); }

namespace {
template <class T, class Build>
bool SendLogin(NetworkManager& manager, Build&& build) {
  OutgoingMessage m = BuildMessage<T>(std::forward<Build>(build));
  return manager.SendToServer(SessionManager::Instance()->Login(), static_cast<uint8_t>(m.Main()),
                              static_cast<uint8_t>(m.Sub()), m.payload);
}

NetworkTavoril::OSType SignInOSType() {
  return TavorilApp::runtimePlatform == "android" ? NetworkTavoril::OSType_android : NetworkTavoril::OSType_ios;
}
}  // namespace

bool NetworkManager::RequestSocialLogin(NetworkTavoril::AuthType eLoginAuthType, const std::string& strAuthToken,
                                        const std::string& strSubAuthToken) {
  const NetworkTavoril::OSType os = SignInOSType();
  engine::log::Info("RequestSocialLogin protocol {} os {}",
                    NetworkTavoril::EnumNameProtocolVersion(NetworkTavoril::ProtocolVersion_Current),
                    NetworkTavoril::EnumNameOSType(os));
  return SendLogin<NetworkTavoril::C2S_AuthLogin>(*this, [&](flatbuffers::FlatBufferBuilder& b) {
    auto token = b.CreateString(strAuthToken);
    auto sub = b.CreateString(strSubAuthToken);
    return NetworkTavoril::CreateC2S_AuthLogin(b, NetworkTavoril::ProtocolVersion_Current, os, eLoginAuthType, token, sub);
  });
}

bool NetworkManager::CreateGuest() {
  return SendLogin<NetworkTavoril::C2S_CreateGuest>(*this, [&](flatbuffers::FlatBufferBuilder& b) {
    return NetworkTavoril::CreateC2S_CreateGuest(b, NetworkTavoril::ProtocolVersion_Current, NetworkTavoril::OSType_android);
  });
}

bool NetworkManager::SendGuestLink(NetworkTavoril::AuthType eAuthType, const std::string& strAuthToken) {
  return SendLogin<NetworkTavoril::C2S_Guest_Link>(*this, [&](flatbuffers::FlatBufferBuilder& b) {
    auto token = b.CreateString(strAuthToken);
    return NetworkTavoril::CreateC2S_Guest_Link(b, eAuthType, token);
  });
}

#ifdef TAVORIL_DEVELOPMENT
bool NetworkManager::ReqLogin_ToLoginServer(const std::string& UserID, ConnectCallback) {
  const std::vector<uint8_t> payload = LoginSession::GetBuffer_LoginReq(UserID, DevelopmentPassword);
  return SendToServer(SessionManager::Instance()->Login(), NetworkTavoril::MAIN_COMMAND_LOGIN,
                      NetworkTavoril::SUB_CMD_LOGIN_C2S_Login, payload);
}
#endif

bool NetworkManager::ReqKeyLogin_ToLoginServer(int32_t nKey, int32_t nUAID, ConnectCallback) {
  const std::vector<uint8_t> payload = LoginSession::GetBuffer_KeyLoginReq(nKey, nUAID);
  return SendToServer(SessionManager::Instance()->Login(), NetworkTavoril::MAIN_COMMAND_LOGIN,
                      NetworkTavoril::SUB_CMD_LOGIN_C2S_KeyLogin, payload);
}

bool NetworkManager::LoadUserData() {
  const std::vector<uint8_t> payload = OutGameSession::GetBuffer_LoadUserData(AccountUID);
  return SendToServer(SessionManager::Instance()->Login(), NetworkTavoril::MAIN_COMMAND_USER,
                      NetworkTavoril::SUB_CMD_USER_C2S_USER_LOAD_DATA, payload);
}

void NetworkManager::ResetBattleInfo() {
  UniqueMapID = 0;
  BattleZoneType = NetworkTavoril::BattleZoneType_None;
  BattleTeamType = NetworkTavoril::BattleTeamType_None;
  BattleMapID = 0;
  BattleZoneReEnter = false;
  BattleGameUserInfos.clear();
  ClearPacketResponseInfo();
}

void NetworkManager::AddBattleGameUserInfo(const NetworkTavoril::BattleZoneUserInfo* info) {
  if (!info) return;
  if (BattleGameUserInfo* existing = GetBattleGameUserInfo(info->UAID())) {
    existing->UpdateData(*info);
    return;
  }
  BattleGameUserInfos.emplace_back(*info);
}

BattleGameUserInfo* NetworkManager::GetBattleGameUserInfo(int32_t uaid) {
  for (auto& user : BattleGameUserInfos)
    if (user.UserUAID == uaid) return &user;
  return nullptr;
}

}  // namespace tavoril
