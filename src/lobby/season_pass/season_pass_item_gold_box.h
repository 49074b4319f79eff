#pragma once
// The row after the last tier: the gold box, which opens once every tier is unlocked and hands out
// gold for the pass points earned past the last tier.
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace tavoril {

class SeasonPassItemGoldBox final : public engine::Component {
 public:
  static constexpr const char* kTemplate = "SeasonPassItemEnd";
  static constexpr int32_t kMaxGold = 25000;
  static constexpr int32_t kGoldPerPoint = 25;

  engine::Handle<engine::Object> Notice;
  engine::Handle<engine::Object> GoldBox;
  engine::Handle<engine::ui::Image> Gauge;
  engine::Handle<engine::ui::Text> ReceivedGold;
  engine::Handle<engine::ui::Text> ReceiveGold;
  engine::Handle<engine::ui::Button> ReceiveBtn;

  void SetGoldBox();
  // The server decides whether there is gold to take.
  void OnClickReceiveGoldBox();
};

}  // namespace tavoril
