#include "engine/net/tcp_connection.h"

#include <asio.hpp>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/log.h"

namespace engine::net {

struct TcpPool::Impl {
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
  std::vector<std::thread> threads;
};

TcpPool::TcpPool(std::size_t threads) : impl_(std::make_unique<Impl>()) {
  for (std::size_t i = 0; i < threads; ++i) impl_->threads.emplace_back([io = &impl_->io] { io->run(); });
}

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
  if (ec) {
    asio::post(impl_->strand, [self, pending, done = std::move(done)] {
      done(std::make_error_code(std::errc::invalid_argument));
    });
    return;
  }
  asio::dispatch(impl_->strand, [self, pending, endpoint = asio::ip::tcp::endpoint(parsed, port),
                                 done = std::move(done)]() mutable {
    Impl& impl = *self->impl_;
    if (impl.closing) {
      done(asio::error::operation_aborted);
      return;
    }
    impl.socket.async_connect(endpoint, asio::bind_executor(impl.strand, [self, pending, done = std::move(done)](
                                                                             std::error_code error) {
      Impl& impl = *self->impl_;
      if (!error && impl.closing) error = asio::error::operation_aborted;
      if (!error) {
        impl.open = true;
        std::error_code ignored;
        std::lock_guard lock(impl.endpointsMutex);
        impl.local = EndpointText(impl.socket.local_endpoint(ignored));
        impl.remote = EndpointText(impl.socket.remote_endpoint(ignored));
      }
      done(error);
    }));
  });
}

namespace {

void ReportClosed(TcpConnection::Impl& impl, std::error_code why) {
  impl.open = false;
  std::optional<TcpConnection::Receiver> receiver = std::move(impl.receiver);
  impl.receiver.reset();
  if (receiver && receiver->closed) receiver->closed(why);
}

void CloseSocket(TcpConnection::Impl& impl) {
  impl.closing = true;
  impl.open = false;
  impl.writes.clear();
  std::error_code ec;
  if (impl.socket.is_open()) {
    impl.socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    impl.socket.close(ec);
  }
}

void ReadNext(const std::shared_ptr<TcpConnection>& self, TcpConnection::Impl& impl) {
  if (!impl.receiver) return;
  if (impl.closing) {
    // Closed while a read that had already completed with data waited on the strand: no read is
    // left to report the end, so it is reported here (the receiver's hold on its owner ends too).
    ReportClosed(impl, asio::error::operation_aborted);
    return;
  }
  std::span<std::uint8_t> space = impl.receiver->space();
  if (space.empty()) {
    CloseSocket(impl);
    ReportClosed(impl, std::make_error_code(std::errc::no_buffer_space));
    return;
  }
  impl.socket.async_read_some(
      asio::buffer(space.data(), space.size()),
      asio::bind_executor(impl.strand, [self, ip = &impl, pending = impl.Track(self)](std::error_code error, std::size_t n) {
        TcpConnection::Impl& impl = *ip;
        if (!impl.receiver) return;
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
                      if (!impl.writes.empty()) impl.writes.pop_front();
                      WriteFront(self, impl);
                    }));
}

}  // namespace

void TcpConnection::StartReceiving(Receiver receiver) {
  auto self = shared_from_this();
  asio::dispatch(impl_->strand, [self, pending = impl_->Track(self), receiver = std::move(receiver)]() mutable {
    Impl& impl = *self->impl_;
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

void TcpConnection::Close() {
  impl_->open = false;
  auto self = shared_from_this();
  asio::dispatch(impl_->strand, [self, pending = impl_->Track(self)] {
    Impl& impl = *self->impl_;
    // A receive still outstanding reports the end when it completes as aborted.
    CloseSocket(impl);
  });
}

void TcpConnection::CloseAndWait() {
  Close();
  std::unique_lock lock(impl_->pendingMutex);
  impl_->pendingIdle.wait(lock, [this] { return impl_->pending == 0; });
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

Connector DefaultConnector() {
  return [](TcpConnection& connection, std::string_view address, std::uint16_t port,
            std::function<void(std::error_code)> done) { connection.AsyncConnect(address, port, std::move(done)); };
}

}  // namespace engine::net
