#pragma once
// Tells its poller once when every position, colour and scale tween under an object has stopped.
#include "engine/core/object.h"

namespace tavoril {

class UITweenCompleteCheck final : public engine::Component {
 public:
  engine::Handle<engine::Object> CheckObject;
  float CloseDelayTime = 0;  // applied by the owner after completion

  // True exactly once per completion, false until ResetInfo after that.
  bool CheckTweenComplete();
  void ResetInfo() { CurrentWaitDelayTime = false; }

 protected:
  void Start() override { ResetInfo(); }
  void OnDisable() override { ResetInfo(); }

 private:
  bool CurrentWaitDelayTime = false;
};

}  // namespace tavoril
