/*
 * Answers GET requests from files under a root folder, bending the answer when a fault is queued
 * for the requested path. The constructor binds a port and serves from a thread of its own; the
 * destructor wakes any waiting answer, stops the server and joins that thread. Handlers and the
 * test's own calls share the fault queues, the request list and the stop flag, so one mutex guards
 * them all.
 */
#include "testing/loopback_http_host.h"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <optional>
#include <thread>

#include "engine/io/files.h"

namespace loopback {

struct HttpHost::Impl {
  httplib::Server server;
  int port = 0;
  std::thread thread;
  mutable std::mutex mutex;
  std::condition_variable stopping;
  bool stopped = false;
  std::map<std::string, std::deque<HttpFault>> faults;
  std::vector<std::string> requests;

  // Waits `d` unless the host is shutting down.
  void Pause(std::chrono::milliseconds d) {
    std::unique_lock lock(mutex);
    stopping.wait_for(lock, d, [&] { return stopped; });
  }
};

HttpHost::HttpHost(std::filesystem::path root) : root_(std::move(root)), impl_(std::make_unique<Impl>()) {
  impl_->server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    std::optional<HttpFault> fault;
    {
      std::lock_guard lock(impl_->mutex);
      // The request is noted before the outcome is known, so requests that end in a fault or a 404
      // count too.
      impl_->requests.push_back(req.path);
      auto it = impl_->faults.find(req.path);
      if (it != impl_->faults.end() && !it->second.empty()) {
        fault = it->second.front();
        it->second.pop_front();
      }
    }
    HttpFault f = fault.value_or(HttpFault{});
    // With a cut or a stall the delay is left for the content provider below, which spends it in
    // the middle of the body.
    if (f.delay.count() > 0 && f.cutAfter < 0 && f.stallAfter < 0) impl_->Pause(f.delay);
    if (f.status) {
      res.status = f.status;
      return;
    }
    auto file = engine::io::SafeJoin(root_, std::string_view(req.path).substr(1));
    auto body = file ? engine::io::ReadFile(*file) : std::nullopt;
    if (!body) {
      res.status = 404;
      return;
    }
    std::string bytes = std::move(*body);
    if (f.wrongBytes && !bytes.empty()) bytes[0] = static_cast<char>(~bytes[0]);
    // This only ever shortens: truncateTo 10 leaves a 4-byte file whole.
    if (f.truncateTo >= 0 && static_cast<size_t>(f.truncateTo) < bytes.size()) bytes.resize(f.truncateTo);
    std::ptrdiff_t split = f.cutAfter >= 0 ? f.cutAfter : f.stallAfter;
    if (split < 0) {
      res.set_content(bytes, "application/octet-stream");
      return;
    }
    // The library calls the provider after this handler has returned, so the bytes need an owner
    // that outlives it.
    auto shared = std::make_shared<std::string>(std::move(bytes));
    const size_t first = std::min(static_cast<size_t>(split), shared->size());
    const bool cut = f.cutAfter >= 0;
    res.set_content_provider(
        shared->size(), "application/octet-stream",
        [this, shared, first, cut, delay = f.delay](size_t offset, size_t, httplib::DataSink& sink) {
          // For 100 bytes with stallAfter 30, the call at offset 0 sends 30 bytes and the call at
          // offset 30 waits, then sends the other 70.
          if (offset < first) return sink.write(shared->data() + offset, first - offset);
          if (delay.count() > 0) impl_->Pause(delay);
          // Returning false makes the library give up the connection short of the announced
          // length.
          if (cut) return false;
          return sink.write(shared->data() + offset, shared->size() - offset);
        });
  });
  impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  while (!impl_->server.is_running()) std::this_thread::yield();
}

HttpHost::~HttpHost() {
  {
    // Setting the flag under the lock keeps a Pause that has just tested it from missing the
    // wake-up.
    std::lock_guard lock(impl_->mutex);
    impl_->stopped = true;
  }
  impl_->stopping.notify_all();
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

std::string HttpHost::Address() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void HttpHost::AddFault(const std::string& path, HttpFault fault) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults[path].push_back(fault);
}

int HttpHost::RequestCount(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(std::count(impl_->requests.begin(), impl_->requests.end(), path));
}

std::vector<std::string> HttpHost::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

}  // namespace loopback
