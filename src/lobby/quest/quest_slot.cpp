/*
 * Shows a quest slot in one of its states and turns taps into server requests. The three
 * SetQuestSlotData overloads select the state: a quest in play, a locked or unlockable slot, or an
 * empty slot waiting for a new quest. Each sets `type`, which OnClick reads to decide what a tap
 * does. Adding and changing go through QuestPopup first, while unlocking is sent at once.
 */
#include "lobby/quest/quest_slot.h"

#include "data/string_util.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "lobby/box/card_pack_texts.h"
#include "lobby/box/lobby_card_pack_slot.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "lobby/quest/quest_popup.h"
#include "lobby/quest/quest_reward_icon.h"
#include "lobby/quest/quest_ui.h"
#include "net/network_manager.h"
#include "ui/popup/popup_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

using lobby_ui::Ratio;
using lobby_ui::SetFill;
using lobby_ui::SetShown;
using lobby_ui::SetText;

namespace {

void Tint(const engine::Handle<engine::ui::Image>& image, const engine::Handle<engine::ui::Text>& text,
          engine::Color color) {
  if (auto* i = image.get()) i->color = color;
  if (auto* t = text.get()) t->color = color;
}

// ShowQuestPopup may return null; an empty handle is stored in that case.
engine::Handle<QuestPopup> PopupHandle(QuestPopup* popup) {
  return popup ? popup->GetHandle<QuestPopup>() : engine::Handle<QuestPopup>{};
}
}  // namespace

// Covers two of the three states; the waiting state sets the same four objects itself, with
// CoverImage on.
void QuestSlot::ShowBody(bool inPlay) {
  SetShown(CoverImage, false);
  SetShown(CoverLockImage, !inPlay);
  SetShown(RefreshBtn, inPlay);
  SetShown(contents, inPlay);
}

void QuestSlot::SetQuestSlotData(int32_t questId, int32_t count) {
  countdown_.Stop();
  auto quest = TBL::QUESTDATA_TABLE::FindById(questId);
  // Leaves before ShowBody, so the earlier picture and `type` remain, though the countdown has
  // already stopped.
  if (!quest) {
    engine::log::Warn("quest slot {}: quest {} has no row; left as it was", slotID, questId);
    return;
  }
  ShowBody(true);
  SetText(QuestNameText, TableText(quest->QuestNameID));
  SetText(QuestDec, StringUtil::Format(TableText(quest->QuestInfoID), quest->QuestCount));
  // 3 of 10 fills 0.3. The test for zero keeps a quest count of 0 from being a divisor.
  SetFill(Gauge, count != 0 && quest->QuestCount != 0
                     ? static_cast<float>(count) / static_cast<float>(quest->QuestCount)
                     : 0.0f);
  SetText(GaugeText, Ratio(count, quest->QuestCount));
  // The count decides, not the Done state; the server may report a count past the quest's.
  const bool reached = count >= quest->QuestCount;
  SetShown(GaugeComplete, reached);
  // Neither value makes OnClick act; a finished quest is claimed by tapping its reward icon.
  type = reached ? openType::GetItem : openType::Paly;
  auto item = TBL::ITEMDATA_TABLE::FindById(quest->RewardID);
  if (!item) engine::log::Warn("quest {}: reward item {} has no row", questId, quest->RewardID);
  if (auto* icon = Icon.get())
    icon->SetIcon(item.get(), quest->RewardAmount, quest->QuestRewardPoint,
                  reached ? TableText("Button_Reward") : std::string(), false, reached, questId);
}

// The argument is a slot number here, whereas the two-argument overload takes a quest id first.
void QuestSlot::SetQuestSlotData(int32_t slotNumber) {
  countdown_.Stop();
  ShowBody(false);
  auto row = TBL::QUESTSLOTDATA_TABLE::FindById(slotNumber);
  if (!row) {
    // Without its class the slot cannot be offered for unlocking.
    engine::log::Warn("quest slot {} has no row; shown locked", slotNumber);
    type = openType::Lock;
    SetText(LockText, {});
    return;
  }
  // The required class itself is enough: with 3 in the row, class 2 stays locked and class 3 can
  // unlock.
  const bool unlockable = UserInfoManager::Instance()->m_iClass >= row->QuestSlotPerClass;
  Tint(LockImage, LockText, unlockable ? NormalColor : LockColor);
  type = unlockable ? openType::OpenQuest : openType::Lock;
  SetText(LockText, unlockable ? TableText("Quest_SlotOpen")
                               : StringUtil::Format(TableText("Quest_SlotLocked"), row->QuestSlotPerClass));
}

void QuestSlot::SetQuestSlotData(DateTime time) {
  countdown_.Stop();
  type = openType::ChangeQuest;
  SetShown(CoverImage, true);
  SetShown(CoverLockImage, false);
  SetShown(RefreshBtn, false);
  SetShown(contents, false);
  // Set before the routine starts, because CountDown reads it for its first text.
  refreshTime = time;
  if (GetObject().ActiveInHierarchy()) countdown_ = StartRoutine(CountDown());
}

// Writes the text before the first wait, so the cover is never blank for a second. The loop has no
// end of its own; each SetQuestSlotData overload stops it through countdown_.
engine::Routine QuestSlot::CountDown() {
  while (true) {
    SetText(CoverText, StringUtil::Format(TableText("Quest_Null"),
                                          LobbyCardPackSlot::HoursMinutesSTR(QuestUI::SecondsUntil(refreshTime))));
    co_await engine::Seconds(1);
  }
}

void QuestSlot::OnClick() {
  if (type == openType::OpenQuest) {
    NetworkManager::Instance()->SendGetUnlockSlot(slotID);
    return;
  }
  if (type != openType::ChangeQuest) return;
  QuestUI* screen = owner.get();
  if (!screen) return;
  // With a maximum of 3, counts 0 to 2 open the popup and 3 shows the ticker.
  if (screen->AddQuestCount < screen->AddQuestCountMax) {
    // The action captures the slot number by value and not `this`, so OK still works if this slot
    // object is gone by then. The handle is kept in LobbyScreens, where QuestPopup clears it on
    // close.
    LobbyScreens::Instance().questPopup = PopupHandle(QuestPopup::ShowQuestPopup(
        screen->AddQuestCostItemID, screen->AddQuestCostCount,
        [slot = slotID] { NetworkManager::Instance()->SendGetAddQuest(slot); }, true));
  } else {
    PopupManager::Instance().ShowTicker(
        StringUtil::Format("더이상 발급이 불가능합니다(최대{0}회).", screen->AddQuestCountMax));
  }
}

void QuestSlot::OnClickRefresh() {
  QuestUI* screen = owner.get();
  if (!screen) return;
  // Changes have their own counter and limit, separate from those of adding.
  if (screen->ChangeQuestCount < screen->ChangeQuestCountMax) {
    LobbyScreens::Instance().questPopup = PopupHandle(QuestPopup::ShowQuestPopup(
        screen->ChangeQuestCostItemID, screen->ChangeQuestCostCount,
        [slot = slotID] { NetworkManager::Instance()->SendGetChangeQuest(slot); }, false));
  } else {
    PopupManager::Instance().ShowTicker(
        StringUtil::Format("더이상 변경이 불가능합니다(최대{0}회).", screen->ChangeQuestCountMax));
  }
}

}  // namespace tavoril
