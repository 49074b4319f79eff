/*
 * Starts delayed callbacks as routines on a host component and hands out shared wait objects. The
 * overloads without a host pass the global one on, and a null host ends in an empty handle. A
 * realtime wait carries its own countdown, so the pool for a duration grows when all of its waits
 * are running.
 */
#include "app/coroutine_ex.h"

#include <list>
#include <map>

#include "engine/core/world.h"

namespace tavoril {

engine::RoutineHandle CoroutineEx::StartWaitThenCallback(engine::Component* host, float seconds,
                                                         std::function<void()> callback) {
  if (!host) return {};
  return host->StartRoutine(WaitThenCallback(seconds, std::move(callback)));
}

engine::RoutineHandle CoroutineEx::StartWaitThenCallback(float seconds, std::function<void()> callback) {
  return StartWaitThenCallback(SystemDef::monoCoroutineExcute.get(), seconds, std::move(callback));
}

engine::RoutineHandle CoroutineEx::StartNextUpdateCallback(engine::Component* host, std::function<void()> callback) {
  if (!host) return {};
  return host->StartRoutine(NextUpdateCallback(std::move(callback)));
}

engine::RoutineHandle CoroutineEx::StartNextUpdateCallback(std::function<void()> callback) {
  return StartNextUpdateCallback(SystemDef::monoCoroutineExcute.get(), std::move(callback));
}

bool YieldInstructionCache::RealtimeWait::KeepWaiting() {
  double now = engine::Time().unscaledTime;
  // A negative until_ means no countdown. With 2 seconds and a first check at 10.0, until_ becomes
  // 12.0; a check at 12.0 resets it and returns false.
  if (until_ < 0) until_ = now + seconds_;
  // The small slack keeps a rounding error from costing one more frame.
  if (now + 1e-9 >= until_) {
    until_ = -1;
    return false;
  }
  return true;
}

bool YieldInstructionCache::RealtimeWait::IsWaiting() const {
  return until_ >= 0 && engine::Time().unscaledTime + 1e-9 < until_;
}

engine::WaitAwaiter YieldInstructionCache::RealtimeWait::operator co_await() {
  // A wait handed out again counts from its new await, not from a countdown that is over.
  if (!IsWaiting()) until_ = -1;
  // Starts the countdown at the await itself, not at the first poll of the condition below.
  KeepWaiting();
  return engine::Until([this] { return !KeepWaiting(); });
}

namespace {
// Waits live for the whole process: routines may hold references to them.
std::map<float, engine::Wait>& TimeInterval() {
  static std::map<float, engine::Wait> waits;
  return waits;
}
// A list never moves its elements as it grows, so handed-out references and the pointer a pending
// await holds stay valid.
std::map<float, std::list<YieldInstructionCache::RealtimeWait>>& TimeIntervalRealtime() {
  static std::map<float, std::list<YieldInstructionCache::RealtimeWait>> waits;
  return waits;
}
}  // namespace

const engine::Wait& YieldInstructionCache::WaitForSeconds(float seconds) {
  auto [it, made] = TimeInterval().try_emplace(seconds);
  if (made) it->second = engine::Seconds(seconds).wait;
  return it->second;
}

YieldInstructionCache::RealtimeWait& YieldInstructionCache::WaitForSecondsRealtime(float seconds) {
  auto& list = TimeIntervalRealtime()[seconds];
  // Only looks: checking with KeepWaiting would start an idle wait's countdown.
  for (auto& wait : list)
    if (!wait.IsWaiting()) return wait;
  return list.emplace_back(seconds);
}

bool YieldInstructionCache::IsYieldCountOver() {
  ++YieldCount;
  // The count peaks at 101, well within a uint8_t.
  if (YieldCount <= 100) return false;
  YieldCount = 0;
  return true;
}

}  // namespace tavoril
