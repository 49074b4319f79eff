#pragma once
// The client's two HTTP operations, run as routines on the global routine host: a GET that
// returns text, and a download of one file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/io/http.h"

namespace tavoril {

// The outcome of an HTTP request.
struct WEB_REQUEST_ERROR {
  int32_t responseCode = 0;
  std::optional<std::string> message;  // the request's error text; none when there is none
  bool success = false;

  WEB_REQUEST_ERROR() = default;
  WEB_REQUEST_ERROR(int32_t code, std::optional<std::string> text)
      : responseCode(code), message(std::move(text)), success(code >= 200 && code < 300) {}
  // From a finished transfer. A transfer that broke off counts as failed whatever status it had
  // seen, so a body cut short is never taken for the answer.
  static WEB_REQUEST_ERROR From(const engine::io::HttpOperation& op);
};

// Base of web answers.
struct WebAckBase {
  int32_t error_code = -1;
};

class WebRequestManager {
 public:
  static constexpr double TIMEOUT_SECOND_GETAPI_OR_POSTAPI = 60;

  using OnGet = std::function<void(const WEB_REQUEST_ERROR&, const std::string&)>;
  using OnProgress = std::function<void(float)>;
  using OnDownload = std::function<void(const WEB_REQUEST_ERROR&)>;

  // Calls onResult once, with the body when the status is 2xx and the empty text otherwise.
  static void SendGet(std::string url, OnGet onResult);
  // Writes the body to downloadFilePath (creating its folder); onProgress each frame, onResult
  // once. The file is replaced only by a complete 2xx body. A transfer that receives nothing for
  // the packs' stall limit (PatchManager::stallSeconds) fails.
  static void Download_AssetBundle(std::string url, uint32_t crc, std::filesystem::path downloadFilePath,
                                   OnProgress onProgress, OnDownload onResult);
};

}  // namespace tavoril
