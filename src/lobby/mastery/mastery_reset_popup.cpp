/*
 * Shows what a reset costs and, on the button, sends the request if the player can pay; SetPopup
 * stores the item and amount that OnClickReset checks.
 */
#include "lobby/mastery/mastery_reset_popup.h"

#include "data/string_util.h"
#include "lobby/lobby_ui_util.h"
#include "net/network_manager.h"
#include "ui/popup/popup_manager.h"
#include "ui/tooltip/tooltip.h"
#include "user/user_info_manager.h"

namespace tavoril {

MasteryResetPopup* MasteryResetPopup::ShowMasteryResetPopup(int32_t ItemId, int32_t Cost) {
  auto* popup =
      UIPopupBase::ShowPopup<MasteryResetPopup>(lobby_ui::TemplatePath(kTemplateName), POPUP_TYPE::Normal);
  if (popup) popup->SetPopup(ItemId, Cost);
  return popup;
}

void MasteryResetPopup::SetPopup(int32_t ItemId, int32_t Cost) {
  lobby_ui::FitToScreen(GetObject());
  cost = Cost;
  // Cleared before the early return, so a popup shown again with a cost of 0 or less keeps no old
  // item; without one, OnClickReset sends nothing and just closes.
  data = nullptr;
  if (Cost <= 0) return;
  data = TBL::ITEMDATA_TABLE::FindById(ItemId);
  if (data) lobby_ui::SetSprite(GoodsImage, data->ImagePath);
  lobby_ui::SetText(GoodsBtnText, StringUtil::Format("{0} {1}", Cost, StringTableText("Button_Use", "Button_Use")));
}

void MasteryResetPopup::OnClickReset() {
  if (data && UserInfoManager::Instance()->NeedCostItemCount(static_cast<UserItemType>(data->ItemType), cost))
    NetworkManager::Instance()->SendMasteryRefresh();
  OnClick_Close();
}

}  // namespace tavoril
