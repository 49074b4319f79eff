/*
 * Shows one tier's free and pass rewards and sends the claim for either. The screen fills the row
 * from its table data, then sets the owned, reached and received flags before calling Refresh,
 * which turns them into visible marks. The click methods read those marks, not the flags, so a row
 * must be refreshed whenever its flags change.
 */
#include "lobby/season_pass/season_pass_item.h"

#include "data/tbl.h"
#include "lobby/lobby_ui_util.h"
#include "net/network_manager.h"
#include "ui/screen/ui_manager.h"
#include "ui/tooltip/tooltip.h"

namespace tavoril {

using lobby_ui::SetShown;

namespace {

// An unbound or destroyed mark counts as not shown, so a click then falls back to the tooltip.
bool Shown(const engine::Handle<engine::Object>& object) { return object && object->ActiveSelf(); }

}  // namespace

void SeasonPassItem::SetSeasonPassItem(const SeasonPassInfoData& info) {
  data = info;
  if (auto* icon = passItem.get())
    icon->SetIcon(data.BuyRewardID, data.BuyRewardAmount, PivotAlignment::TopLeft, PivotAlignment::BottomLeft);
  if (auto* icon = freeItem.get())
    icon->SetIcon(data.FreeRewardID, data.FreeRewardAmount, PivotAlignment::TopLeft, PivotAlignment::BottomLeft);
  lobby_ui::SetSprite(seasonPassIcon, data.SeasonPassIcon);
  // Only tiers with RewardCheck 1 get a text, since the screen's floating mark, which displays it,
  // lists no others.
  if (data.RewardCheck == 1)
    if (auto item = TBL::ITEMDATA_TABLE::FindById(data.BuyRewardID)) dataText = StringTableText(item->Name, item->Name);
}

void SeasonPassItem::Refresh() {
  // The marks share one place on their button, so all four are hidden before at most one per
  // reward is shown.
  for (auto* mark : {&ReceiveComplete, &ReceiveObj, &FreeReceiveComplete, &FreeReceiveObj}) SetShown(*mark, false);
  // The pass reward stays locked until the tier is reached with the pass owned.
  if (auto* lock = LockIcon.get()) lock->GetObject().SetActive(!isOn || !isTicketOn);
  if (!isOn) return;
  if (isTicketOn) SetShown(isReceive ? ReceiveComplete : ReceiveObj, true);
  SetShown(isReceiveFree ? FreeReceiveComplete : FreeReceiveObj, true);
}

void SeasonPassItem::OnClickFreeReward() {
  if (!Shown(FreeReceiveObj)) {
    if (auto* icon = freeItem.get()) icon->OnClick();
    return;
  }
  // Kept before sending, as the claim reply falls back on it when it cannot tell the reward from
  // the row.
  UIManager::Instance()->SendItemIndex = data.FreeRewardID;
  NetworkManager::Instance()->SendSeasonPassGet(data.SeasonPassTier, true, false);
}

void SeasonPassItem::OnClickReward() {
  if (!Shown(ReceiveObj)) {
    if (auto* icon = passItem.get()) icon->OnClick();
    return;
  }
  UIManager::Instance()->SendItemIndex = data.BuyRewardID;
  NetworkManager::Instance()->SendSeasonPassGet(data.SeasonPassTier, false, true);
}

}  // namespace tavoril
