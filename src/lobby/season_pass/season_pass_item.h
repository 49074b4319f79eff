#pragma once
// One tier's row of the season pass screen: its free and pass rewards, each with its claim button,
// received mark and lock.
#include <string>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "lobby/season_pass/season_pass_info_data.h"
#include "ui/widget/item_icon.h"

namespace tavoril {

class SeasonPassItem final : public engine::Component {
 public:
  static constexpr const char* kTemplate = "SeasonPassItem";

  engine::Handle<engine::ui::Image> PassItemImage;
  engine::Handle<engine::ui::Image> FreeItemImage;
  engine::Handle<engine::ui::Image> seasonPassIcon;
  engine::Handle<engine::ui::Image> LockIcon;
  engine::Handle<ItemIcon> passItem;
  engine::Handle<ItemIcon> freeItem;
  engine::Handle<engine::Object> ReceiveComplete;
  engine::Handle<engine::Object> ReceiveObj;
  engine::Handle<engine::Object> FreeReceiveComplete;
  engine::Handle<engine::Object> FreeReceiveObj;
  engine::Handle<engine::ui::Button> Reward;
  engine::Handle<engine::ui::Button> FreeReward;

  SeasonPassInfoData data;
  bool isReceiveFree = false;
  bool isReceive = false;
  bool isOn = false;
  bool isTicketOn = false;
  std::string dataText;

  void SetSeasonPassItem(const SeasonPassInfoData& info);
  void Refresh();
  // A reward whose claim button is not shown opens its item's tooltip instead.
  void OnClickFreeReward();
  void OnClickReward();
};

}  // namespace tavoril
