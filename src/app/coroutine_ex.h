#pragma once
// Callbacks after a delay or on the next frame, run as routines on a host component (the root
// object's for application-wide work). A callback not yet run is dropped with its host's routines.
#include <functional>

#include "app/system_def.h"
#include "engine/core/routine.h"

namespace tavoril {

class CoroutineEx {
 public:
  // Waits `seconds` of scaled game time, then calls `callback(values...)` once.
  template <typename F, typename... Values>
  static engine::Routine WaitThenCallback(float seconds, F callback, Values... values) {
    co_await engine::Seconds(seconds);
    callback(values...);
  }
  template <typename F, typename... Values>
  static engine::Routine NextUpdateCallback(F callback, Values... values) {
    co_await engine::NextFrame();
    callback(values...);
  }

  static engine::RoutineHandle StartWaitThenCallback(engine::Component* host, float seconds,
                                                     std::function<void()> callback);
  // On the global host; nothing starts (an empty handle) before the host exists.
  static engine::RoutineHandle StartWaitThenCallback(float seconds, std::function<void()> callback);
  static engine::RoutineHandle StartNextUpdateCallback(engine::Component* host, std::function<void()> callback);
  static engine::RoutineHandle StartNextUpdateCallback(std::function<void()> callback);
};

// Shared wait objects, so routines that wait often do not make a new one each time.
class YieldInstructionCache {
 public:
  // A wait of unscaled seconds; "waiting" from its first check until the time has passed.
  class RealtimeWait {
   public:
    explicit RealtimeWait(float seconds) : seconds_(seconds) {}
    // Starts the countdown on the first check after a reset; false (and reset) once it is over.
    bool KeepWaiting();
    // Whether a countdown is running and not yet over; looking starts nothing.
    bool IsWaiting() const;
    float Seconds() const { return seconds_; }
    engine::WaitAwaiter operator co_await();

   private:
    float seconds_;
    double until_ = -1;
  };

  static engine::WaitAwaiter WaitForEndOfFrame() { return engine::EndOfFrame(); }
  static engine::WaitAwaiter WaitForFixedUpdate() { return engine::FixedStep(); }
  // The one shared wait of that many scaled seconds (durations compared exactly).
  static const engine::Wait& WaitForSeconds(float seconds);
  // The first wait of that duration no longer waiting, else a new one added to its list.
  static RealtimeWait& WaitForSecondsRealtime(float seconds);
  // Counts reads: every 101st returns true and starts the count again.
  static bool IsYieldCountOver();

  static inline uint8_t YieldCount = 0;
};

// Awaits a shared scaled-seconds wait: `co_await Await(YieldInstructionCache::WaitForSeconds(1))`.
inline engine::WaitAwaiter Await(const engine::Wait& wait) { return engine::WaitAwaiter{wait}; }

}  // namespace tavoril
