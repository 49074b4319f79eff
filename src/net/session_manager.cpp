/*
 * Owns the three sessions, turns their connection changes into callbacks and popups, and keeps a
 * clock based on server time. Connection events may come from other threads, so popups pass
 * through a concurrent queue that Update empties one per call. A connect starts a loop that sends
 * a stopwatch reading to the server; TimeSync takes the echo and the server time, sets the clock
 * and lets the loop send again. TimeInSession adds the stopwatch time passed since then.
 */
#include "net/session_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "net/net_hooks.h"
#include "net/network_manager.h"
#include "ui/popup/system_popup.h"

namespace tavoril {

SessionManager::SessionManager()
    : _loginSession(std::make_shared<LoginSession>(&PacketHandler::Instance())),
      _outGameSession(std::make_shared<OutGameSession>(&OutGamePacketHandler::Instance())),
      _inGameSession(std::make_shared<InGameSession>(&InGamePacketHandler::Instance())) {
  WireSession(*_loginSession);
  WireSession(*_outGameSession);
  WireSession(*_inGameSession);
}

SessionManager::~SessionManager() = default;

void SessionManager::WireSession(Session& session) {
  // Captures `this`, which is why OnDestroy clears the handler of each session.
  session.OnConnectionChanged = [this](Session&, ClientConnectionEvent type) {
    if (type == ClientConnectionEvent::Connect)
      OnConnected();
    else
      OnDisconnected();
  };
}

// A static local, so it outlives any one SessionManager; Init therefore throws away popups left
// from before.
moodycamel::ConcurrentQueue<ClientPopupEventArgs>& SessionManager::PopupBox() {
  static moodycamel::ConcurrentQueue<ClientPopupEventArgs> box;
  return box;
}

void SessionManager::Init() {
  engine::log::Info("SessionManager Init");
  PacketHandler::Instance().InitHandler();
  OutGamePacketHandler::Instance().InitHandler();
  InGamePacketHandler::Instance().InitHandler();
  ClientPopupEventArgs stale;
  while (PopupBox().try_dequeue(stale)) {
  }
  // Set last, since Update shows nothing until then.
  InitializeComplete = true;
}

Session* SessionManager::GetSession(KindofSession session_type) {
  switch (session_type) {
    case KindofSession::Login: return _loginSession.get();
    case KindofSession::OutGame: return _outGameSession.get();
    case KindofSession::InGame: return _inGameSession.get();
  }
  return nullptr;
}

bool SessionManager::IsConnect() const {
  for (const Session* s : {static_cast<const Session*>(_loginSession.get()), static_cast<const Session*>(_outGameSession.get()),
                           static_cast<const Session*>(_inGameSession.get())})
    if (s->IsConnected != Connection::DISCONNECT) return true;
  return false;
}

void SessionManager::PushPopup(std::string context, ClientConnectionEvent inevent) {
  PopupBox().enqueue(ClientPopupEventArgs{Session::LastErrorIdx(), std::move(context), inevent});
}

void SessionManager::OnConnected() {
  // The clock runs over the login session, whichever session has just connected.
  ExecuteTimeSync(KindofSession::Login);
  for (auto& f : OnSessionConnected)
    if (f) f();
}

void SessionManager::OnDisconnected() {
  for (auto& f : OnSessionDisconnected)
    if (f) f();
  // Nothing is queued during a re-login, because Update makes the closing of a Disconnect popup
  // reboot the client.
  if (NetworkManager::CurrentReLoginState() == NetworkManager::eReLoginState::None)
    PushPopup("서버와 연결이 끊어졌습니다.", ClientConnectionEvent::Disconnect);
}

void SessionManager::Update() {
  if (!InitializeComplete) return;
  ClientPopupEventArgs popup;
  // Takes one popup per call; one with an empty text is removed from the queue and not shown.
  if (!PopupBox().try_dequeue(popup) || popup.EventContext.empty()) return;
  std::function<void()> onClose;
  if (popup.Type == ClientConnectionEvent::Disconnect)
    onClose = [] { NetHooks::Reboot("Disconnect"); };
  else if (popup.Type == ClientConnectionEvent::NotInternet)
    onClose = [] { NetHooks::Reboot("NotInternet"); };
  SystemPopup::ShowPopup(popup.EventContext, std::move(onClose));
}

void SessionManager::OnDestroy() {
  for (Session* s : {static_cast<Session*>(_loginSession.get()), static_cast<Session*>(_outGameSession.get()),
                     static_cast<Session*>(_inGameSession.get())}) {
    // Closed before the handler is cleared, as a connection thread may call it until the link has
    // ended.
    s->Disconnect();
    s->OnConnectionChanged = nullptr;
  }
  // Queued entries point to their packet table, so they go before the tables are reset.
  DiscardReceiveQueue();
  PacketHandler::Reset();
  OutGamePacketHandler::Reset();
  InGamePacketHandler::Reset();
}

void SessionManager::ExecuteTimeSync(KindofSession session_type) {
  Session* session = GetSession(session_type);
  if (!session) return;
  _justOnceFlag = false;
  // The higher number makes an earlier loop end at its next wake-up, so two never send side by
  // side.
  StartRoutine(AutoTimeSync(session, ++timeSyncLoop_));
}

void SessionManager::StartStopwatch() {
  if (stopwatchRunning_) return;
  stopwatchRunning_ = true;
  stopwatchStartedAt_ = engine::Time().realtimeSinceStartup;
}

void SessionManager::StopStopwatch() {
  if (!stopwatchRunning_) return;
  // Read while the flag is still set, since StopwatchMs leaves out the current run once it is
  // cleared.
  stopwatchBeforeMs_ = StopwatchMs();
  stopwatchRunning_ = false;
}

// Sums the runs: 3 s, a stop, then 2 s more read 5000.
int64_t SessionManager::StopwatchMs() const {
  if (!stopwatchRunning_) return stopwatchBeforeMs_;
  return stopwatchBeforeMs_ +
         static_cast<int64_t>((engine::Time().realtimeSinceStartup - stopwatchStartedAt_) * 1000.0);
}

engine::Routine SessionManager::AutoTimeSync(Session* session, uint64_t loop) {
  Connected = session;
  StartStopwatch();
  while (true) {
    // A loop replaced by a newer one ends without touching what the newer one runs.
    if (loop != timeSyncLoop_) co_return;
    if (!session->SocketConnected()) {
      StopStopwatch();
      Connected = nullptr;
      co_return;
    }
    // One request is out at a time: the flag is set here and cleared when TimeSync handles the
    // reply, so a wake-up before that sends nothing.
    if (!_justOnceFlag) {
      _justOnceFlag = true;
      session->TimeSync(StopwatchMs(), Latency);
    }
    co_await engine::Seconds(_PingPongTimer);
  }
}

void SessionManager::TimeSync(int64_t oldTimeStamp, int64_t serverTimeStamp) {
  const int64_t now = StopwatchMs();
  TimeInConnected = now;
  // The echoed reading comes from the server: computed without overflow and kept within a minute.
  int64_t half = 0;
  if (oldTimeStamp <= now) {
    const uint64_t roundTrip = static_cast<uint64_t>(now) - static_cast<uint64_t>(oldTimeStamp);
    half = static_cast<int64_t>(std::min<uint64_t>(roundTrip / 2, kMaxLatencyMs));
  }
  Latency = static_cast<int32_t>(half);
  // Seconds beyond what the clock holds are clamped to its range.
  constexpr int64_t kMaxSeconds = 253'402'300'799;  // 9999-12-31
  const int64_t seconds = std::clamp<int64_t>(serverTimeStamp, 0, kMaxSeconds);
  // For a reading sent at 10000 and answered at 10080 the latency is 40 ms, so server second 1000
  // becomes 1000040 ms. TimeInSession 500 ms later gives 1000540.
  AccessedTime = UtcTime(std::chrono::milliseconds(seconds * 1000 + Latency));
  _justOnceFlag = false;
}

// Without an established session the device clock answers, so the time may jump when a connection
// comes or goes.
UtcTime SessionManager::TimeInSession() const {
  if (!Connected || !Connected->IsSessionConnected())
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
  return AccessedTime + std::chrono::milliseconds(StopwatchMs() - TimeInConnected);
}

void SessionManager::TestConnection() { StartRoutine(CheckConnection()); }

engine::Routine SessionManager::CheckConnection() {
  auto probe = engine::net::TcpConnection::Create();
  struct Result {
    std::atomic<bool> done{false};
    std::atomic<bool> ok{false};
  };
  // Shared with the completion, which may still run after the routine has given up and must then
  // find live memory.
  auto result = std::make_shared<Result>();
  const double startedAt = engine::Time().realtimeSinceStartup;
  if (TestConnectionPort < 1 || TestConnectionPort > 0xFFFF) co_return;
  probe->AsyncConnect(TestConnectionIP, static_cast<uint16_t>(TestConnectionPort), [result](std::error_code error) {
    // Stored before `done`, so the loop never sees `done` with an outdated `ok`.
    result->ok = !error;
    result->done = true;
  });
  while (true) {
    co_await engine::EndOfFrame();
    const double elapsed = engine::Time().realtimeSinceStartup - startedAt;
    if (result->done && result->ok) {
      Latency = static_cast<int32_t>(std::min<double>(elapsed * 1000.0, kMaxLatencyMs));
      probe->CloseAndWait();
      co_return;
    }
    // A refused connect is a ping without an answer: it waits out the 10 s like one.
    if (elapsed > 10.0) {
      probe->CloseAndWait();
      PushPopup("인터넷 상태가 불안정 합니다.", ClientConnectionEvent::Disconnect);
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void ResetNetworkManagers() {
  if (SessionManager::IsInstancing()) {
    SessionManager* sessions = SessionManager::Instance();
    // Disconnect without an argument raises no event, so a deliberate reset queues no popup.
    sessions->Login().Disconnect();
    sessions->Lobby().Disconnect();
    sessions->Battle().Disconnect();
  }
  // Follows the closes, so frames received up to then are dropped as well.
  DiscardReceiveQueue();
  if (PacketHandler::Exists()) PacketHandler::Instance().RemoveAllAction();
  CSingletonMono<NetworkManager>::Reset();
  CSingletonMono<SessionManager>::Reset();
}

}  // namespace tavoril
