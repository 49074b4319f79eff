/*
 * Fills and runs the popup that asks before a quest is added or changed. ShowQuestPopup creates it
 * from its template and passes everything to SetPopup, which picks button and texts; the caller's
 * action then waits in clickAction until OK is tapped.
 */
#include "lobby/quest/quest_popup.h"

#include "data/string_util.h"
#include "data/tbl.h"
#include "lobby/box/card_pack_texts.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "ui/popup/popup_manager.h"

namespace tavoril {

using lobby_ui::SetShown;
using lobby_ui::SetSprite;
using lobby_ui::SetText;

// Returns null when the popup could not be created; the action is then dropped without running.
QuestPopup* QuestPopup::ShowQuestPopup(int32_t goodsItemId, int32_t count, std::function<void()> okAction,
                                       bool addQuest) {
  auto* popup = UIPopupBase::ShowPopup<QuestPopup>(lobby_ui::TemplatePath(kTemplateName), POPUP_TYPE::Normal);
  if (popup) popup->SetPopup(goodsItemId, count, std::move(okAction), addQuest);
  return popup;
}

void QuestPopup::SetPopup(int32_t goodsItemId, int32_t count, std::function<void()> okAction, bool addQuest) {
  clickAction = nullptr;
  lobby_ui::FitToScreen(GetObject());
  SetShown(CancelBtn, true);
  clickAction = std::move(okAction);
  // Exactly one OK button is visible: a count of 0 shows the plain one, 50 the goods button with
  // "50" before the use text.
  if (count <= 0) {
    SetShown(OkBtn, true);
    SetShown(OKBtnGoods, false);
  } else {
    if (auto item = TBL::ITEMDATA_TABLE::FindById(goodsItemId)) SetSprite(GoodsImage, item->ImagePath);
    SetShown(OKBtnGoods, true);
    SetShown(OkBtn, false);
    SetText(GoodsBtnText, StringUtil::Format("{0} {1}", count, TableText("Button_Use")));
  }
  SetText(Title, TableText(addQuest ? "Popup_QuestAdd_Title" : "Popup_QuestRefresh_Title"));
  SetText(Dec, TableText(addQuest ? "Popup_QuestAdd_info"
                         : count < 1 ? "Popup_QuestRefresh_info0"
                                     : "Popup_QuestRefresh_info1"));
  SetText(Notice, TableText(addQuest ? "Popup_QuestAdd_Alret" : "Popup_QuestRefresh_Alret"));
}

void QuestPopup::OnClick_Close() {
  // Clears the shared handle just when it refers to this popup, so closing an older one leaves a
  // newer one registered.
  if (LobbyScreens::Instance().questPopup.get() == this) LobbyScreens::Instance().questPopup = {};
  UIPopupBase::OnClick_Close();
}

void QuestPopup::OnClick_OK() {
  // Runs a copy, so an action that replaces or clears clickAction does not destroy the function
  // being executed.
  if (auto action = clickAction) action();
  UIPopupBase::OnClick_Close();
}

}  // namespace tavoril
