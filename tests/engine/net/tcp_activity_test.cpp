// The process's connection activity as a caller on a virtual clock waits for it: a connect is in
// flight until its completion has run, and a receive or an end counts once its receiver has had it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <string>

#include "engine/net/tcp_connection.h"

namespace engine::net {
namespace {

using namespace std::chrono_literals;

// Bounds a wait that a fault would leave hanging; no test reads the time.
constexpr auto kCap = 10s;

bool Settled(std::uint64_t handedOver) { return WaitForTcpActivity(handedOver, 0ms); }

// A listening socket on 127.0.0.1 and the one connection it accepts.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 1) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      ADD_FAILURE() << "no listening socket";
    port_ = ntohs(addr.sin_port);
  }
  ~Listener() {
    Close();
    if (peer_ >= 0) ::close(peer_);
  }
  std::uint16_t Port() const { return port_; }
  // Connects to the port are refused from here on.
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void Accept() { peer_ = ::accept(fd_, nullptr, nullptr); }
  void Write(const std::string& bytes) { ASSERT_EQ(::send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size())); }
  void ClosePeer() {
    ::close(peer_);
    peer_ = -1;
  }

 private:
  int fd_ = -1, peer_ = -1;
  std::uint16_t port_ = 0;
};

// Where a completion stops until the test lets it go: one stopped there is one still running.
class Hold {
 public:
  ~Hold() { Open(); }
  void Stop() {
    std::unique_lock lock(mutex_);
    reached_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
  }
  void AwaitReached() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return reached_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool reached_ = false, open_ = false;
};

struct ConnectCase {
  const char* name;
  const char* address;
  bool listening;
};

TEST(TcpActivity, AConnectIsWaitedForUntilItsCompletionHasRun) {
  for (const auto& c : {ConnectCase{"accepted", "127.0.0.1", true}, ConnectCase{"refused", "127.0.0.1", false},
                        ConnectCase{"not a numeric address", "localhost", true}}) {
    SCOPED_TRACE(c.name);
    Listener listener;
    if (!c.listening) listener.Close();
    Hold hold;
    const std::uint64_t handedOver = CurrentTcpActivity().handedOver;
    auto connection = TcpConnection::Create();
    connection->AsyncConnect(c.address, listener.Port(), [&](std::error_code) { hold.Stop(); });
    EXPECT_FALSE(Settled(handedOver));
    hold.AwaitReached();
    EXPECT_FALSE(Settled(handedOver));  // the completion runs still
    hold.Open();
    EXPECT_TRUE(WaitForTcpActivity(handedOver, kCap));
    connection->CloseAndWait();
  }
}

struct ReceiveCase {
  const char* name;
  bool peerCloses;  // else it writes
};

TEST(TcpActivity, AReceiveIsWaitedForUntilItsReceiverHasIt) {
  for (const auto& c : {ReceiveCase{"bytes", false}, ReceiveCase{"the peer's close", true}}) {
    SCOPED_TRACE(c.name);
    Listener listener;
    Hold hold;
    auto connection = TcpConnection::Create();
    std::promise<std::error_code> connected;
    connection->AsyncConnect("127.0.0.1", listener.Port(), [&](std::error_code e) { connected.set_value(e); });
    listener.Accept();
    ASSERT_FALSE(connected.get_future().get());

    std::string buffer(64, '\0'), received;
    bool closed = false;
    TcpConnection::Receiver receiver;
    receiver.space = [&] { return std::span(reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size()); };
    receiver.received = [&](std::size_t n) {
      hold.Stop();
      received.append(buffer.data(), n);
      return true;
    };
    receiver.closed = [&](std::error_code) {
      hold.Stop();
      closed = true;
    };
    const std::uint64_t handedOver = CurrentTcpActivity().handedOver + 1;
    connection->StartReceiving(std::move(receiver));
    EXPECT_FALSE(Settled(handedOver));  // nothing came

    if (c.peerCloses)
      listener.ClosePeer();
    else
      listener.Write("hello");
    hold.AwaitReached();
    EXPECT_FALSE(Settled(handedOver));  // read, not yet handed over
    hold.Open();
    EXPECT_TRUE(WaitForTcpActivity(handedOver, kCap));
    // The wait's end orders what the receiver did before it.
    EXPECT_EQ(received, c.peerCloses ? "" : "hello");
    EXPECT_EQ(closed, c.peerCloses);
    connection->CloseAndWait();
  }
}

}  // namespace
}  // namespace engine::net
