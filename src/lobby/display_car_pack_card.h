#pragma once
// A revealed item of a card pack or a reward: its name and count on one card.
#include <cstdint>

#include "engine/ui/graphic.h"
#include "ui/popup/reward_ui.h"

namespace tavoril {

class DisplayCarPackCard final : public RewardDisplayCard {
 public:
  engine::Handle<engine::ui::Text> ItemText;
  int32_t ItemID = 0;
  int64_t ItemCount = 0;

  void SetCard(int32_t itemId, int64_t count) override;
};

}  // namespace tavoril
