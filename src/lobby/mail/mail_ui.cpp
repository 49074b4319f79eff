/*
 * Opens the mailbox and lays out the player's mails in reusable slots. Refresh redraws the whole
 * box from UserPostInfoList and puts mail i into slot i, which is why the handlers can use a list
 * position to find a slot. It has to run again after the list changes, as slots keep copies of
 * their mails.
 */
#include "lobby/mail/mail_ui.h"

#include <string>

#include "app/assets/resource_manager.h"
#include "data/string_util.h"
#include "engine/core/log.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "lobby/mail/mail_slot.h"
#include "ui/popup/popup_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

MailUI* MailUI::ShowMailUI() {
  auto* popup = UIPopupBase::ShowPopup<MailUI>(lobby_ui::TemplatePath(kTemplateName), POPUP_TYPE::Normal);
  if (popup) popup->SetPopup();
  return popup;
}

void MailUI::SetPopup() {
  lobby_ui::FitToScreen(GetObject());
  Refresh();
}

void MailUI::Refresh() {
  const auto& mails = UserInfoManager::Instance()->UserPostInfoList;
  // 100 is what the server keeps; more mails still show their number.
  lobby_ui::SetText(MailCount, StringUtil::Format("{0}/100", mails.size()));
  for (const auto& handle : slotList)
    if (auto* slot = handle.get()) slot->Hide();
  const std::string path = lobby_ui::TemplatePath(kSlotTemplateName);
  // Slots are added but not removed: going from 3 mails to 5 makes two more, and going back to 2
  // leaves three hidden for later.
  while (slotList.size() < mails.size()) {
    engine::Object* made = ResourceManager::Instance().InstantiatePrefab(path, content.get());
    auto* slot = made ? made->GetComponent<MailSlot>() : nullptr;
    if (!slot) {
      engine::log::Error("{} made no mail slot", path);
      if (made) engine::Destroy(made);
      // Without a new slot the list does not grow, so trying on would loop forever. The mails that
      // already have slots are still drawn.
      break;
    }
    // Numbered, so that each slot has a path of its own.
    made->SetName(std::string(kSlotTemplateName) + std::to_string(slotList.size()));
    slotList.push_back(slot->GetHandle<MailSlot>());
  }
  for (size_t i = 0; i < mails.size() && i < slotList.size(); ++i)
    if (auto* slot = slotList[i].get()) slot->SetSlot(mails[i], static_cast<int32_t>(i));
}

MailSlot* MailUI::SlotAt(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= slotList.size()) return nullptr;
  return slotList[static_cast<size_t>(index)].get();
}

MailSlot* MailUI::SlotOf(int32_t postId) const {
  for (const auto& handle : slotList)
    if (auto* slot = handle.get(); slot && slot->curInfo && slot->curInfo->PostID == postId) return slot;
  return nullptr;
}

void LobbyScreens::SetMailUI() {
  MailUI* box = MailUI::ShowMailUI();
  if (!box) {
    engine::log::Error("the mailbox did not open");
    return;
  }
  // Stored for the read and take replies, which reach the box through this handle.
  mailUI = box->GetHandle<MailUI>();
  if (auto* canvas = lobbyUICanvas_.get()) box->GetObject().SetParent(&canvas->GetObject(), true);
}

}  // namespace tavoril
