/*
 * Draws the quest screen from the server's data and plays claimed quest points into its gauge.
 * LobbyScreens::SetQuestUI opens or reuses the screen, stores a reply in its fields and calls
 * QuestUI::SetQuestUI, which redraws everything from them. A claim is stored with
 * SetRewardQuestItem and played by QuestItemUpdate, whose quest points pass through
 * QuestPointUpAction and QuestPointUpdate to the count-up routine. The QuestPointAction flag ties
 * the two paths together: while it is set, redraws leave the gauge alone, so each way out of the
 * animation has to clear it.
 */
#include "lobby/quest/quest_ui.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/assets/resource_manager.h"
#include "data/tbl.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "lobby/box/card_pack_info.h"
#include "lobby/box/card_pack_texts.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "lobby/quest/quest_reward_icon.h"
#include "lobby/quest/quest_slot.h"
#include "net/network_manager.h"
#include "ui/popup/popup_manager.h"
#include "ui/screen/ui_manager.h"
#include "ui/tween/tween_scale.h"
#include "ui/widget/item_icon.h"
#include "ui/widget/particle_movement.h"
#include "user/user_info_manager.h"
#include "user/user_item_type.h"

namespace tavoril {

using lobby_ui::Ratio;
using lobby_ui::SetFill;
using lobby_ui::SetShown;
using lobby_ui::SetSprite;
using lobby_ui::SetText;

namespace {

UserInfoManager& User() { return *UserInfoManager::Instance(); }

// A zero on either side gives an empty gauge and avoids dividing by zero. 30 of 100 gives 0.3; 120
// of 100 gives 1.2, as nothing is clamped here.
float Share(int32_t points, int32_t need) {
  return points != 0 && need != 0 ? static_cast<float>(points) / static_cast<float>(need) : 0.0f;
}


}  // namespace

DateTime QuestUI::ServerNow() { return SystemDef::ConvertFromUnixTimestamp(CardPackServerNow()); }

// Both times must be on the same wall clock. refreshTime qualifies, because it goes through the
// same ConvertFromUnixTimestamp as ServerNow, so the clock's offset cancels out.
double QuestUI::SecondsUntil(const DateTime& when) {
  return std::chrono::duration<double>(when.value - ServerNow().value).count();
}

QuestUI* QuestUI::ShowQuestUIPopup() {
  auto* popup = UIPopupBase::ShowPopup<QuestUI>(lobby_ui::TemplatePath(kTemplateName), POPUP_TYPE::Normal);
  if (popup) popup->SetPopup();
  return popup;
}

void QuestUI::SetPopup() {
  lobby_ui::FitToScreen(GetObject());
  // SetPopup runs each time the popup is shown, but the slots are made once and reused.
  if (!QuestSlotList.empty()) return;
  const std::string path = lobby_ui::TemplatePath(kSlotTemplateName);
  for (int i = 0; i < kSlotCount; ++i) {
    engine::Object* made = ResourceManager::Instance().InstantiatePrefab(path, QuestSlotContent.get());
    auto* slot = made ? made->GetComponent<QuestSlot>() : nullptr;
    // A failed slot ends the loop and keeps those already made. SetQuestUI copes with a short
    // list, since it also stops at the list's size.
    if (!slot) {
      engine::log::Error("{} made no quest slot", path);
      if (made) engine::Destroy(made);
      return;
    }
    // Numbered, so that each slot has a path of its own.
    made->SetName(std::string(kSlotTemplateName) + std::to_string(i));
    // The slot reads its counters and costs through this handle, so it is set before the slot
    // joins the list.
    slot->owner = GetHandle<QuestUI>();
    QuestSlotList.push_back(slot->GetHandle<QuestSlot>());
  }
}

void QuestUI::OnEnable() {
  UIPopupBase::OnEnable();
  // The count-up normally clears QuestPointAction at its end. Stopping it skips that, so the flag
  // is cleared by hand; otherwise later redraws would leave the gauge untouched.
  StopAllRoutines();
  QuestPointAction = false;
}

void QuestUI::OnClick_Close() {
  // Stopped before the base closes the popup, with the flag cleared here because the routine no
  // longer reaches its own end.
  countUp_.Stop();
  QuestPointAction = false;
  UIPopupBase::OnClick_Close();
}

void QuestUI::SetRewardCardPack(bool claimable) {
  rewardCardPack_ = claimable;
  SetShown(cardPackButtonBG_ON, claimable);
  SetShown(cardPackButtonBG_OFF, !claimable);
}

void QuestUI::SetGaugeFill(int32_t points) { SetFill(cardPackGageImage, Share(points, CardPackNeedPoint)); }

void QuestUI::ShowQuestPoints() {
  const int32_t points = User().m_iQuestPoint;
  SetRewardCardPack(points >= CardPackNeedPoint);
  SetGaugeFill(points);
  SetText(cardPackGageText, Ratio(points, CardPackNeedPoint));
}

// The list must be in slot order, because each reward takes its wait from the one before it. With
// only reward 0 claimed, reward 0 is complete, reward 1 waits for the NextWaitTime of reward 0,
// and reward 2 copies that of reward 1.
void QuestUI::ApplyDailyChain(std::vector<DailyRewardInfoData>& rewards) {
  for (size_t i = 0; i < rewards.size(); ++i) {
    DailyRewardInfoData& reward = rewards[i];
    // A year after 1970 means the reward has a real opening time and so was claimed; a time left
    // at the epoch falls through to the other branches.
    if (reward.openTime.Year() > 1970)
      reward.complete = true;
    else if (i == 0)
      reward.complete = false;
    else
      reward.WaitTime = rewards[i - 1].NextWaitTime;
  }
}

// Chains the waits again before drawing, so a changed openTime or NextWaitTime reaches the
// following reward. It does not sort, and relies on the order LobbyScreens::SetQuestUI gave the
// list.
void QuestUI::Refresh() {
  ApplyDailyChain(DailyRewardInfoDataList);
  SetQuestUI();
}

void QuestUI::SetQuestUI() {
  if (auto* tween = questPointAction.get()) {
    tween->ResetTo();
    tween->SetEnabled(false);
  }
  if (auto* icon = cardPackIcon.get()) icon->ID = CardPackID;
  // The player's total may already include points that are still flying, so drawing it now would
  // move the gauge before they land. The count-up draws it at the end.
  if (!QuestPointAction) ShowQuestPoints();

  const UserInfoManager& user = User();
  if (auto text = ClassTextOf(user.m_iClass))
    SetText(QuestCardPackClass, *text);
  else
    engine::log::Warn("quest screen: class {} has no text", user.m_iClass);
  if (auto item = TBL::ITEMDATA_TABLE::FindById(user.QuestCardPackID)) {
    SetSprite(cardPackImage, item->ImagePath);
    if (auto name = ItemNameOf(user.QuestCardPackID)) SetText(QuestCardPackName, *name);
  }

  for (size_t i = 0; i < DailyRewardIcon.size(); ++i) {
    QuestRewardIcon* icon = DailyRewardIcon[i].get();
    if (!icon) continue;
    // Hidden first, so an icon without a reward in the list stays hidden.
    icon->GetObject().SetActive(false);
    auto reward = std::find_if(DailyRewardInfoDataList.begin(), DailyRewardInfoDataList.end(),
                               [i](const DailyRewardInfoData& d) { return d.SlotID == static_cast<int32_t>(i); });
    if (reward == DailyRewardInfoDataList.end()) continue;
    icon->SlotID = reward->SlotID;
    icon->SetDailyRewardIcon(reward->ItemID, reward->WaitTime, reward->complete);
  }

  for (size_t i = 0; i < QuestSlotList.size() && i < kSlotCount; ++i) {
    QuestSlot* slot = QuestSlotList[i].get();
    if (!slot) continue;
    const auto number = static_cast<int32_t>(i);
    if (auto* icon = slot->Icon.get()) {
      icon->GetObject().SetActive(false);
      icon->SlotID = number;
    }
    auto quest = std::find_if(QuestInfoDataList.begin(), QuestInfoDataList.end(),
                              [number](const QuestInfoData& q) { return q.QuestSlotID == number; });
    // A slot the server sent no quest for is drawn as locked by its number, and its questID is
    // zeroed so that no earlier quest's id remains.
    if (quest == QuestInfoDataList.end()) {
      slot->SetQuestSlotData(number);
      slot->questID = 0;
      slot->slotID = number;
      continue;
    }
    slot->questID = quest->QuestID;
    slot->slotID = number;
    // The overload picks the form: an id with a count is a quest in play, a time is a waiting
    // slot, a lone number a locked one. Doing and Done share the first, since the slot tells a
    // claimable quest by its count.
    switch (quest->QuestState) {
      case NetworkTavoril::QuestState_Doing:
      case NetworkTavoril::QuestState_Done:
        slot->SetQuestSlotData(quest->QuestID, quest->QuestCompleteCount);
        break;
      case NetworkTavoril::QuestState_Waiting:
        slot->SetQuestSlotData(refreshTime);
        break;
      case NetworkTavoril::QuestState_Lock:
        slot->SetQuestSlotData(quest->QuestSlotID);
        break;
      default:
        break;  // None leaves the slot as it was
    }
  }
}

void QuestUI::OnClickCardPack() {
  // The same button has two uses: with enough points it asks the server for the pack, otherwise it
  // acts like a tap on the pack icon. The choice follows the state set by the last
  // ShowQuestPoints.
  if (RewardCardPack())
    NetworkManager::Instance()->SendGetCardPack();
  else if (auto* icon = cardPackIcon.get())
    icon->OnClick();
}

// Only stores the claim, replacing any still pending; nothing moves until QuestItemUpdate.
void QuestUI::SetRewardQuestItem(std::vector<UserItemInfo> items, int32_t slot, bool daily) {
  list = std::move(items);
  Slot = slot;
  Daily = daily;
}

void QuestUI::QuestItemUpdate() {
  if (list.empty()) return;
  QuestRewardIcon* start = nullptr;
  const auto index = static_cast<size_t>(Slot);
  if (Daily && Slot >= 0 && index < DailyRewardIcon.size())
    start = DailyRewardIcon[index].get();
  else if (!Daily && Slot >= 0 && index < QuestSlotList.size())
    if (auto* slot = QuestSlotList[index].get()) start = slot->Icon.get();
  // A missing icon costs only the starting point: the items still play, from the default position.
  if (!start) engine::log::Warn("quest screen: no reward icon for {} slot {}", Daily ? "daily" : "quest", Slot);
  const engine::Vec3 from = start ? start->GetObject().Position() : engine::Vec3{};

  // Emptied before playing, so a second call returns at the top and the same claim is not played
  // twice.
  const std::vector<UserItemInfo> items = std::move(list);
  list.clear();
  for (const UserItemInfo& item : items) {
    auto row = TBL::ITEMDATA_TABLE::FindById(item.ItemID);
    if (!row) continue;
    if (static_cast<UserItemType>(row->ItemType) == UserItemType::QuestPoint)
      QuestPointUpAction(item.ItemCount, from);
    else
      LobbyScreens::Instance().PlayItemRewardActionEffect(item, from);
  }
  UIManager::Instance()->UpdateUserData();
}

void QuestUI::QuestPointUpAction(int32_t points, engine::Vec3 start) {
  if (points <= 0) return;
  // Set before the flight starts, so a redraw while the particles are in the air leaves the gauge
  // as it was.
  QuestPointAction = true;
  auto prefab = PrefabConstData::GetPrefab(kPointActionName);
  engine::Object* effect = prefab ? ResourceManager::Instance().InstantiatePrefab(prefab) : nullptr;
  engine::Object* burst = effect ? effect->Find("Burst") : nullptr;
  auto* particles = burst ? burst->GetComponentInChildren<engine::anim::ParticleSystem>(true) : nullptr;
  auto* attractor = effect ? effect->GetComponent<Effects::ParticleMovement>() : nullptr;
  // Whole division: 23 points make 4 particles, and 4 points make none, which takes the direct
  // path below.
  const int count = points / kPointsPerParticle;
  if (!particles || particles->emission.bursts.empty() || !attractor || count == 0 || !QuestPoint_ParticleEnd) {
    // No particle would arrive to end the flight: the gauge counts up at once instead of freezing.
    if (effect) engine::Destroy(effect);
    QuestPointUpdate(points);
    return;
  }
  effect->SetPosition(start);
  effect->GetTransform().localScale = engine::Vec3::One();
  particles->emission.bursts.front().count = count;
  // The screen may be gone when the particles arrive, so the callback looks it up through a
  // handle. The full points are passed on, not the particle count, so the remainder of the
  // division is not lost.
  attractor->InitAttractorMove(QuestPoint_ParticleEnd, true, [self = GetHandle<QuestUI>(), points] {
    if (auto* screen = self.get()) screen->QuestPointUpdate(points);
  });
}

void QuestUI::QuestPointUpdate(int32_t points) {
  if (!GetObject().ActiveInHierarchy()) return;
  // One count-up at a time: an earlier one is stopped first, and NowViewCount keeps the value it
  // had reached.
  countUp_.Stop();
  if (auto* tween = questPointAction.get()) {
    tween->SetEnabled(false);
    tween->SetEnabled(true);
  }
  countUp_ = StartRoutine(UpdateQuestPointAction(kCountUpSeconds, points, {}));
}

engine::Routine QuestUI::UpdateQuestPointAction(float duration, int32_t points, std::function<void()> endAction) {
  TotalQuestAddPoint = User().m_iQuestPoint;
  // Zero means no count is under way, so it starts below the total by the new points: a total of
  // 137 with 37 new starts at 100. After an interrupted count it goes on from the value last
  // shown.
  if (NowViewCount == 0) NowViewCount = TotalQuestAddPoint - points;
  // A tenth of the distance when the duration is one second: 37 points give steps of 3. Small
  // gains would round down to 0 and never advance, hence the minimum of 1.
  const int32_t step = std::max(1, static_cast<int32_t>(duration * 0.1f * static_cast<float>(TotalQuestAddPoint - NowViewCount)));
  // One step a tenth of a second, counted whole so that summed tenths cannot add a step.
  const auto steps = static_cast<int>(std::lround(duration * 10));
  for (int n = 0; n < steps && NowViewCount < TotalQuestAddPoint; ++n) {
    NowViewCount += step;
    SetGaugeFill(NowViewCount);
    co_await engine::Seconds(0.1);
  }
  // Rounded-down steps can stop short, at 130 of 137 in that example, or overshoot. This draws the
  // exact total, along with the text and the claim button, which the steps leave alone.
  ShowQuestPoints();
  TotalQuestAddPoint = 0;
  NowViewCount = 0;
  QuestPointAction = false;
  if (endAction) endAction();
}

// ---- the screen manager's row

void LobbyScreens::SetQuestUI(int32_t cardPackID, int32_t needQuestPoint, std::vector<QuestInfoData> quests,
                              std::vector<DailyRewardInfoData> dailyRewards, int32_t addCostItemID,
                              int32_t addCostCount, int32_t changeCostItemID, int32_t changeCostCount,
                              int64_t resetTime, int32_t changeCount, int32_t changeCountMax, int32_t addCount,
                              int32_t addCountMax) {
  QuestUI* screen = questUI.get();
  if (!screen || !screen->GetObject().ActiveSelf()) {
    screen = QuestUI::ShowQuestUIPopup();
    if (!screen) {
      engine::log::Error("the quest screen did not open");
      return;
    }
    questUI = screen->GetHandle<QuestUI>();
    if (auto* canvas = lobbyUICanvas_.get()) screen->GetObject().SetParent(&canvas->GetObject(), true);
  }
  // Has to come before ApplyDailyChain, which reads each reward's predecessor by position.
  std::stable_sort(dailyRewards.begin(), dailyRewards.end(),
                   [](const DailyRewardInfoData& a, const DailyRewardInfoData& b) { return a.SlotID < b.SlotID; });
  QuestUI::ApplyDailyChain(dailyRewards);
  screen->CardPackID = cardPackID;
  screen->CardPackNeedPoint = needQuestPoint;
  screen->DailyRewardInfoDataList = std::move(dailyRewards);
  screen->QuestInfoDataList = std::move(quests);
  screen->AddQuestCostItemID = addCostItemID;
  screen->AddQuestCostCount = addCostCount;
  screen->ChangeQuestCostItemID = changeCostItemID;
  screen->ChangeQuestCostCount = changeCostCount;
  screen->ChangeQuestCount = changeCount;
  screen->ChangeQuestCountMax = changeCountMax;
  screen->AddQuestCount = addCount;
  screen->AddQuestCountMax = addCountMax;
  screen->refreshTime = SystemDef::ConvertFromUnixTimestamp(static_cast<double>(resetTime));
  // Activated before drawing: if this enables the screen, OnEnable clears QuestPointAction, and
  // SetQuestUI can then draw the gauge.
  screen->GetObject().SetActive(true);
  screen->SetQuestUI();
}

}  // namespace tavoril
