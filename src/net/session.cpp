/*
 * Runs each connection attempt on a Link of its own: Connect swaps in a fresh one, waits for the
 * connector's callback or the deadline, then starts receiving. Received bytes pass through Parse
 * and Split into the shared receive queue, tagged with the session's packet table. SendToServer
 * frames and sends under its own mutex. Refused connects, lost connections and Disconnect compete
 * for the link's `ended` flag, and whoever sets it first decides whether the loss is raised, so it
 * is raised at most once per link.
 */
#include "net/session.h"

#include <fmt/format.h>

#include <typeinfo>

#include "app/tavoril_app.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "net/net_hooks.h"
#include "net/packet_handler.h"
#include "protocol/message_builder.h"
#include "protocol/message_text.h"

namespace tavoril {

namespace {
// Guards the two strings below, which connection callbacks and the main thread may write at once.
// The error index is atomic and stays outside it.
std::mutex g_logMutex;
std::string g_lastLog;
std::string g_lastError;
std::atomic<int32_t> g_lastErrorIdx{0};

constexpr double kConnectDeadlineSeconds = 5.0;
}  // namespace

void Session::ServerLog(const std::exception& e) {
  // The hash of type name and text, cut to 32 bits, so it may be negative. Plain error messages
  // leave the index at that of the last exception.
  g_lastErrorIdx = static_cast<int32_t>(std::hash<std::string>{}(std::string(typeid(e).name()) + e.what()));
  ServerLog(true, e.what());
}

void Session::ServerLog(bool error, const std::string& message) {
  {
    std::lock_guard lock(g_logMutex);
    (error ? g_lastError : g_lastLog) = message;
  }
  if (error)
    engine::log::Error("{}", message);
  else
    engine::log::Info("{}", message);
}

std::string Session::LastLogForNetworking() {
  std::lock_guard lock(g_logMutex);
  // The copy is made before the lock is released, so a concurrent ServerLog cannot change it
  // halfway.
  return g_lastLog;
}

std::string Session::LastErrorForNetworking() {
  std::lock_guard lock(g_logMutex);
  return g_lastError;
}

int32_t Session::LastErrorIdx() { return g_lastErrorIdx; }

Session::Session(std::string title, const PacketTable* table) : SessionTitle(std::move(title)), table_(table) {}

Session::~Session() { Disconnect(); }

// Hands out a shared pointer, so a caller's link stays alive when Connect or CloseLink replaces
// `link_` meanwhile.
std::shared_ptr<Session::Link> Session::CurrentLink() const {
  std::lock_guard lock(linkMutex_);
  return link_;
}

std::size_t Session::RecvSize() const {
  auto link = CurrentLink();
  return link ? link->splitter.Held() : 0;
}

engine::Routine Session::Connect(int32_t port, std::string ip) {
  // Keeps the session alive while the routine is suspended. The session must already be owned by a
  // shared_ptr, or this throws.
  std::shared_ptr<Session> self = shared_from_this();
  IsConnected = Connection::REQUEST;
  Port = port;
  ServerIP = ip;
  auto link = std::make_shared<Link>();
  link->ip = ip;
  std::shared_ptr<Link> old;
  {
    std::lock_guard lock(linkMutex_);
    old = std::exchange(link_, link);
  }
  if (old) {
    // Set before the close, so LinkLost returns at once for the old link and a reconnect raises no
    // Disconnect event for it.
    old->ended = true;
    old->tcp->Close();
  }

  // The callbacks hold the session weakly and the link strongly: a late one finds its link intact
  // but does not prolong the session's life.
  std::weak_ptr<Session> weak = self;
  if (port < 1 || port > 0xFFFF || !engine::net::TcpConnection::IsNumericAddress(ip)) {
    ServerLog(true, fmt::format("SESSION {} cannot connect to {}:{}: not a numeric address and port",
                                SessionTitle, ip, port));
    link->connected = true;  // fails like a refused connect: the loss is reported
    LinkLost(link);
    co_return;
  }
  // On an error the loss is reported here, and the routine then sees `connectOk` false and just
  // ends. `connectOk` is written before the release store of `connectDone`, so whoever sees the
  // second also sees the first.
  connector(*link->tcp, ip, static_cast<uint16_t>(port), [weak, link](std::error_code error) {
    if (error) {
      if (auto session = weak.lock()) {
        ServerLog(true, fmt::format("SESSION {} connect failed: {}", session->SessionTitle, error.message()));
        link->connected = true;
        session->LinkLost(link);
      }
    }
    link->connectOk = !error;
    link->connectDone.store(true, std::memory_order_release);
  });

  const double deadline = engine::Time().unscaledTime + kConnectDeadlineSeconds;
  co_await engine::Until([&] { return link->connectDone.load() || engine::Time().unscaledTime >= deadline; });

  // The flag decides, not the clock: a connect that completes on the very frame of the deadline
  // still counts.
  if (!link->connectDone.load(std::memory_order_acquire)) {
    // Abandoned: a late completion finds the link ended and changes nothing.
    link->ended = true;
    link->tcp->Close();
    std::lock_guard lock(linkMutex_);
    // A newer Connect may have installed its own link and set REQUEST by now, and that state must
    // stand. A timeout raises no event; it shows only in IsConnected.
    if (link_ == link) {
      link_.reset();
      IsConnected = Connection::DISCONNECT;
    }
    co_return;
  }
  // `ended` is set even after a successful connect when another Connect or a Disconnect took this
  // link away during the wait.
  if (!link->connectOk || link->ended) co_return;
  // No wait for a connected signal (serverConnectionTimeout) follows: connectDone is stored only
  // once the completion has run, so the signal would always be given already, and a blocking
  // wait would only risk stopping the frame.

  IsConnected = Connection::CONNECT;
  // Set before receiving starts, because LinkLost raises the event only for a link marked
  // connected, and the first read may already fail.
  link->connected = true;
  // The receiver holds its link until the connection reports its end, so a read in flight
  // always has its buffer.
  engine::net::TcpConnection::Receiver receiver;
  receiver.space = [link] { return link->splitter.FreeSpace(); };
  receiver.received = [weak, link](std::size_t n) {
    auto session = weak.lock();
    return session && session->Parse(*link, n);
  };
  receiver.closed = [weak, link](std::error_code) {
    if (auto session = weak.lock()) session->LinkLost(link);
  };
  link->tcp->StartReceiving(std::move(receiver));
  Raise(ClientConnectionEvent::Connect, link->ip);
}

bool Session::Parse(Link& link, std::size_t recvBytes) {
  return Split(link.splitter, recvBytes, *table_, SessionTitle, &link.producer);
}

// Push calls the lambda for the frames it completes. Admit fills the batch entry from the payload,
// and a refused frame returns before Keep.
bool Session::Split(FrameSplitter& splitter, std::size_t recvBytes, const PacketTable& table, const std::string& title,
                    moodycamel::ProducerToken* token) {
  try {
    ReceiveBatch batch(token);
    const FrameSplitter::Result result = splitter.Push(recvBytes, [&](PacketId id, std::span<const uint8_t> payload) {
      if (id == 0) {
        engine::log::Warn("SESSION {} dropped a frame with packet id 0 ({} payload bytes)", title, payload.size());
        return;
      }
      ReceiveQueueData& entry = batch.Next();
      if (!table.Admit(entry._dataBuffer, id, payload)) return;
      entry._packetID = id;
      // The sessions' links feed one receive queue, so the entry carries the table that its frame
      // belongs to.
      entry._table = &table;
      batch.Keep();
    });
    if (result == FrameSplitter::Result::BadLength) {
      ServerLog(true, fmt::format("SESSION {} protocol error: a frame length outside 6..{}", title, splitter.Capacity()));
      return false;
    }
  } catch (const std::exception& e) {
    // The result stays true after an exception; only a bad frame length counts as a protocol
    // error.
    ServerLog(e);
  }
  return true;
}

// Leaves `link_` in place, so a later CloseLink still closes the socket but, finding `ended` set,
// raises nothing more. The state changes only while this link is the current one: the end of an
// old link must not mark a newer connection as lost.
void Session::LinkLost(const std::shared_ptr<Link>& link) {
  if (link->ended.exchange(true)) return;
  {
    std::lock_guard lock(linkMutex_);
    if (link_ == link) IsConnected = Connection::DISCONNECT;
  }
  if (link->connected) Raise(ClientConnectionEvent::Disconnect, link->ip);
}

void Session::Raise(ClientConnectionEvent type, const std::string& ip) {
  if (type == ClientConnectionEvent::Connect)
    ServerLog(false, fmt::format("SESSION Connected - {}:{}", SessionTitle, ip));
  else
    ServerLog(false, fmt::format("SESSION Disconnected - {}:{}", SessionTitle, ip));
  // Callers do not hold `linkMutex_` here, so a handler may call back into the session without
  // locking it twice.
  if (OnConnectionChanged) OnConnectionChanged(*this, type);
}

bool Session::SendToServer(uint8_t main, uint8_t sub, int32_t size, std::span<const uint8_t> payload) {
  return SendToServer(static_cast<int32_t>(MakePacketId(main, sub)), size, payload);
}

bool Session::SendToServer(int32_t id, int32_t /*size: the payload's own*/, std::span<const uint8_t> payload) {
  std::shared_ptr<Link> link = CurrentLink();
  if (!link || IsConnected != Connection::CONNECT || !link->tcp->IsOpen()) {
    // Played without a server, the log still shows what the client asked for; sign-in messages
    // carry tokens and passwords, which never go to a log, and show by name alone.
    const auto packet = static_cast<PacketId>(id);
    engine::log::Info("not sent (no connection): {}", MainOf(packet) == NetworkTavoril::MAIN_COMMAND_LOGIN
                                                          ? MessageName(packet)
                                                          : MessageText(packet, payload));
    return false;
  }
  // Held from framing to the hook, so concurrent senders hand over one message at a time and the
  // hook sees messages in sending order.
  std::lock_guard lock(sendMutex_);
  std::vector<uint8_t> frame = WriteFrame(static_cast<PacketId>(id), payload);
  // An empty frame means that the payload exceeds what a frame holds; nothing has been sent yet.
  if (frame.empty()) {
    ServerLog(true, fmt::format("SESSION {}: a payload of {} bytes does not fit a frame ({:#06x})", SessionTitle,
                                payload.size(), id));
    return false;
  }
  if (!link->tcp->Send(std::move(frame))) {
    ServerLog(true, fmt::format("SESSION {}: send of {:#06x} failed, the connection is closed", SessionTitle, id));
    return false;
  }
  // Runs only for messages the connection accepted, and with `sendMutex_` held, so the hook must
  // not send on this session.
  if (NetHooks::Sent) NetHooks::Sent(static_cast<uint16_t>(id), payload);
  return true;
}

void Session::Disconnect(bool /*force: the event is raised either way*/) { CloseLink(true); }

void Session::Disconnect() { CloseLink(false); }

// Detaches the link under the lock first, so new sends find none and a second call returns early.
void Session::CloseLink(bool raise) {
  std::shared_ptr<Link> link;
  {
    std::lock_guard lock(linkMutex_);
    link = std::exchange(link_, nullptr);
    IsConnected = Connection::DISCONNECT;
  }
  if (!link) return;
  if (link->tcp->IsOpen()) ServerLog(false, "Disconnect ~~~~~~~");
  // False when LinkLost was first or the connect never completed. Setting `ended` before the close
  // also keeps the closing callback from reporting this link.
  const bool report = !link->ended.exchange(true) && link->connected;
  // Waits outside `linkMutex_`, which other threads need for CurrentLink meanwhile.
  if (const std::error_code error = link->tcp->CloseAndWait())
    ServerLog(true, fmt::format("Disconnect: {}", error.message()));
  if (raise && report) Raise(ClientConnectionEvent::Disconnect, link->ip);
}

// SessionManager passes its stopwatch reading in milliseconds as `currentTimestamp`, not the time
// of day.
bool Session::TimeSync(int64_t currentTimestamp, int32_t latency) {
  OutgoingMessage m = BuildMessage<NetworkTavoril::C2S_Time_Sync>([&](flatbuffers::FlatBufferBuilder& b) {
    return NetworkTavoril::CreateC2S_Time_Sync(b, currentTimestamp, latency);
  });
  return SendToServer(static_cast<int32_t>(m.id), static_cast<int32_t>(m.payload.size()), m.payload);
}

bool Session::SocketConnected() const {
  std::shared_ptr<Link> link = CurrentLink();
  return link && link->tcp->IsOpen();
}

bool Session::IsSessionConnected() const {
  if (IsConnected != Connection::CONNECT) return false;
  std::shared_ptr<Link> link = CurrentLink();
  if (!link || !link->tcp->IsOpen()) return false;
  using State = engine::net::TcpConnection::SystemState;
  // A connection the system does not list (or lists no longer) counts as connected; one it lists
  // in any state but established is on its way out.
  switch (link->tcp->SystemTableState()) {
    case State::NotListed:
    case State::Established:
      return true;
    case State::Other:
    // Unlike an absent entry, a failed query counts as not connected;
    // SessionManager::TimeInSession then falls back to the device clock.
    case State::QueryFailed:
      return false;
  }
  return false;
}

namespace {
// The comparison is exact: "ios" gives OSType_ios, while "iOS" or any other name gives
// OSType_editor.
NetworkTavoril::OSType CurrentOSType() {
  const std::string& platform = TavorilApp::runtimePlatform;
  if (platform == "ios") return NetworkTavoril::OSType_ios;
  if (platform == "android") return NetworkTavoril::OSType_android;
  return NetworkTavoril::OSType_editor;
}
}  // namespace

std::vector<uint8_t> LoginSession::GetBuffer_LoginReq(const std::string& accountID, const std::string& password) {
  return BuildMessage<NetworkTavoril::C2S_Login>([&](flatbuffers::FlatBufferBuilder& b) {
           // FlatBuffers cannot build a string while a table is open, so both strings are created
           // before CreateC2S_Login.
           auto account = b.CreateString(accountID);
           auto pass = b.CreateString(password);
           return NetworkTavoril::CreateC2S_Login(b, account, pass, CurrentOSType(), NetworkTavoril::ProtocolVersion_None);
         })
      .payload;
}

// Like the other GetBuffer functions, returns the payload alone; the caller must send it under the
// matching packet id.
std::vector<uint8_t> LoginSession::GetBuffer_KeyLoginReq(int32_t nKey, int32_t nUAID) {
  return BuildMessage<NetworkTavoril::C2S_KeyLogin>(
             [&](flatbuffers::FlatBufferBuilder& b) { return NetworkTavoril::CreateC2S_KeyLogin(b, nKey, nUAID); })
      .payload;
}

std::vector<uint8_t> LoginSession::GetBuffer_UserDeckUpdate(int32_t slot_index, int32_t deck_index, int32_t card_id) {
  return BuildMessage<NetworkTavoril::C2S_User_Deck_Update>([&](flatbuffers::FlatBufferBuilder& b) {
           return NetworkTavoril::CreateC2S_User_Deck_Update(b, slot_index, deck_index, card_id);
         })
      .payload;
}

std::vector<uint8_t> OutGameSession::GetBuffer_LoadUserData(int32_t uaid) {
  return BuildMessage<NetworkTavoril::C2S_User_Load_Data>(
             [&](flatbuffers::FlatBufferBuilder& b) { return NetworkTavoril::CreateC2S_User_Load_Data(b, uaid); })
      .payload;
}

}  // namespace tavoril
