/*
 * Shows one mail, found by its position in UserPostInfoList, and sends the request to take its
 * attachments. SetPopup copies the texts and expiry time into the popup and starts a routine that
 * redraws the time left every second. Only the position is kept for the take, so the click looks
 * the mail up again, and the take reply closes the popup once the list has shifted.
 */
#include "lobby/mail/mail_popup.h"

#include "engine/core/log.h"
#include "lobby/lobby_ui_util.h"
#include "lobby/mail/mail_slot.h"
#include "net/network_manager.h"
#include "ui/popup/popup_manager.h"
#include "ui/widget/item_icon.h"
#include "user/user_info_manager.h"

namespace tavoril {

MailPopup* MailPopup::ShowMailPopup(int32_t MailIndex) {
  auto* popup = UIPopupBase::ShowPopup<MailPopup>(lobby_ui::TemplatePath(kTemplateName), POPUP_TYPE::Normal);
  if (popup) popup->SetPopup(MailIndex);
  return popup;
}

void MailPopup::SetPopup(int32_t MailIndex) {
  // A popup that is filled again may still be counting for its previous mail; two routines would
  // then write the same label.
  countdown_.Stop();
  lobby_ui::FitToScreen(GetObject());
  mailIndex = MailIndex;
  const auto& mails = UserInfoManager::Instance()->UserPostInfoList;
  if (MailIndex < 0 || static_cast<size_t>(MailIndex) >= mails.size()) {
    engine::log::Warn("mail popup: no mail at {}", MailIndex);
    return;
  }
  const UserPostInfo& mail = mails[static_cast<size_t>(MailIndex)];
  ExpiredTime = mail.ExpiredTime;
  lobby_ui::SetText(Title, mail.Title);
  lobby_ui::SetText(MSG, mail.Contents);
  // All icons go dark first, or a mail with one attachment would keep icons of an earlier mail
  // with three.
  for (const auto& handle : itemList)
    if (auto* icon = handle.get()) {
      icon->GetObject().SetActive(false);
      icon->TooltipOn = false;
    }
  // The icons show the first attachments that fit; the take adds them all.
  if (mail.ItemInfoList.size() > itemList.size())
    engine::log::Warn("mail {} has {} attachments for {} icons", mail.PostID, mail.ItemInfoList.size(), itemList.size());
  for (size_t j = 0; j < mail.ItemInfoList.size() && j < itemList.size(); ++j)
    if (auto* icon = itemList[j].get()) {
      icon->SetIcon(mail.ItemInfoList[j].ItemID, mail.ItemInfoList[j].ItemCount, PivotAlignment::TopLeft,
                    PivotAlignment::BottomLeft);
      icon->GetObject().SetActive(true);
    }
  lobby_ui::SetText(Time, {});
  if (GetObject().ActiveInHierarchy()) countdown_ = StartRoutine(CountDown());
}

engine::Routine MailPopup::CountDown() {
  // The loop has no end of its own; SetPopup stops it through countdown_. After expiry the text is
  // empty, so the label goes blank.
  while (true) {
    lobby_ui::SetText(Time, MailTimeText(MailSecondsLeft(ExpiredTime)));
    co_await engine::Seconds(1);
  }
}

void MailPopup::OnClickGetMailItem() {
  const auto& mails = UserInfoManager::Instance()->UserPostInfoList;
  if (mailIndex < 0 || static_cast<size_t>(mailIndex) >= mails.size()) return;
  // Guarded: a take waiting for its reply sends nothing.
  NetworkManager::Instance()->GetMailItem(mails[static_cast<size_t>(mailIndex)].PostID);
}

void MailPopup::OnClickClose() { OnClick_Close(); }

}  // namespace tavoril
