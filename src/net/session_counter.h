/*
 * Keeps pending timers in a plain list that a polling routine works through.
 */
#pragma once
// Timers that run on the server-based clock.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "net/session_manager.h"

namespace tavoril {

class SessionCounter final : public engine::Component {
 public:
  struct sTimerData {
    // A point in time, not a remaining span, so a clock correction moves the firing.
    UtcTime FinishTimeStamp;
    std::function<void()> Callback;
    std::string IndicateKey;
  };

  void WaitSecond(float waitSecond, std::function<void()> action, std::string indicateKey);
  bool IsWaiting() const { return waiting_; }

  // Scanned from the back: of timers due in one pass, the last added runs first.
  std::vector<sTimerData> waitDatas;

 private:
  engine::Routine WaitLoop();
  bool waiting_ = false;
};

}  // namespace tavoril
