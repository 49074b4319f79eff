#pragma once
// One TCP connection on the shared socket pool. Completions run on the pool's threads, serialised
// per connection: one receive outstanding, one write in flight, delayed-send coalescing off.
// Numeric addresses only: nothing here looks a name up.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine::net {

// The threads that run every socket completion of the process; a fixed few, started on first use.
class TcpPool {
 public:
  static TcpPool& Shared();
  std::size_t ThreadCount() const;

  struct Impl;
  Impl& Get() { return *impl_; }

 private:
  explicit TcpPool(std::size_t threads);
  ~TcpPool();
  std::unique_ptr<Impl> impl_;
};

class TcpConnection : public std::enable_shared_from_this<TcpConnection> {
 public:
  struct Receiver {
    // Where the next received bytes go; an empty span is a protocol error.
    std::function<std::span<std::uint8_t>()> space;
    // `n` bytes landed in the last space; false is a protocol error and closes the connection.
    std::function<bool(std::size_t n)> received;
    // The connection ended (peer closed, error, protocol error or Close); called once, and only
    // when receiving had started.
    std::function<void(std::error_code)> closed;
  };

  static std::shared_ptr<TcpConnection> Create(TcpPool& pool = TcpPool::Shared());
  ~TcpConnection();
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  // True when `address` is a numeric IPv4 or IPv6 address.
  static bool IsNumericAddress(std::string_view address);

  // Connects to a numeric address; `done` runs once on a pool thread (an address that does not
  // parse fails with invalid_argument).
  void AsyncConnect(std::string_view address, std::uint16_t port, std::function<void(std::error_code)> done);
  // After a successful connect: switches no-delay on and keeps one receive outstanding.
  void StartReceiving(Receiver receiver);
  // Queues bytes to send; false when the connection is closed.
  bool Send(std::vector<std::uint8_t> bytes);
  // Shuts both directions down and closes; outstanding operations complete as aborted.
  void Close();
  // Close, then wait until no completion of this connection is running or pending. Never call it
  // from a completion. The result is the error of the shutdown this close made (none when the
  // socket was closed already or shut down cleanly).
  std::error_code CloseAndWait();
  bool IsOpen() const;
  // "address:port" of each end; empty when not connected.
  std::string LocalEndpoint() const;
  std::string RemoteEndpoint() const;

  // How the operating system's table of TCP connections lists a pair of end points.
  enum class SystemState { NotListed, Established, Other, QueryFailed };
  // This connection in the system's table (/proc/net/tcp and tcp6); NotListed where the system
  // has no such table, and when not connected.
  SystemState SystemTableState() const;
  // The entry of `local` and `remote` ("address:port") in table texts of that form.
  static SystemState FindInSystemTable(std::string_view table, std::string_view local,
                                       std::string_view remote);

  // Connections alive in the process, for leak checks.
  static std::size_t LiveCount();

  struct Impl;

 private:
  explicit TcpConnection(TcpPool& pool);
  std::unique_ptr<Impl> impl_;
};

// What the connections of the process have done, for a caller on a virtual clock that holds its
// time still while a real peer answers.
struct TcpActivity {
  std::size_t connecting = 0;   // connects whose `done` has not returned yet
  std::uint64_t handedOver = 0;  // receives handed to their receiver, and ends reported to it, so far
};
TcpActivity CurrentTcpActivity();
// Blocks until no connect is in flight and at least `handedOver` receives and ends have been handed
// over, or `timeout` passed; true when both hold. Once handed over, bytes are wherever the receiver
// puts them, so the caller's next look finds them there.
bool WaitForTcpActivity(std::uint64_t handedOver, std::chrono::milliseconds timeout);

// What starts a connection attempt. The default is the connection's own AsyncConnect; a test puts
// in one that holds `done` back to stand for a peer that never answers.
using Connector = std::function<void(TcpConnection& connection, std::string_view address, std::uint16_t port,
                                     std::function<void(std::error_code)> done)>;
Connector DefaultConnector();

}  // namespace engine::net
