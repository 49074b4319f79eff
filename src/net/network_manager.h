#pragma once
// The request side and the connection-wide state: runs the queued receive handlers each frame,
// sends every request over the login session under its own lock, keeps the sign-in state, the
// re-login redirect state, the battle zone with its participants and the per-command request
// guard, and starts the connect routines and the sign-in requests. The other requests are in
// RequestOperations.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/csingleton_mono.h"
#include "engine/core/routine.h"
#include "net/battle_game_user_info.h"
#include "net/request_operations.h"
#include "net/session.h"
#include "protocol/messages.h"

namespace tavoril {

class SessionCounter;
class NetworkValidator;

struct ServerIPListParam {
  std::string prefix;
  std::string IP;  // a host, or host:port
};

class NetworkManager final : public CSingletonMono<NetworkManager>, public RequestOperations {
 public:
  static constexpr std::string_view kTitle = "NetworkManager";
  enum class eReLoginState : int32_t { None = 0, KeyLogin = 1, ReConnect = 2 };
  using ConnectCallback = std::function<void()>;

#ifdef TAVORIL_DEVELOPMENT
  // Development settings: the development sign-in's password and the server it falls back on.
  static inline std::string DevelopmentPassword = "9862";
  std::string DefaultServerIP = "127.0.0.1";
#endif
  // Redirects followed one after another before the sign-in counts as refused.
  static constexpr int kMaxRedirectsInARow = 3;
  // When set, a frame runs only the messages that had arrived when it began; those arriving
  // during it wait for the next frame. The runner's virtual clock sets it, so that one seed gives
  // the same frames however fast the peer answers.
  static inline bool HandleOnlyArrivalsBeforeTheFrame = false;

  std::vector<ServerIPListParam> ServerIPList;
  int32_t AccountUID = 0;
  std::string ReLoginUserID;
  int32_t ReLoginKey = 0;
  std::string ReLoginIP;
  int32_t ReLoginPort = 0;

  int32_t UniqueMapID = 0;
  int32_t BattleZoneKeyNumber = 0;
  NetworkTavoril::BattleZoneType BattleZoneType = NetworkTavoril::BattleZoneType_None;
  NetworkTavoril::BattleTeamType BattleTeamType = NetworkTavoril::BattleTeamType_None;
  NetworkTavoril::BattleLocationType BattleLocationType = NetworkTavoril::BattleLocationType_None;
  int32_t BattleMatchingID = 0;
  int32_t BattleMapID = 0;
  bool BattleZoneReEnter = false;

  SessionCounter* TimeCounter = nullptr;
  NetworkValidator* Validator = nullptr;
  bool IsInit = false;
  std::vector<BattleGameUserInfo> BattleGameUserInfos;

  std::string ServerIP;
  int32_t ServerPort = 0;
  NetworkTavoril::AuthType SocialAuthType = NetworkTavoril::AuthType_None;
  std::string SocialAuthToken;
  NetworkTavoril::AuthType RequestSocialAuthType = NetworkTavoril::AuthType_None;
  std::string RequestSocialAuthToken;
  std::string VersionInfo;

  void InitOnce();
  static int16_t MAKEWORD(uint8_t a, uint8_t b) { return Session::MAKEWORD(a, b); }
  // A failed send of a guarded request releases its guard.
  bool SendToServer(Session& session, uint8_t main, uint8_t sub, std::span<const uint8_t> payload);

  // Request guard.
  void SetPacketResponseInfo(uint8_t main, uint8_t sub, bool response);
  bool IsEnableSendPacket(uint8_t main, uint8_t sub) const;
  void ClearPacketResponseInfo();

  // Sign-in state.
  void SetUAID(int32_t nUAID) { AccountUID = nUAID; }
  void UpdateLoginSocialAuthInfo();
  eReLoginState ReLoginState() const { return CurrentReLoginState(); }
  void SetReLoginState(eReLoginState state) { reLoginState_ = state; }
  void SetReLoginUserID(std::string userID) { ReLoginUserID = std::move(userID); }
  void SetReLoginInfo(int32_t nKey, std::string sIP, int32_t nPort);
  // Read by the connection-lost path on a socket thread.
  static eReLoginState CurrentReLoginState() { return reLoginState_.load(); }

  // A redirect to (ip, port) may be followed: a numeric address, a port 1..65535, and not more
  // than kMaxRedirectsInARow since the last sign-in that was not redirected or the last key login
  // sent. Counts it.
  bool AcceptRedirect(const std::string& ip, int32_t port);
  void EndRedirects() { redirectsInARow_ = 0; }
  // Numbers a redirect's connection; only the latest one's completion may go on with the sign-in.
  uint64_t BeginRedirectConnect() { return ++redirectConnects_; }
  bool IsLatestRedirectConnect(uint64_t connect) const { return connect == redirectConnects_; }

  // Connecting.
  void ReqConnect_ToLoginServer(std::string ip, int32_t port, ConnectCallback callback);
  void StartSocialLogin();
  void ReqSocialLogin();
  void DisconnectLoginServer();
  void DisconnectGameServer();
  void DisconnectBattleServer();
  void ReqConnect_ToGameServer(std::string ip, int32_t port, ConnectCallback callback);
  void ReqConnect_ToBattleServer(std::string ip, int32_t port, ConnectCallback callback);

  // Sign-in requests over the login session.
  bool RequestSocialLogin(NetworkTavoril::AuthType eLoginAuthType, const std::string& strAuthToken,
                          const std::string& strSubAuthToken);
  bool CreateGuest();
  bool SendGuestLink(NetworkTavoril::AuthType eAuthType, const std::string& strAuthToken);
#ifdef TAVORIL_DEVELOPMENT
  bool ReqLogin_ToLoginServer(const std::string& UserID, ConnectCallback callback = {});
#endif
  bool ReqKeyLogin_ToLoginServer(int32_t nKey, int32_t nUAID, ConnectCallback callback = {});
  bool LoadUserData();

  // Battle-zone state.
  void SetUniqueMapID(int32_t v) { UniqueMapID = v; }
  void SetBattleZoneKeyNumber(int32_t v) { BattleZoneKeyNumber = v; }
  void SetBattleZoneType(NetworkTavoril::BattleZoneType v) { BattleZoneType = v; }
  void SetBattleTeamType(NetworkTavoril::BattleTeamType v) { BattleTeamType = v; }
  void SetLocationType(NetworkTavoril::BattleLocationType v) { BattleLocationType = v; }
  void SetBattleMapID(int32_t v) { BattleMapID = v; }
  void SetBattleMatchingID(int32_t v) { BattleMatchingID = v; }
  void SetBattleZoneReEnter(bool v) { BattleZoneReEnter = v; }
  void ResetBattleInfo();
  void AddBattleGameUserInfo(const NetworkTavoril::BattleZoneUserInfo* info);
  BattleGameUserInfo* GetBattleGameUserInfo(int32_t uaid);
  void ClearBattleGameUserInfo() { BattleGameUserInfos.clear(); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine ConnectRoutine(Session& session, std::string ip, int32_t port, ConnectCallback callback);
  void StartConnect(Session& session, std::string ip, int32_t port, ConnectCallback callback);

  static inline std::atomic<eReLoginState> reLoginState_{eReLoginState::None};
  int frameStartSystem_ = -1;
  uint64_t arrivalsAtFrameStart_ = 0;
  int redirectsInARow_ = 0;
  uint64_t redirectConnects_ = 0;
  std::mutex sendMutex_;
  mutable std::mutex guardMutex_;
  std::unordered_map<int16_t, bool> PacketResponseInfo;
};

}  // namespace tavoril
