#pragma once
// One round reward cell of the cooperation screen; the screen fills it.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "ui/widget/item_icon.h"

namespace tavoril {

class CoopRewardItem final : public engine::Component {
 public:
  engine::Handle<engine::ui::Image> Block;
  engine::Handle<engine::ui::Image> RecvRewardCheck;
  engine::Handle<engine::ui::Text> RoundText;
  engine::Handle<ItemIcon> RewardItemIcon;
};

}  // namespace tavoril
