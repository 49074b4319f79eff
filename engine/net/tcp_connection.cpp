/*
 * Runs TCP connections on a small pool of threads sharing one io_context, with each connection's
 * socket work serialised on its own strand. A successful connect records the end points and marks
 * the connection open; from then on reads and writes each form a chain in which one completion
 * handler starts the next operation. Explicit closes and failed transfers go through CloseSocket,
 * and the receiver learns of the end through ReportClosed. Handlers own the connection and are
 * counted, which is what CloseAndWait waits on. Process-wide counters let a caller wait for
 * traffic, and the last part looks a connection up in Linux's /proc tables.
 */
#include "engine/net/tcp_connection.h"

#include <array>
#include <asio.hpp>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/core/log.h"

namespace engine::net {

struct TcpPool::Impl {
  asio::io_context io;
  // Without the guard, run() would return as soon as nothing was queued and the threads would end
  // before the first connect. It is built from io, so it must be declared after it.
  asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
  std::vector<std::thread> threads;
};

TcpPool::TcpPool(std::size_t threads) : impl_(std::make_unique<Impl>()) {
  for (std::size_t i = 0; i < threads; ++i) impl_->threads.emplace_back([io = &impl_->io] { io->run(); });
}

// Stops without draining: stop() lets each run() return after the handler it is in, and handlers
// still queued are destroyed unrun together with io. Joining first means no pool thread still uses
// io when impl_ goes.
TcpPool::~TcpPool() {
  impl_->work.reset();
  impl_->io.stop();
  for (auto& t : impl_->threads) t.join();
}

TcpPool& TcpPool::Shared() {
  static TcpPool pool(2);
  return pool;
}

std::size_t TcpPool::ThreadCount() const { return impl_->threads.size(); }

namespace {
std::atomic<std::size_t> g_live{0};

struct Activity {
  std::mutex mutex;
  std::condition_variable changed;
  TcpActivity now;
};

Activity& TheActivity() {
  static Activity activity;
  return activity;
}

template <class Change>
void Record(Change change) {
  Activity& activity = TheActivity();
  {
    std::lock_guard lock(activity.mutex);
    change(activity.now);
  }
  activity.changed.notify_all();
}

// In flight from the start of a connect until its last handler is gone, which is after `done`
// returned (or, with the pool stopped, without it).
struct ConnectInFlight {
  ConnectInFlight() { Record([](TcpActivity& a) { ++a.connecting; }); }
  ConnectInFlight(const ConnectInFlight&) = delete;
  ~ConnectInFlight() { Record([](TcpActivity& a) { --a.connecting; }); }
};

// Counts a completed receive once its receiver has had it, whichever way the handler ends.
struct HandOver {
  HandOver() = default;
  HandOver(const HandOver&) = delete;
  // Counting in the destructor covers each return of the read handler and puts the count after the
  // receiver's callback, so a waiter that sees the new total also finds the bytes delivered.
  ~HandOver() { Record([](TcpActivity& a) { ++a.handedOver; }); }
};

// An IPv6 address gets no brackets: ::1 with port 8080 becomes "::1:8080". ParseEndpointText
// therefore splits at the last colon.
std::string EndpointText(const asio::ip::tcp::endpoint& e) {
  return e.address().to_string() + ":" + std::to_string(e.port());
}
}  // namespace

struct TcpConnection::Impl {
  explicit Impl(asio::io_context& io) : strand(asio::make_strand(io)), socket(strand) {}

  asio::strand<asio::io_context::executor_type> strand;
  asio::ip::tcp::socket socket;
  std::atomic<bool> open{false};
  bool closing = false;  // strand only
  std::optional<Receiver> receiver;  // strand only; dropped when it reports the end
  std::deque<std::vector<std::uint8_t>> writes;  // strand only; the front is in flight
  mutable std::mutex endpointsMutex;
  std::string local, remote;

  // Completions counted from the start of their operation to the end of their handler.
  std::mutex pendingMutex;
  std::condition_variable pendingIdle;
  int pending = 0;

  // Holds its connection, so the count outlives every other capture of the handler.
  struct Pending {
    std::shared_ptr<TcpConnection> owner;
    Impl* impl;
    Pending(std::shared_ptr<TcpConnection> o, Impl* i) : owner(std::move(o)), impl(i) {
      std::lock_guard lock(impl->pendingMutex);
      ++impl->pending;
    }
    Pending(const Pending&) = delete;
    // The lock ends with the destructor body, before the member `owner` is released. That order
    // matters: releasing the last owner destroys the connection, and this mutex with it.
    ~Pending() {
      std::lock_guard lock(impl->pendingMutex);
      if (--impl->pending == 0) impl->pendingIdle.notify_all();
    }
  };
  using PendingPtr = std::shared_ptr<Pending>;
  PendingPtr Track(std::shared_ptr<TcpConnection> self) { return std::make_shared<Pending>(std::move(self), this); }
};

TcpConnection::TcpConnection(TcpPool& pool) : impl_(std::make_unique<Impl>(pool.Get().io)) { ++g_live; }

TcpConnection::~TcpConnection() {
  std::error_code ignored;
  impl_->socket.close(ignored);
  --g_live;
}

std::shared_ptr<TcpConnection> TcpConnection::Create(TcpPool& pool) {
  return std::shared_ptr<TcpConnection>(new TcpConnection(pool));
}

std::size_t TcpConnection::LiveCount() { return g_live.load(); }

bool TcpConnection::IsNumericAddress(std::string_view address) {
  std::error_code ec;
  asio::ip::make_address(std::string(address), ec);
  return !ec;
}

void TcpConnection::AsyncConnect(std::string_view address, std::uint16_t port,
                                 std::function<void(std::error_code)> done) {
  std::error_code ec;
  const asio::ip::address parsed = asio::ip::make_address(std::string(address), ec);
  auto self = shared_from_this();
  auto pending = impl_->Track(self);
  auto inFlight = std::make_shared<ConnectInFlight>();
  if (ec) {
    // Posted rather than dispatched, so a bad address never runs `done` inside the AsyncConnect
    // call itself.
    asio::post(impl_->strand, [self, pending, inFlight, done = std::move(done)] {
      done(std::make_error_code(std::errc::invalid_argument));
    });
    return;
  }
  asio::dispatch(impl_->strand, [self, pending, inFlight, endpoint = asio::ip::tcp::endpoint(parsed, port),
                                 done = std::move(done)]() mutable {
    Impl& impl = *self->impl_;
    if (impl.closing) {
      done(asio::error::operation_aborted);
      return;
    }
    impl.socket.async_connect(endpoint, asio::bind_executor(impl.strand, [self, pending, inFlight, done = std::move(done)](
                                                                             std::error_code error) {
      Impl& impl = *self->impl_;
      // A close can run on the strand after the connect succeeded but before this handler gets its
      // turn. The socket is closed by then, so success becomes aborted and `open` stays false.
      if (!error && impl.closing) error = asio::error::operation_aborted;
      if (!error) {
        impl.open = true;
        std::error_code ignored;
        // Held only to the end of this block, so `done` can call LocalEndpoint or RemoteEndpoint
        // without deadlocking on the mutex.
        std::lock_guard lock(impl.endpointsMutex);
        impl.local = EndpointText(impl.socket.local_endpoint(ignored));
        impl.remote = EndpointText(impl.socket.remote_endpoint(ignored));
      }
      done(error);
    }));
  });
}

namespace {

// Tells a receiver of the end at most once: whichever path gets here first takes the receiver, and
// later calls find none. It is moved out before the callback, so the connection no longer holds it
// while `closed` runs, and its captures are released on return.
void ReportClosed(TcpConnection::Impl& impl, std::error_code why) {
  impl.open = false;
  std::optional<TcpConnection::Receiver> receiver = std::move(impl.receiver);
  // Moving from an optional leaves it engaged; the reset is what makes the later tests of
  // impl.receiver fail.
  impl.receiver.reset();
  if (receiver && receiver->closed) receiver->closed(why);
}

// The error of the shutdown, if it made one.
std::error_code CloseSocket(TcpConnection::Impl& impl) {
  impl.closing = true;
  impl.open = false;
  impl.writes.clear();
  std::error_code shutdownError;
  if (impl.socket.is_open()) {
    impl.socket.shutdown(asio::ip::tcp::socket::shutdown_both, shutdownError);
    std::error_code ignored;
    impl.socket.close(ignored);
  }
  return shutdownError;
}

// Starts one read, whose handler calls back here once the receiver has accepted the bytes. The
// handler runs later on the strand, not inside this call, so a long chain of reads does not deepen
// the stack.
void ReadNext(const std::shared_ptr<TcpConnection>& self, TcpConnection::Impl& impl) {
  if (!impl.receiver) return;
  if (impl.closing) {
    // Closed while a read that had already completed with data waited on the strand: no read is
    // left to report the end, so it is reported here (the receiver's hold on its owner ends too).
    ReportClosed(impl, asio::error::operation_aborted);
    return;
  }
  std::span<std::uint8_t> space = impl.receiver->space();
  // A read into an empty buffer would complete with zero bytes, which the handler below takes for
  // the end of the stream, so this case gets its own error.
  if (space.empty()) {
    CloseSocket(impl);
    ReportClosed(impl, std::make_error_code(std::errc::no_buffer_space));
    return;
  }
  impl.socket.async_read_some(
      asio::buffer(space.data(), space.size()),
      asio::bind_executor(impl.strand, [self, ip = &impl, pending = impl.Track(self)](std::error_code error, std::size_t n) {
        TcpConnection::Impl& impl = *ip;
        // A failed write may have reported the end and dropped the receiver while this read was
        // outstanding.
        if (!impl.receiver) return;
        const HandOver handOver;
        if (!error && n == 0) error = asio::error::eof;
        if (error) {
          CloseSocket(impl);
          ReportClosed(impl, error);
          return;
        }
        if (!impl.receiver->received(n)) {
          CloseSocket(impl);
          ReportClosed(impl, std::make_error_code(std::errc::protocol_error));
          return;
        }
        ReadNext(self, impl);
      }));
}

// Writes the oldest queued block. The next async_write starts only after the previous one has
// completed, because overlapping ones could mix their bytes on the wire. With sends A and B, A
// makes the queue one long and starts writing, B only queues, and A's handler pops A and starts B.
void WriteFront(const std::shared_ptr<TcpConnection>& self, TcpConnection::Impl& impl) {
  if (impl.writes.empty() || impl.closing) return;
  const std::vector<std::uint8_t>& front = impl.writes.front();
  asio::async_write(impl.socket, asio::buffer(front),
                    asio::bind_executor(impl.strand, [self, ip = &impl, pending = impl.Track(self)](std::error_code error, std::size_t) {
                      TcpConnection::Impl& impl = *ip;
                      if (error) {
                        if (error != asio::error::operation_aborted) log::Error("TCP send failed: {}", error.message());
                        CloseSocket(impl);
                        ReportClosed(impl, error);
                        return;
                      }
                      // A close may have emptied the queue between the write's completion and this
                      // handler.
                      if (!impl.writes.empty()) impl.writes.pop_front();
                      WriteFront(self, impl);
                    }));
}

}  // namespace

void TcpConnection::StartReceiving(Receiver receiver) {
  auto self = shared_from_this();
  asio::dispatch(impl_->strand, [self, pending = impl_->Track(self), receiver = std::move(receiver)]() mutable {
    Impl& impl = *self->impl_;
    // Stored before the check below, so that a connection already closed or never connected still
    // gets its `closed` callback, with not_connected.
    impl.receiver = std::move(receiver);
    if (impl.closing || !impl.socket.is_open()) {
      ReportClosed(impl, asio::error::not_connected);
      return;
    }
    std::error_code ec;
    impl.socket.set_option(asio::ip::tcp::no_delay(true), ec);
    ReadNext(self, impl);
  });
}

bool TcpConnection::Send(std::vector<std::uint8_t> bytes) {
  // Tested on the caller's thread. True means accepted, not sent: if a close reaches the strand
  // first, the lambda drops the bytes.
  if (!impl_->open) return false;
  auto self = shared_from_this();
  asio::dispatch(impl_->strand, [self, pending = impl_->Track(self), bytes = std::move(bytes)]() mutable {
    Impl& impl = *self->impl_;
    if (impl.closing) return;
    impl.writes.push_back(std::move(bytes));
    if (impl.writes.size() == 1) WriteFront(self, impl);
  });
  return true;
}

namespace {
void CloseOnStrand(const std::shared_ptr<TcpConnection>& self, TcpConnection::Impl& impl,
                   std::shared_ptr<std::error_code> shutdownError) {
  // Cleared on the caller's thread so that IsOpen and Send answer closed at once. CloseSocket
  // clears it again on the strand, since a connect finishing in between may have set it.
  impl.open = false;
  asio::dispatch(impl.strand, [self, ip = &impl, pending = impl.Track(self), shutdownError] {
    // A receive still outstanding reports the end when it completes as aborted.
    const std::error_code error = CloseSocket(*ip);
    if (shutdownError) *shutdownError = error;
  });
}
}  // namespace

void TcpConnection::Close() { CloseOnStrand(shared_from_this(), *impl_, nullptr); }

// Each outstanding handler owns a Pending, so the count reaches zero once the aborted operations
// have finished theirs. Called from a completion, this would wait for that completion's own count
// and never return. The caller must hold a reference to the connection throughout, as the wait
// uses impl_.
std::error_code TcpConnection::CloseAndWait() {
  auto shutdownError = std::make_shared<std::error_code>();
  CloseOnStrand(shared_from_this(), *impl_, shutdownError);
  std::unique_lock lock(impl_->pendingMutex);
  impl_->pendingIdle.wait(lock, [this] { return impl_->pending == 0; });
  // Written on the strand before its pending count fell, under this lock.
  return *shutdownError;
}

bool TcpConnection::IsOpen() const { return impl_->open; }

std::string TcpConnection::LocalEndpoint() const {
  std::lock_guard lock(impl_->endpointsMutex);
  return impl_->local;
}

std::string TcpConnection::RemoteEndpoint() const {
  std::lock_guard lock(impl_->endpointsMutex);
  return impl_->remote;
}

namespace {

std::optional<asio::ip::tcp::endpoint> ParseEndpointText(std::string_view text) {
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::error_code ec;
  const asio::ip::address address = asio::ip::make_address(std::string(text.substr(0, colon)), ec);
  if (ec) return std::nullopt;
  unsigned port = 0;
  const std::string_view digits = text.substr(colon + 1);
  // Digits must fill the rest of the text: "80x" stops short of the end and "70000" exceeds
  // 0xFFFF, so both are refused.
  if (digits.empty() ||
      std::from_chars(digits.data(), digits.data() + digits.size(), port).ptr !=
          digits.data() + digits.size() ||
      port > 0xFFFF)
    return std::nullopt;
  return asio::ip::tcp::endpoint(address, static_cast<unsigned short>(port));
}

// "0100007F:1F90": the address as the kernel prints it, 32-bit words in the host's byte order.
std::optional<asio::ip::tcp::endpoint> ParseTableEndpoint(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view hex = text.substr(0, colon), portHex = text.substr(colon + 1);
  if (hex.size() != 8 && hex.size() != 32) return std::nullopt;
  std::array<unsigned char, 16> bytes{};
  // Eight digits make one word. On a little-endian host "0100007F" is read as 0x0100007F, whose
  // bytes in memory are 7F 00 00 01, or 127.0.0.1. Copying the memory instead of shifting also
  // works on a big-endian host, where the same address is printed as 7F000001. The port is a plain
  // number: 1F90 is 8080.
  for (std::size_t word = 0; word * 8 < hex.size(); ++word) {
    std::uint32_t value = 0;
    const char* first = hex.data() + word * 8;
    if (std::from_chars(first, first + 8, value, 16).ptr != first + 8) return std::nullopt;
    std::memcpy(bytes.data() + word * 4, &value, 4);
  }
  unsigned port = 0;
  if (portHex.empty() ||
      std::from_chars(portHex.data(), portHex.data() + portHex.size(), port, 16).ptr !=
          portHex.data() + portHex.size() ||
      port > 0xFFFF)
    return std::nullopt;
  asio::ip::address address;
  if (hex.size() == 8)
    address = asio::ip::address_v4(asio::ip::address_v4::bytes_type{bytes[0], bytes[1], bytes[2], bytes[3]});
  else
    address = asio::ip::address_v6(bytes);
  return asio::ip::tcp::endpoint(address, static_cast<unsigned short>(port));
}

constexpr std::string_view kEstablished = "01";

}  // namespace

// Goes through the table line by line, and the first row whose two end points both match decides.
// Parsed end points are compared, not text, because the table spells addresses in hex.
TcpConnection::SystemState TcpConnection::FindInSystemTable(std::string_view table, std::string_view local,
                                                            std::string_view remote) {
  const auto ours = ParseEndpointText(local), theirs = ParseEndpointText(remote);
  if (!ours || !theirs) return SystemState::NotListed;
  while (!table.empty()) {
    const auto end = table.find('\n');
    std::string_view line = table.substr(0, end);
    table = end == std::string_view::npos ? std::string_view() : table.substr(end + 1);
    // Fields: slot, local, remote, state, ...
    std::array<std::string_view, 4> fields;
    std::size_t count = 0;
    while (count < fields.size()) {
      const auto start = line.find_first_not_of(' ');
      if (start == std::string_view::npos) break;
      line.remove_prefix(start);
      const auto stop = line.find(' ');
      fields[count++] = line.substr(0, stop);
      line = stop == std::string_view::npos ? std::string_view() : line.substr(stop);
    }
    if (count < fields.size()) continue;
    // The table's heading line has enough fields but no colon in these two, so it fails to parse
    // and is passed over.
    const auto at = ParseTableEndpoint(fields[1]), to = ParseTableEndpoint(fields[2]);
    if (at && to && *at == *ours && *to == *theirs)
      return fields[3] == kEstablished ? SystemState::Established : SystemState::Other;
  }
  return SystemState::NotListed;
}

TcpConnection::SystemState TcpConnection::SystemTableState() const {
#if defined(__linux__)
  const std::string local = LocalEndpoint(), remote = RemoteEndpoint();
  if (local.empty() || remote.empty()) return SystemState::NotListed;
  bool read = false;
  for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(path);
    // One readable table is enough: QueryFailed is returned only when neither opens.
    if (!in) continue;
    read = true;
    std::ostringstream text;
    text << in.rdbuf();
    const SystemState state = FindInSystemTable(text.str(), local, remote);
    if (state != SystemState::NotListed) return state;
  }
  return read ? SystemState::NotListed : SystemState::QueryFailed;
#else
  return SystemState::NotListed;
#endif
}

TcpActivity CurrentTcpActivity() {
  Activity& activity = TheActivity();
  std::lock_guard lock(activity.mutex);
  return activity.now;
}

// `handedOver` is a running total, not an increment: having read 7 from CurrentTcpActivity, pass 8
// to wait for one more. The total covers all connections of the process, so traffic on another one
// can satisfy it.
bool WaitForTcpActivity(std::uint64_t handedOver, std::chrono::milliseconds timeout) {
  Activity& activity = TheActivity();
  std::unique_lock lock(activity.mutex);
  return activity.changed.wait_for(lock, timeout, [&] {
    return activity.now.connecting == 0 && activity.now.handedOver >= handedOver;
  });
}

// The connection comes by reference but must be owned by a shared_ptr, since AsyncConnect calls
// shared_from_this.
Connector DefaultConnector() {
  return [](TcpConnection& connection, std::string_view address, std::uint16_t port,
            std::function<void(std::error_code)> done) { connection.AsyncConnect(address, port, std::move(done)); };
}

}  // namespace engine::net
