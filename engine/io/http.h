#pragma once
// HTTP through libcurl: a GET whose body comes back as text, and a download into a file. Each
// transfer runs on a worker thread and completes on the main thread through World::Post, as an
// AsyncOperation that routines await with engine::Done. A transfer still running when its world
// goes away is cancelled and joined, so no worker outlives the world it posts to.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace engine::io {

struct HttpTransferState;

struct HttpOperation : AsyncOperation {
  long responseCode = 0;      // the HTTP status; 0 when no response came
  bool networkError = false;  // the transfer itself failed: connect, time-out, stall, cancel, file
  std::string body;           // the response body of a GET
  int64_t receivedBytes = 0;  // bytes of body received, set when done

  // 0..1 while the transfer runs (by the announced length; 0 while it is unknown), 1 when done.
  float CurrentProgress() const;
  int64_t CurrentBytes() const;
  // Ends the transfer as a network error; harmless once it is done.
  void Cancel();
  // Success: no network error and a 2xx status.
  bool Ok() const { return !networkError && responseCode >= 200 && responseCode < 300; }

  std::shared_ptr<HttpTransferState> state;
};

struct HttpOptions {
  double timeoutSeconds = 0;  // whole transfer; 0: none
  double stallSeconds = 0;    // abandoned when no byte arrives for this long; 0: never
  // A GET body, held in memory, ends the transfer as a network error past this many bytes (0: no
  // cap); a download into a file is not capped.
  int64_t maxBodyBytes = int64_t{64} << 20;
};

// GET of `url`; the body is kept in memory.
std::shared_ptr<HttpOperation> HttpGet(World& world, std::string url, HttpOptions options = {});
// GET of `url` written to `file`. The body goes to a file beside it first and replaces `file`
// only on a 2xx status, so a failed transfer never leaves a partial file under that name. The
// folder of `file` must exist.
std::shared_ptr<HttpOperation> HttpDownload(World& world, std::string url, std::filesystem::path file,
                                            HttpOptions options = {});

// Blocks until every transfer of `world` has posted its completion, or `timeout` passed; true when
// none is left running. Lets a test on a virtual clock hold time still while a real peer answers.
bool WaitForHttpTransfers(World& world, std::chrono::milliseconds timeout);

// Percent-encodes a path for an address: unreserved characters and "/" stay, all else is %XX.
std::string UrlEncodePath(std::string_view path);

}  // namespace engine::io
