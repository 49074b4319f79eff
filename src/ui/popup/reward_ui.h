#pragma once
// The full-screen single-reward display. Opened by UIManager::SetRewardUI over the current screen
// canvas; closing it returns to that canvas.
#include <cstdint>
#include <functional>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace tavoril {

// What the reward screen shows its item on; the lobby's display card implements it.
class RewardDisplayCard : public engine::Component {
 public:
  // Shows one revealed item (card or goods).
  virtual void SetCard(int32_t itemId, int64_t count) = 0;
};

class RewardUI final : public engine::Component {
 public:
  engine::Handle<RewardDisplayCard> DisplayCard;
  std::function<void()> CloseAction;

  void SetRewardItem(int32_t itemId, int64_t count, std::function<void()> callback);
  // Hides the reward canvas, makes the remembered canvas current again, then runs CloseAction.
  void OnClickClose();
};

}  // namespace tavoril
