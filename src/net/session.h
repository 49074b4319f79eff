#pragma once
// A session: one TCP connection to a game server. It connects with a deadline, splits the
// received stream into frames for its dispatch table, frames and sends messages, and reports
// each connection change. Each connection attempt gets its own link (socket, receive buffer,
// state), so nothing of an old connection reaches a new one.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/net/tcp_connection.h"
#include "net/frame.h"
#include "net/packet_handler.h"

namespace tavoril {

struct Connection {
  static constexpr int32_t DISCONNECT = 0;
  static constexpr int32_t REQUEST = 1;
  static constexpr int32_t CONNECT = 2;
  // ms; the connect routine needs no wait for the signal (see Session::Connect).
  static constexpr int serverConnectionTimeout = 5000;
};

enum class ClientConnectionEvent : int32_t { Connect = 0, Disconnect = 1, NotInternet = 2 };

class Session;
struct ClientConnectionEventArgs {
  Session* Evented = nullptr;
  std::string EventContext;
  ClientConnectionEvent Type = ClientConnectionEvent::Connect;
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  static constexpr int32_t BuffSize = static_cast<int32_t>(FrameSplitter::BuffSize);

  Session(std::string title, const PacketTable* table);
  virtual ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // One connection attempt; resumes on later frames. Port first.
  engine::Routine Connect(int32_t port, std::string ip);

  bool SendToServer(uint8_t main, uint8_t sub, int32_t size, std::span<const uint8_t> payload);
  bool SendToServer(int32_t id, int32_t size, std::span<const uint8_t> payload);
  // Closes the connection and raises the connection-lost event (once per connection).
  void Disconnect(bool force);
  // The same without the event.
  void Disconnect();
  bool TimeSync(int64_t currentTimestamp, int32_t latency);

  // Connected, the socket still open and the system's table of TCP connections listing it as
  // established or not at all.
  bool IsSessionConnected() const;
  bool SocketConnected() const;

  static int16_t MAKEWORD(uint8_t a, uint8_t b) { return static_cast<int16_t>((b << 8) | a); }
  static void ServerLog(const std::exception& e);
  static void ServerLog(bool error, const std::string& message);
  static std::string LastLogForNetworking();
  static std::string LastErrorForNetworking();
  static int32_t LastErrorIdx();

  // Called on whatever thread noticed the change. Set before the first connect.
  std::function<void(Session&, ClientConnectionEvent)> OnConnectionChanged;
  // Starts the socket's connect; tests put in one whose peer never answers.
  engine::net::Connector connector = engine::net::DefaultConnector();

  std::atomic<int32_t> IsConnected{Connection::DISCONNECT};
  const std::string SessionTitle;
  // The address of the last attempt; main thread.
  int32_t Port = 0;
  std::string ServerIP;

  // One pass over `recvBytes` new bytes: frames with id 0 are logged and dropped, the others go
  // to `table`. False on a protocol error. An exception from the dispatch is logged here.
  static bool Split(FrameSplitter& splitter, std::size_t recvBytes, const PacketTable& table,
                    const std::string& title, moodycamel::ProducerToken* token = nullptr);

  // Received bytes awaiting the rest of their frame on the current connection.
  std::size_t RecvSize() const;

 protected:
  struct Link;
  // Splits what arrived on `link`; false is a protocol error.
  virtual bool Parse(Link& link, std::size_t recvBytes);

 private:
  void LinkLost(const std::shared_ptr<Link>& link);
  void CloseLink(bool raise);
  void Raise(ClientConnectionEvent type, const std::string& ip);
  std::shared_ptr<Link> CurrentLink() const;

  const PacketTable* table_;
  mutable std::mutex linkMutex_;
  std::shared_ptr<Link> link_;
  std::mutex sendMutex_;
};

struct Session::Link {
  std::shared_ptr<engine::net::TcpConnection> tcp = engine::net::TcpConnection::Create();
  FrameSplitter splitter;
  moodycamel::ProducerToken producer{ReceiveQueue()};
  std::string ip;
  std::atomic<bool> connectDone{false};
  std::atomic<bool> connectOk{false};
  std::atomic<bool> connected{false};
  // The end of this connection was reported, or is not to be.
  std::atomic<bool> ended{false};
};

class LoginSession final : public Session {
 public:
  explicit LoginSession(const PacketTable* table) : Session("Login", table) {}
  static std::vector<uint8_t> GetBuffer_LoginReq(const std::string& accountID, const std::string& password);
  static std::vector<uint8_t> GetBuffer_KeyLoginReq(int32_t nKey, int32_t nUAID);
  static std::vector<uint8_t> GetBuffer_UserDeckUpdate(int32_t slot_index, int32_t deck_index, int32_t card_id);
};

class OutGameSession final : public Session {
 public:
  explicit OutGameSession(const PacketTable* table) : Session("Lobby", table) {}
  static std::vector<uint8_t> GetBuffer_LoadUserData(int32_t uaid);
  static std::vector<uint8_t> GetBuffer_UserDeckUpdate(int32_t slot_index, int32_t deck_index, int32_t card_id) {
    return LoginSession::GetBuffer_UserDeckUpdate(slot_index, deck_index, card_id);
  }
};

class InGameSession final : public Session {
 public:
  explicit InGameSession(const PacketTable* table) : Session("Battle", table) {}
};

}  // namespace tavoril
