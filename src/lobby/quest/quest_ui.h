#pragma once
// The quest screen, a popup over the lobby: four quest slots, three daily rewards opening one
// after another, and the quest-point gauge whose full count lets the player claim a card pack.
// It changes nothing by itself: taps send requests, and the quest handlers fill it from the replies.
#include <cstdint>
#include <functional>
#include <vector>

#include "app/system_def.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "lobby/quest/daily_reward_info_data.h"
#include "ui/popup/ui_popup_base.h"
#include "user/quest_info_data.h"
#include "user/user_records.h"

namespace tavoril {

class QuestCardPackIcon;
class QuestRewardIcon;
class QuestSlot;
class TweenScale;

class QuestUI final : public UIPopupBase {
 public:
  static constexpr const char* kTemplateName = "QuestUI";
  static constexpr const char* kSlotTemplateName = "QuesetSlot";
  static constexpr const char* kPointActionName = "UI_QuestPointAction_01";
  static constexpr int kSlotCount = 4;
  // A quest-point particle carries this many points.
  static constexpr int kPointsPerParticle = 5;
  static constexpr float kCountUpSeconds = 1;

  // Scene references.
  engine::Handle<QuestCardPackIcon> cardPackIcon;
  engine::Handle<engine::ui::Text> QuestCardPackName;
  engine::Handle<engine::ui::Text> QuestCardPackClass;
  engine::Handle<engine::Object> QuestSlotContent;
  std::vector<engine::Handle<QuestRewardIcon>> DailyRewardIcon;
  engine::Handle<engine::ui::Image> cardPackImage;
  engine::Handle<engine::ui::Image> cardPackButtonBG_OFF;
  engine::Handle<engine::ui::Image> cardPackButtonBG_ON;
  engine::Handle<TweenScale> questPointAction;
  engine::Handle<engine::ui::Image> cardPackGageImage;
  engine::Handle<engine::ui::Text> cardPackGageText;
  engine::Handle<engine::Object> QuestPoint_ParticleEnd;

  // What the last quest data reply and the later ones sent.
  int32_t CardPackID = 0;
  int32_t CardPackNeedPoint = 0;
  std::vector<QuestInfoData> QuestInfoDataList;
  std::vector<DailyRewardInfoData> DailyRewardInfoDataList;
  std::vector<engine::Handle<QuestSlot>> QuestSlotList;
  DateTime refreshTime;  // when waiting slots receive a new quest
  int32_t AddQuestCostItemID = 0;
  int32_t AddQuestCostCount = 0;
  int32_t ChangeQuestCostItemID = 0;
  int32_t ChangeQuestCostCount = 0;
  int32_t ChangeQuestCount = 0;
  int32_t ChangeQuestCountMax = 0;
  int32_t AddQuestCount = 0;
  int32_t AddQuestCountMax = 0;

  // The quest-point flight and count-up: while QuestPointAction holds, fills leave the gauge to it.
  int32_t TotalQuestAddPoint = 0;
  int32_t NowViewCount = 0;
  bool QuestPointAction = false;
  bool RewardCardPack() const { return rewardCardPack_; }
  void SetRewardCardPack(bool claimable);

  // The items of the last claimed reward and where they came from, until its display closes.
  std::vector<UserItemInfo> list;
  int32_t Slot = 0;
  bool Daily = false;

  static QuestUI* ShowQuestUIPopup();
  void SetPopup();
  void SetQuestUI();
  void Refresh();
  void OnClickCardPack();
  void SetRewardQuestItem(std::vector<UserItemInfo> items, int32_t slot, bool daily);
  // Flies the pending items from the icon they were claimed on, then forgets them.
  void QuestItemUpdate();
  void QuestPointUpAction(int32_t points, engine::Vec3 start);
  void QuestPointUpdate(int32_t points);
  engine::Routine UpdateQuestPointAction(float duration, int32_t points, std::function<void()> endAction);
  void UIRefresh() {}
  void OnClick_Close() override;

  // Reward i opens at the NextWaitTime sent with the claim of reward i - 1; claimed ones are complete.
  static void ApplyDailyChain(std::vector<DailyRewardInfoData>& rewards);
  // The server's time now on the UTC+9 wall clock.
  static DateTime ServerNow();
  // Seconds from the server's time now to `when`; negative once it has passed.
  static double SecondsUntil(const DateTime& when);

 protected:
  void OnEnable() override;

 private:
  void ShowQuestPoints();
  void SetGaugeFill(int32_t points);

  engine::RoutineHandle countUp_;
  bool rewardCardPack_ = false;
};

}  // namespace tavoril
