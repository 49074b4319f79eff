/*
 * Runs GETs and file downloads as coroutines on the global host and reduces each finished transfer
 * to a WEB_REQUEST_ERROR. A request passes from its static method through StartOnGlobalHost into a
 * routine that owns the transfer, waits for it and calls back. If no routine can be started, the
 * static method calls back with the failure itself, before it returns.
 */
#include "app/patch/web_request_manager.h"

#include "app/patch/patch_manager.h"
#include "app/system_def.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tavoril {

namespace {

// Cancels the transfer when the routine is abandoned before it has finished.
struct CancelUnlessDone {
  std::shared_ptr<engine::io::HttpOperation> op;
  ~CancelUnlessDone() {
    if (op && !op->isDone) op->Cancel();
  }
};

// Parameters are taken by value because the coroutine resumes after the caller's own strings and
// callbacks may be gone.
engine::Routine GetRoutine(std::string url, WebRequestManager::OnGet onResult) {
  engine::io::HttpOptions options;
  options.timeoutSeconds = WebRequestManager::TIMEOUT_SECOND_GETAPI_OR_POSTAPI;
  CancelUnlessDone guard{engine::io::HttpGet(engine::World::Current(), std::move(url), options)};
  co_await engine::Done(guard.op);
  auto error = WEB_REQUEST_ERROR::From(*guard.op);
  if (onResult) onResult(error, error.success ? guard.op->body : std::string());
}

engine::Routine DownloadRoutine(std::string url, std::filesystem::path file,
                                WebRequestManager::OnProgress onProgress,
                                WebRequestManager::OnDownload onResult) {
  // A whole file may take long on a slow line, but one that stops arriving fails like a pack does.
  engine::io::HttpOptions options;
  // Copied when the download starts, so a later change of the limit affects only later downloads.
  options.stallSeconds = PatchManager::stallSeconds;
  CancelUnlessDone guard{engine::io::HttpDownload(engine::World::Current(), std::move(url), std::move(file), options)};
  while (!guard.op->isDone) {
    if (onProgress) onProgress(guard.op->CurrentProgress());
    co_await engine::NextFrame();
  }
  // Sent after a failed transfer too: 1 means it has ended, and only onResult tells whether it
  // succeeded.
  if (onProgress) onProgress(1);
  if (onResult) onResult(WEB_REQUEST_ERROR::From(*guard.op));
}

bool StartOnGlobalHost(engine::Routine routine) {
  auto* host = SystemDef::monoCoroutineExcute.get();
  if (!host) return false;
  return static_cast<bool>(host->StartRoutine(std::move(routine)));
}

}  // namespace

WEB_REQUEST_ERROR WEB_REQUEST_ERROR::From(const engine::io::HttpOperation& op) {
  WEB_REQUEST_ERROR error(static_cast<int32_t>(op.responseCode),
                          op.error.empty() ? std::nullopt : std::optional<std::string>(op.error));
  // The constructor judges by status alone, so a 200 whose connection then broke would still read
  // as success without this.
  if (op.networkError) error.success = false;
  return error;
}

void WebRequestManager::SendGet(std::string url, OnGet onResult) {
  // Passes copies, since url and onResult are needed again when the start is refused.
  if (!StartOnGlobalHost(GetRoutine(url, onResult))) {
    engine::log::Error("GET {}: no routine host", url);
    // Code 0 lies outside 200 to 299, so success comes out false.
    if (onResult) onResult(WEB_REQUEST_ERROR(0, "no routine host"), std::string());
  }
}

void WebRequestManager::Download_AssetBundle(std::string url, uint32_t,
                                             std::filesystem::path downloadFilePath, OnProgress onProgress,
                                             OnDownload onResult) {
  std::error_code ec;
  if (downloadFilePath.has_parent_path())
    std::filesystem::create_directories(downloadFilePath.parent_path(), ec);
  if (!StartOnGlobalHost(DownloadRoutine(url, downloadFilePath, onProgress, onResult))) {
    engine::log::Error("download {}: no routine host", url);
    if (onResult) onResult(WEB_REQUEST_ERROR(0, "no routine host"));
  }
}

}  // namespace tavoril
