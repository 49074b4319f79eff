/*
 * Draws a reward icon and sends the claim when an open one is tapped. SetDailyRewardIcon works out
 * whether the reward is claimed, blocked, waiting or due and draws it through SetIcon; a waiting
 * one is then kept current by CountDown, which opens it when the time is up. SlotID is set by
 * neither setter, so the owner must do it before a tap can claim.
 */
#include "lobby/quest/quest_reward_icon.h"

#include <algorithm>
#include <string_view>

#include "engine/core/log.h"
#include "lobby/box/card_pack_texts.h"
#include "lobby/box/lobby_card_pack_slot.h"
#include "lobby/lobby_ui_util.h"
#include "lobby/quest/quest_ui.h"
#include "net/network_manager.h"
#include "ui/tooltip/card_pack_tooltip.h"
#include "ui/tooltip/tooltip_manager.h"
#include "user/user_item_type.h"

namespace tavoril {

using lobby_ui::SetShown;
using lobby_ui::SetSprite;
using lobby_ui::SetText;

void QuestRewardIcon::SetIcon(const TBL::ITEMDATA* item, int32_t itemCount, int32_t questPoints,
                              const std::string& rewardText, bool isComplete, bool isOpen, int32_t id) {
  QuestID = id;
  GetObject().SetActive(true);
  SetText(itemCountText, std::to_string(itemCount));
  SetText(rewardQuestPointText, std::to_string(questPoints));
  // Cleared on each call, since an icon may be refilled and would otherwise keep the tooltip of an
  // earlier pack.
  ID = 0;
  IsTooltip = false;
  IsOpen = isOpen;
  if (item && !std::string_view(item->ImagePath).empty()) SetSprite(ItemImage, item->ImagePath);
  std::string text = rewardText;
  if (isComplete) {
    SetShown(ItemImageSuccessBG, false);
    SetShown(questPoint, false);
    SetShown(Cover, true);
    text.clear();
  } else {
    SetShown(questPoint, true);
    SetShown(Cover, false);
    // The tooltip is offered for unclaimed card packs alone; ID stays 0 for other items.
    if (item && static_cast<UserItemType>(item->ItemType) == UserItemType::CardPack) {
      IsTooltip = true;
      ID = item->ItemID;
    }
    SetShown(ItemImageSuccessBG, isOpen);
  }
  SetText(RewardText, std::move(text));
}

void QuestRewardIcon::SetDailyRewardIcon(int32_t rewardId, DateTime waitTime, bool complete) {
  // Stopped first, or a running countdown would overwrite the new text a second later.
  countdown_.Stop();
  WaitTime = waitTime;
  isDailyReward = true;
  auto reward = TBL::DAILYREWARDDATA_TABLE::FindById(rewardId);
  if (!reward) {
    engine::log::Warn("daily reward {} has no row; its icon stays hidden", rewardId);
    return;
  }
  auto item = TBL::ITEMDATA_TABLE::FindById(reward->RewardID);
  if (!item) engine::log::Warn("daily reward {}: item {} has no row", rewardId, reward->RewardID);
  const int32_t amount = reward->RewardAmount;
  const int32_t points = reward->QuestRewardPoint;
  if (complete) {
    SetIcon(item.get(), amount, points, {}, true, false, rewardId);
    return;
  }
  // Waiting for the reward before it to be claimed.
  if (IsUnsetDate(WaitTime)) {
    SetIcon(item.get(), amount, points, {}, false, false, rewardId);
    return;
  }
  // At 0 or below the reward is due: EarliestDate gives a large negative value and so opens at
  // once.
  const double left = QuestUI::SecondsUntil(WaitTime);
  if (left <= 0) {
    SetIcon(item.get(), amount, points, TableText("Button_Reward"), false, true, rewardId);
    return;
  }
  SetIcon(item.get(), amount, points, LobbyCardPackSlot::TimeSTR(left), false, false, rewardId);
  // SetIcon activated this object, but a parent may still be inactive; the time then stays as
  // drawn until the next call.
  if (GetObject().ActiveInHierarchy()) countdown_ = StartRoutine(CountDown());
}

engine::Routine QuestRewardIcon::CountDown() {
  while (true) {
    co_await engine::Seconds(1);
    // Measured anew from WaitTime on each tick, so late ticks do not add up to an error.
    const double left = QuestUI::SecondsUntil(WaitTime);
    if (left <= 0) {
      SetShown(ItemImageSuccessBG, true);
      IsOpen = true;
      SetText(RewardText, TableText("Button_Reward"));
      co_return;
    }
    SetText(RewardText, LobbyCardPackSlot::TimeSTR(left));
  }
}

void QuestRewardIcon::OnClick() {
  if (IsOpen) {
    // -1 is the default of an icon that was given no slot.
    if (SlotID < 0) {
      engine::log::Warn("quest reward icon {} shows no slot; nothing claimed", QuestID);
    } else if (isDailyReward) {
      NetworkManager::Instance()->SendGetDailyReward(SlotID);
    } else {
      NetworkManager::Instance()->SendGetQuestReward(SlotID);
    }
    return;
  }
  if (IsTooltip && ID != 0)
    if (auto* tooltip = TooltipManager::Instance()->GetCardPackTooltip())
      tooltip->SetToolTip(ID, GetTooltipWorldPos(), tooltipPivot);
}

}  // namespace tavoril
