/*
 * Draws one mail of the mailbox and turns the seconds left before expiry into text. SetSlot gives
 * the slot a mail and its position, Hide takes them away, and in between a routine redraws the
 * time every second. A tap on an unread mail only sends the read request, and the reply opens the
 * popup; a tap on a read mail opens it directly.
 */
#include "lobby/mail/mail_slot.h"

#include <cmath>

#include "app/sound/sound_manager.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "lobby/box/card_pack_info.h"
#include "lobby/box/card_pack_texts.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "lobby/mail/mail_popup.h"
#include "net/network_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

using lobby_ui::SetSprite;
using lobby_ui::SetText;

std::string MailTimeText(double seconds) {
  // Rounded down, so the last fraction of a second already counts as expired: 0.9 becomes 0 and
  // gives an empty text.
  const auto whole = static_cast<int64_t>(std::floor(seconds));
  if (whole <= 0) return {};
  const int64_t hours = whole / 3600 % 24;
  const int64_t minutes = whole / 60 % 60;
  const int64_t secs = whole % 60;
  std::string text;
  // 90000 seconds pass about 1.04 as the day value, then 1 hour; the day value is not cut to whole
  // days.
  if (whole >= 86400) {
    text = StringUtil::Format(TableText("Time_Day"), static_cast<double>(whole) / 86400);
    if (hours >= 1) text.append(" ").append(StringUtil::Format(TableText("Time_Hour"), hours));
    return text;
  }
  // 3700 seconds give 1 hour and 1 minute; the remaining 40 seconds are dropped.
  if (hours >= 1) {
    text = StringUtil::Format(TableText("Time_Hour"), hours);
    if (minutes >= 1) text.append(" ").append(StringUtil::Format(TableText("Time_Min"), minutes));
    return text;
  }
  if (minutes >= 1) text = StringUtil::Format(TableText("Time_Min"), minutes);
  if (secs >= 1) {
    if (!text.empty()) text += ' ';
    text += StringUtil::Format(TableText("Time_Sec"), secs);
  }
  return text;
}

double MailSecondsLeft(int64_t expiredTime) { return static_cast<double>(expiredTime) - CardPackServerNow(); }

void MailSlot::SetSlot(const UserPostInfo& info, int32_t index) {
  countdown_.Stop();
  SetText(Time, {});
  curInfo = info;
  SetText(Title, info.Title);
  SetText(From, StringUtil::Format("FROM: {0}", info.SenderName));
  ExpiredTime = info.ExpiredTime;
  slotIndex = index;
  if (!info.ItemInfoList.empty())
    if (auto item = TBL::ITEMDATA_TABLE::FindById(info.ItemInfoList.front().ItemID))
      SetSprite(MainItemImage, item->ImagePath);
  if (auto* dot = RedDot.get()) dot->GetObject().SetActive(!info.Read);
  // Must come before the test below: Hide switched the object off, and an inactive slot would
  // start no countdown.
  GetObject().SetActive(true);
  if (GetObject().ActiveInHierarchy()) countdown_ = StartRoutine(CountDown());
}

void MailSlot::Hide() {
  countdown_.Stop();
  // Without this, SlotOf could still find a taken mail in a spare hidden slot.
  curInfo.reset();
  GetObject().SetActive(false);
}

// The dot itself is the unread state, not curInfo. Hiding it therefore also changes what the next
// tap does, and a slot without a dot counts as read.
bool MailSlot::IsUnread() const {
  const auto* dot = RedDot.get();
  return dot && dot->GetObject().ActiveSelf();
}

void MailSlot::HideRedDot() {
  if (auto* dot = RedDot.get()) dot->GetObject().SetActive(false);
}

engine::Routine MailSlot::CountDown() {
  while (true) {
    SetText(Time, MailTimeText(MailSecondsLeft(ExpiredTime)));
    co_await engine::Seconds(1);
  }
}

void MailSlot::OnClick() {
  if (MailTouchSoundID > 0) SoundManager::Instance()->PlaySound(MailTouchSoundID);
  if (IsUnread()) {
    const auto& mails = UserInfoManager::Instance()->UserPostInfoList;
    if (slotIndex >= 0 && static_cast<size_t>(slotIndex) < mails.size())
      NetworkManager::Instance()->SendMailRead(mails[static_cast<size_t>(slotIndex)].PostID);
    return;
  }
  HideRedDot();
  MailPopup* popup = MailPopup::ShowMailPopup(slotIndex);
  // Kept so that the take reply can close this popup.
  LobbyScreens::Instance().mailPopup = popup ? popup->GetHandle<MailPopup>() : engine::Handle<MailPopup>{};
}

}  // namespace tavoril
