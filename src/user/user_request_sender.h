#pragma once
// The requests that the player's state sends itself; the network side implements them.
#include <cstdint>

namespace tavoril {

class IUserRequestSender {
 public:
  virtual ~IUserRequestSender() = default;
  // The whole tutorial bit set (USER/116).
  virtual void SendUserTutorialUpdate(int32_t tutorialStep) = 0;
};

}  // namespace tavoril
