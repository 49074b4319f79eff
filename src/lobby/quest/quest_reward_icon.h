#pragma once
// The reward of a quest slot or a daily reward: item picture, amount and quest points, and a tap
// that claims it once it is open, or shows the card-pack tooltip of a pack reward.
#include <cstdint>
#include <string>

#include "app/system_def.h"
#include "data/tbl.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "ui/widget/icon.h"

namespace tavoril {

class QuestRewardIcon final : public Icon {
 public:
  engine::Handle<engine::ui::Image> ItemImage;
  engine::Handle<engine::ui::Image> ItemImageSuccessBG;  // the highlight of a claimable reward
  engine::Handle<engine::ui::Image> ItemImageBG;
  engine::Handle<engine::ui::Text> rewardQuestPointText;
  engine::Handle<engine::ui::Text> itemCountText;
  engine::Handle<engine::ui::Text> RewardText;
  engine::Handle<engine::Object> questPoint;
  engine::Handle<engine::Object> Cover;  // over a claimed reward
  bool IsOpen = false;
  bool IsTooltip = false;
  bool isDailyReward = false;
  DateTime WaitTime;
  int32_t QuestID = 0;  // the quest id, or for a daily reward its DAILYREWARDDATA key
  // The slot shown, which a tap claims: two slots may hold the same reward or quest.
  int32_t SlotID = -1;

  void SetDailyRewardIcon(int32_t rewardId, DateTime waitTime, bool complete);
  // `item` may be null (a reward without its item row): no picture, no tooltip.
  void SetIcon(const TBL::ITEMDATA* item, int32_t itemCount, int32_t questPoints, const std::string& rewardText,
               bool isComplete, bool isOpen, int32_t id);
  void OnClick() override;
  void StopCountDown() { countdown_.Stop(); }

 private:
  engine::Routine CountDown();

  engine::RoutineHandle countdown_;
};

}  // namespace tavoril
