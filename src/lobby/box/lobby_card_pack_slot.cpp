/*
 * Turns a box record and the server's clock into what the slot shows. Binding a record, enabling
 * the object and the end of the countdown all lead to UpdateCardPackSlot, which hides the marks,
 * picks one state and shows its parts. While time is left, a routine refreshes the texts each
 * second and goes back through the same redraw at zero. CurState keeps the last drawn state, which
 * is how a redraw tells a box that has just finished from one already drawn as open.
 */
#include "lobby/box/lobby_card_pack_slot.h"

#include <algorithm>
#include <cmath>

#include "data/string_util.h"
#include "engine/core/log.h"
#include "lobby/box/card_pack_info.h"
#include "lobby/box/card_pack_popup.h"
#include "lobby/box/card_pack_texts.h"
#include "lobby/lobby_character.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "user/user_info_manager.h"

namespace tavoril {

using lobby_ui::SetShown;
using lobby_ui::SetSprite;
using lobby_ui::SetText;

void LobbyCardPackSlot::SetCardPack(const CardPackInfo& record) {
  info = record;
  SetCardPack();
}

void LobbyCardPackSlot::SetCardPack() {
  // Cleared before the look-up, so an emptied slot does not keep the previous box's row.
  cardPackData = nullptr;
  if (info.Id != 0) {
    if (auto item = TBL::ITEMDATA_TABLE::FindById(info.Id)) SetSprite(CardPakcImage, item->ImagePath);
    // The pack row is keyed by item id plus class: Id 5000 with Class 3 reads row 5003, while the
    // picture comes from item row 5000.
    cardPackData = TBL::CARDPACKDATA_TABLE::FindById(info.Id + info.Class);
  }
  UpdateCardPackSlot();
}

void LobbyCardPackSlot::OnEnable() { UpdateCardPackSlot(); }

double LobbyCardPackSlot::RemainingSeconds() const {
  // waitTime() serves as the moment the wait ends, not as a length, so the result turns negative
  // once that moment has passed.
  return static_cast<double>(info.waitTime()) - CardPackServerNow();
}

void LobbyCardPackSlot::UpdateCardPackSlot() {
  // Stopped before the state is chosen again; otherwise each redraw of a waiting slot would leave
  // one more routine ticking.
  countdown_.Stop();
  for (const auto* mark : {&NeedOpen, &CompleteOpen, &WaitTimeOBJ, &CompleteEffect, &CompleteEffect_2, &ReserveOn})
    SetShown(*mark, false);
  if (auto* t = ClassText.get()) t->GetObject().SetActive(false);
  if (auto* i = CardPakcImage.get()) i->GetObject().SetActive(false);
  auto showClass = [this] {
    if (auto* t = ClassText.get()) t->GetObject().SetActive(true);
  };
  auto showImage = [this] {
    if (auto* i = CardPakcImage.get()) i->GetObject().SetActive(true);
  };

  if (info.Id == 0) {
    SetSprite(BG, kEmptyBG);
    CurState = CaraPackState::None;
    return;
  }
  // Sets the words only. The text object stays hidden until showClass runs, which a waiting slot
  // never does.
  if (cardPackData)
    if (auto text = ClassTextOf(cardPackData->Class)) SetText(ClassText, *text);

  // A reserve time wins over an open time: a record that has both is drawn as reserved.
  if (info.reserveTime() != 0) {
    SetShown(ReserveOn, true);
    CurState = CaraPackState::Reserve;
  } else if (info.openTime() != 0) {
    const double remaining = RemainingSeconds();
    if (remaining <= 0) {
      // Tested before CurState is overwritten below, so the character at this slot releases its
      // box on the change to open and not on later redraws.
      if (CurState != CaraPackState::CompleteOpen)
        if (auto* character = LobbyScreens::Instance().lobbyCharacter.get();
            character && character->slotIndex == info.SlotId)
          character->ReleaseCardPack();
      for (const auto* mark : {&CompleteOpen, &CompleteEffect, &CompleteEffect_2}) SetShown(*mark, true);
      showClass();
      CurState = CaraPackState::CompleteOpen;
      SetSprite(BG, kOpenBG);
    } else {
      SetSprite(BG, kCountingBG);
      CurState = CaraPackState::WaitTime;
      ShowTimeLeft(remaining);
      // A slot bound while inactive gets no routine here; OnEnable redraws it and starts the
      // countdown then.
      if (GetObject().ActiveInHierarchy()) countdown_ = StartRoutine(CountDown());
      SetShown(WaitTimeOBJ, true);
    }
    showImage();
    return;
  } else {
    SetShown(NeedOpen, true);
    CurState = CaraPackState::NeedOpen;
  }
  showImage();
  showClass();
  SetSprite(BG, kEmptyBG);
  // Unopened and reserved boxes show the full unpacking time from the table, not a time left.
  if (cardPackData) SetText(OpenTime, TimeSTR(cardPackData->UnpackingTime));
}

void LobbyCardPackSlot::ShowTimeLeft(double remaining) {
  SetText(WatiTime, TimeSTR(remaining));
  SetText(NeedGoodsCount, DirectOpenPrice(remaining));
  const int32_t step = UserInfoManager::Instance()->CardPackDirectCashOpenTime;
  if (step <= 0 && !priceStepWarned_) engine::log::Warn("box price step is {} s; no price shown", step);
  // The flag follows the current step, so a valid step arms the warning again: steps 0, 0, 600, 0
  // warn on the first and the last.
  priceStepWarned_ = step <= 0;
  if (auto* popupTime = PopUpWatiTime.get())
    if (auto* own = WatiTime.get()) popupTime->SetText(own->GetText());
  if (auto* popupPrice = PopUpNeedGoodsCount.get())
    if (auto* own = NeedGoodsCount.get()) popupPrice->SetText(own->GetText());
}

engine::Routine LobbyCardPackSlot::CountDown() {
  while (true) {
    // Read from the clock on every turn instead of counted down, so late ticks do not add up to an
    // error.
    const double remaining = RemainingSeconds();
    if (remaining <= 0) {
      // The slot is redrawn first, so the popup updates after the slot's new state is in place.
      UpdateCardPackSlot();
      if (auto* popup = CardPackPopup::GetPopup(); popup && popup->GetObject().ActiveInHierarchy())
        popup->UpdateCardPack();
      co_return;
    }
    ShowTimeLeft(remaining);
    co_await engine::Seconds(1);
  }
}

std::string LobbyCardPackSlot::TimeSTR(double seconds) {
  const auto whole = static_cast<int64_t>(std::floor(seconds));
  // 59.9 gives 59, and a time already past gives 0 rather than a negative number.
  if (whole < 60) return StringUtil::Format(TableText("Time_Sec"), std::max<int64_t>(whole, 0));
  return HoursMinutesSTR(seconds);
}

std::string LobbyCardPackSlot::HoursMinutesSTR(double seconds) {
  const auto whole = static_cast<int64_t>(std::floor(seconds));
  const int64_t hours = whole / 3600;
  // 3725 s gives 1 hour and 2 minutes, the 5 s dropped; 3600 s gives the hour part alone, with no
  // trailing space.
  const int64_t minutes = whole / 60 % 60;
  std::string text;
  if (hours > 0) text = StringUtil::Format(TableText("Time_Hour"), hours);
  if (minutes > 0) {
    if (hours > 0) text += ' ';
    text += StringUtil::Format(TableText("Time_Min"), minutes);
  }
  return text;
}

std::string LobbyCardPackSlot::DirectOpenPrice(double remainingSeconds) {
  const UserInfoManager& user = *UserInfoManager::Instance();
  if (user.CardPackDirectCashOpenTime <= 0) return {};
  // A started step is charged in full, and an exact multiple counts the next one too: with a step
  // of 600, 599 s costs 1 step, 600 s costs 2 and 1500 s costs 3.
  const auto steps = static_cast<int64_t>(std::floor(remainingSeconds)) / user.CardPackDirectCashOpenTime + 1;
  return std::to_string(static_cast<int64_t>(user.CardPackOpenCashAmount) * steps);
}

void LobbyCardPackSlot::OnClick() {
  if (info.Id == 0) return;
  CardPackPopup::ShowCardPackPopup(this);
}

}  // namespace tavoril
