/*
 * Queues callbacks with a due time on the session clock and polls them from a loop that ends once
 * none are left.
 */
#include "net/session_counter.h"

namespace tavoril {

void SessionCounter::WaitSecond(float waitSecond, std::function<void()> action, std::string indicateKey) {
  if (!action) return;
  const auto wait = std::chrono::milliseconds(static_cast<int64_t>(static_cast<double>(waitSecond) * 1000.0));
  waitDatas.push_back({SessionManager::Instance()->TimeInSession() + wait, std::move(action), std::move(indicateKey)});
  if (!waiting_) StartRoutine(WaitLoop());
}

engine::Routine SessionCounter::WaitLoop() {
  waiting_ = true;
  while (true) {
    co_await engine::Seconds(0.05);
    const UtcTime now = SessionManager::Instance()->TimeInSession();
    for (std::size_t i = waitDatas.size(); i-- > 0;) {
      // A callback may have shrunk the list: if the one at index 2 clears it, index 1 is already
      // out of range.
      if (i >= waitDatas.size() || now < waitDatas[i].FinishTimeStamp) continue;
      std::function<void()> callback = std::move(waitDatas[i].Callback);
      // Erased before the call, so a callback may add timers through WaitSecond.
      waitDatas.erase(waitDatas.begin() + static_cast<std::ptrdiff_t>(i));
      callback();
    }
    if (waitDatas.empty()) {
      waiting_ = false;
      co_await engine::NextFrame();
      co_return;
    }
  }
}

}  // namespace tavoril
