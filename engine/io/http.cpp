/*
 * Runs each HTTP request on its own thread with a blocking libcurl call and hands the result to
 * the caller's HttpOperation on the main thread. Start builds a shared transfer state, launches
 * the worker and registers the state with the world's HttpTransfers component. The worker fills
 * the state, posts Complete to the world and only then marks itself finished, which lets Reap join
 * it. Progress and cancellation cross threads through atomics in the state; the plain result
 * fields are read after the post. Destroying the component cancels and joins the transfers it
 * still holds.
 */
#include "engine/io/http.h"

#include <curl/curl.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine::io {

struct HttpTransferState {
  std::string url;
  std::filesystem::path file;  // empty for a GET
  HttpOptions options;
  // Weak, because the operation holds this state strongly and a strong link back would form a
  // cycle. A caller may also drop the operation while the transfer runs on; its result is then
  // discarded.
  std::weak_ptr<HttpOperation> op;

  std::atomic<bool> cancel{false};
  std::atomic<int64_t> received{0};
  std::atomic<int64_t> total{0};
  bool finished = false;  // under gTransfersMutex: the worker has posted its completion

  // Filled by the worker before it posts; read on the main thread after.
  long responseCode = 0;
  bool networkError = false;
  std::string error;
  std::string body;

  std::thread worker;
};

namespace {

// One lock serves all worlds: it guards each running_ list and the finished flags. The condition
// is shared as well, so a waiter can be woken by another world's transfer and has to recheck its
// own list.
std::mutex gTransfersMutex;
std::condition_variable gTransfersChanged;

// Keeps the transfers of one world, on an object of the scene that survives scene changes, and
// joins them when that object goes (at the latest with the world).
class HttpTransfers final : public Component {
 public:
  static constexpr const char* kObjectName = "[HttpTransfers]";

  static HttpTransfers* Find(World& world) {
    auto* scene = world.PersistentScene();
    if (!scene) return nullptr;
    auto* object = scene->Find(kObjectName);
    return object ? object->GetComponent<HttpTransfers>() : nullptr;
  }
  static HttpTransfers& Get(World& world) {
    if (auto* found = Find(world); found && !found->IsDestroying()) return *found;
    auto* object = world.CreateObject(kObjectName);
    world.DontDestroyOnLoad(object);
    return *object->AddComponent<HttpTransfers>();
  }

  void Add(std::shared_ptr<HttpTransferState> state) {
    Reap();
    std::lock_guard lock(gTransfersMutex);
    running_.push_back(std::move(state));
  }

  // Joins the workers that have posted their completion.
  void Reap() {
    // Finished states are taken out under the lock and joined after it is released, so a join does
    // not hold up workers that need the lock to set their flag. This list keeps each state alive
    // until its thread is joined; destroying a std::thread that is still joinable ends the
    // program.
    std::vector<std::shared_ptr<HttpTransferState>> done;
    {
      std::lock_guard lock(gTransfersMutex);
      std::erase_if(running_, [&](auto& s) {
        if (!s->finished) return false;
        done.push_back(s);
        return true;
      });
    }
    for (auto& s : done)
      if (s->worker.joinable()) s->worker.join();
  }

  bool WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(gTransfersMutex);
    return gTransfersChanged.wait_for(lock, timeout, [&] {
      for (auto& s : running_)
        if (!s->finished) return false;
      return true;
    });
  }

 protected:
  void OnDestroy() override {
    std::vector<std::shared_ptr<HttpTransferState>> all;
    {
      std::lock_guard lock(gTransfersMutex);
      all.swap(running_);
    }
    // The flag goes up on all transfers before the first join, so they wind down together. The
    // joins run without the lock, because a worker still takes it to set finished and would
    // otherwise deadlock.
    for (auto& s : all) s->cancel = true;
    for (auto& s : all) {
      if (s->worker.joinable()) s->worker.join();
      // Marking the operation done here makes a completion that is still queued return early in
      // Complete.
      if (auto op = s->op.lock(); op && !op->isDone) {
        op->networkError = true;
        op->error = "cancelled";
        op->isDone = true;
      }
    }
  }

 private:
  std::vector<std::shared_ptr<HttpTransferState>> running_;
};

void Complete(const std::shared_ptr<HttpTransferState>& state) {
  auto op = state->op.lock();
  if (!op || op->isDone) return;
  op->responseCode = state->responseCode;
  op->networkError = state->networkError;
  op->error = state->error;
  op->body = std::move(state->body);
  op->receivedBytes = state->received;
  op->progress = 1;
  op->succeeded = op->Ok();
  op->isDone = true;
}

size_t WriteToString(char* data, size_t size, size_t count, void* user) {
  auto& state = *static_cast<HttpTransferState*>(user);
  const size_t bytes = size * count;
  const int64_t cap = state.options.maxBodyBytes;
  // A body of exactly the cap passes: with a cap of 10 and 8 bytes held, 2 more fit and 3 end the
  // transfer. The message set here survives, as RunTransfer fills in curl's text only when none is
  // set.
  if (cap > 0 && static_cast<int64_t>(state.body.size() + bytes) > cap) {
    state.error = "response body exceeds " + std::to_string(cap) + " bytes";
    state.body.clear();
    return 0;  // curl ends the transfer with a write error
  }
  state.body.append(data, bytes);
  return bytes;
}

size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(user)) * size;
}

struct ProgressWatch {
  HttpTransferState* state;
  // Starts before the connection is made, so slow connecting counts towards the stall limit too.
  std::chrono::steady_clock::time_point lastChange = std::chrono::steady_clock::now();
  int64_t lastBytes = 0;
};

// A nonzero return makes curl abort the transfer, so this is where a cancel request takes effect.
int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
  auto& watch = *static_cast<ProgressWatch*>(user);
  auto* state = watch.state;
  if (state->cancel) return 1;
  state->total = dltotal;
  state->received = dlnow;
  auto now = std::chrono::steady_clock::now();
  if (dlnow != watch.lastBytes) {
    watch.lastBytes = dlnow;
    watch.lastChange = now;
  } else if (state->options.stallSeconds > 0 &&
             std::chrono::duration<double>(now - watch.lastChange).count() > state->options.stallSeconds) {
    state->error = fmt::format("no data received for {:g} s", state->options.stallSeconds);
    return 1;
  }
  return 0;
}

void RunTransfer(HttpTransferState& state) {
  static std::once_flag curlInit;
  // Global set-up has to happen once before other curl use, and several workers may start at the
  // same moment.
  std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  CURL* curl = curl_easy_init();
  if (!curl) {
    state.networkError = true;
    state.error = "curl_easy_init failed";
    return;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  ProgressWatch watch{&state};
  std::FILE* out = nullptr;
  std::filesystem::path part;
  if (!state.file.empty()) {
    part = state.file;
    part += ".part";
    out = std::fopen(part.c_str(), "wb");
    if (!out) {
      state.networkError = true;
      state.error = "cannot write " + part.string();
      curl_easy_cleanup(curl);
      return;
    }
  }
  curl_easy_setopt(curl, CURLOPT_URL, state.url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &watch);
  if (state.options.timeoutSeconds > 0)
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(state.options.timeoutSeconds * 1000));
  if (out) {
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, out);
  } else {
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
  }

  CURLcode result = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &state.responseCode);
  curl_off_t bytes = 0;
  if (curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &bytes) == CURLE_OK) state.received = bytes;
  // An HTTP error status is not a curl failure here: a 404 gives CURLE_OK, leaves networkError
  // false and is told apart by responseCode alone.
  if (result != CURLE_OK) {
    state.networkError = true;
    if (state.error.empty()) state.error = errorText[0] ? errorText : curl_easy_strerror(result);
  }
  curl_easy_cleanup(curl);

  if (out) {
    // fclose flushes buffered data, so a full disk may show only now; its result is needed before
    // the rename.
    bool closed = std::fclose(out) == 0;
    std::error_code ec;
    bool ok = !state.networkError && state.responseCode >= 200 && state.responseCode < 300;
    if (ok && closed) {
      std::filesystem::rename(part, state.file, ec);
      if (ec) {
        state.networkError = true;
        state.error = "cannot move the download into place: " + ec.message();
      }
    } else if (!closed && !state.networkError) {
      state.networkError = true;
      state.error = "cannot write " + part.string();
    }
    std::filesystem::remove(part, ec);
  }
}

std::shared_ptr<HttpOperation> Start(World& world, std::string url, std::filesystem::path file,
                                     HttpOptions options) {
  auto op = std::make_shared<HttpOperation>();
  auto state = std::make_shared<HttpTransferState>();
  state->url = std::move(url);
  state->file = std::move(file);
  state->options = options;
  state->op = op;
  op->state = state;
  auto& transfers = HttpTransfers::Get(world);
  World* target = &world;
  state->worker = std::thread([target, raw = state.get(), weak = std::weak_ptr<HttpTransferState>(state)] {
    RunTransfer(*raw);
    // The registry holds the state until this thread is joined, so `weak` still locks here.
    target->Post([s = weak.lock()] {
      if (!s) return;
      Complete(s);
      if (auto* world = World::TryCurrent())
        if (auto* transfers = HttpTransfers::Find(*world)) transfers->Reap();
    });
    {
      std::lock_guard lock(gTransfersMutex);
      // Set after the post, so once WaitIdle sees the flag the completion is already queued. The
      // queued task may run before this point; its Reap then leaves the thread for a later Reap or
      // for OnDestroy.
      raw->finished = true;
    }
    gTransfersChanged.notify_all();
  });
  transfers.Add(state);
  return op;
}

}  // namespace

float HttpOperation::CurrentProgress() const {
  if (isDone) return 1;
  int64_t total = state ? state->total.load() : 0;
  if (total <= 0) return 0;
  double fraction = static_cast<double>(state->received.load()) / static_cast<double>(total);
  return fraction >= 1 ? 1.0f : static_cast<float>(fraction);
}

int64_t HttpOperation::CurrentBytes() const {
  if (isDone) return receivedBytes;
  return state ? state->received.load() : 0;
}

void HttpOperation::Cancel() {
  if (state) state->cancel = true;
}

std::shared_ptr<HttpOperation> HttpGet(World& world, std::string url, HttpOptions options) {
  return Start(world, std::move(url), {}, options);
}

std::shared_ptr<HttpOperation> HttpDownload(World& world, std::string url, std::filesystem::path file,
                                            HttpOptions options) {
  return Start(world, std::move(url), std::move(file), options);
}

// When this returns true the completions are queued but not necessarily delivered: operations turn
// done once the world runs its posted tasks. A world that never started a transfer has no
// component and counts as idle.
bool WaitForHttpTransfers(World& world, std::chrono::milliseconds timeout) {
  auto* transfers = HttpTransfers::Find(world);
  return !transfers || transfers->WaitIdle(timeout);
}

std::string UrlEncodePath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  // Unsigned, so that bytes above 127 give valid indexes into kHex: "é" in UTF-8 becomes %C3%A9.
  // "%" is encoded as well, so an already encoded "%20" turns into "%2520".
  for (unsigned char c : path) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '_' || c == '.' || c == '~' || c == '/';
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace engine::io
