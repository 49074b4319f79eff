#pragma once
// Owns the three sessions, reacts to their connection events, pumps the queued connection
// popups (one a frame), runs the time sync every 3 s while the login session is connected and
// keeps the latency and the server-based clock.
#include <concurrentqueue/concurrentqueue.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/csingleton_mono.h"
#include "engine/core/routine.h"
#include "net/packet_handler.h"
#include "net/session.h"

namespace tavoril {

enum class KindofSession : int32_t { Login = 0, OutGame = 1, InGame = 2 };

struct ClientPopupEventArgs {
  int32_t EventIndex = 0;
  std::string EventContext;
  ClientConnectionEvent Type = ClientConnectionEvent::Connect;
};

using UtcTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;

class SessionManager final : public CSingletonMono<SessionManager> {
 public:
  static constexpr std::string_view kTitle = "SessionManager";
  using ReceiveQueueData = tavoril::ReceiveQueueData;
  static constexpr double _PingPongTimer = 3.0;
  static constexpr int64_t kMaxLatencyMs = 60'000;

  SessionManager();
  ~SessionManager() override;

  void Init();

  LoginSession& Login() { return *_loginSession; }
  OutGameSession& Lobby() { return *_outGameSession; }
  InGameSession& Battle() { return *_inGameSession; }
  Session* GetSession(KindofSession session_type);
  Session* Connected = nullptr;
  bool InitializeComplete = false;

  bool IsConnect() const;
  static void PushPopup(std::string context, ClientConnectionEvent inevent);
  static moodycamel::ConcurrentQueue<ClientPopupEventArgs>& PopupBox();

  void OnConnected();
  // Any thread.
  void OnDisconnected();
  void ExecuteTimeSync(KindofSession session_type);
  // Applies a time-sync reply: the client's echoed stopwatch reading and the server's Unix seconds.
  void TimeSync(int64_t oldTimeStamp, int64_t serverTimeStamp);
  UtcTime TimeInSession() const;
  int64_t StopwatchMs() const;

  int32_t Latency = 0;
  UtcTime AccessedTime{};
  int64_t TimeInConnected = 0;
  bool TimeSyncOutstanding() const { return _justOnceFlag; }

  // Checks the internet by connecting to a public address; the popup after 10 s without answer.
  // A TCP connect stands in for the ping: an ICMP echo needs raw sockets or a ping group that an
  // ordinary process does not have. Nothing in the client starts the check.
  void TestConnection();
  static inline std::string TestConnectionIP = "8.8.8.8";
  static inline int32_t TestConnectionPort = 53;

  std::vector<std::function<void()>> OnSessionConnected;
  std::vector<std::function<void()>> OnSessionDisconnected;  // called on the thread that saw the loss

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine AutoTimeSync(Session* session, uint64_t loop);
  engine::Routine CheckConnection();
  void StartStopwatch();
  void StopStopwatch();
  void WireSession(Session& session);

  std::shared_ptr<LoginSession> _loginSession;
  std::shared_ptr<OutGameSession> _outGameSession;
  std::shared_ptr<InGameSession> _inGameSession;
  bool _justOnceFlag = false;
  uint64_t timeSyncLoop_ = 0;
  bool stopwatchRunning_ = false;
  double stopwatchStartedAt_ = 0;
  int64_t stopwatchBeforeMs_ = 0;
};

// The network part of a reboot: closes the sessions and waits for their callbacks, drops what
// is queued, empties the handler tables, then destroys both network managers.
void ResetNetworkManagers();

}  // namespace tavoril
