#pragma once
// One of the quest screen's four slots in one of its forms: a quest in play (claimable once its
// count is reached), a locked slot (unlockable at its class), or a slot waiting for a new quest.
#include <cstdint>

#include "app/system_def.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace tavoril {

class QuestRewardIcon;
class QuestUI;

class QuestSlot final : public engine::Component {
 public:
  // What a tap on the slot does.
  enum class openType : int32_t { ChangeQuest = 0, Lock = 1, GetItem = 2, OpenQuest = 3, Paly = 4 };

  engine::Handle<engine::ui::Text> QuestNameText;
  engine::Handle<engine::ui::Text> QuestDec;
  engine::Handle<engine::ui::Text> GaugeText;
  engine::Handle<engine::ui::Text> LockText;
  engine::Handle<engine::ui::Text> CoverText;
  engine::Handle<engine::ui::Image> Gauge;
  engine::Handle<engine::ui::Image> GaugeComplete;
  engine::Handle<engine::ui::Image> CoverImage;
  engine::Handle<engine::ui::Image> CoverLockImage;
  engine::Handle<engine::ui::Image> LockImage;
  engine::Handle<QuestRewardIcon> Icon;
  engine::Color NormalColor = engine::Color::White();
  engine::Color LockColor = {0.5f, 0.5f, 0.5f, 1};
  engine::Handle<engine::Object> contents;
  engine::Handle<engine::ui::Button> RefreshBtn;
  openType type = openType::Paly;
  int32_t questID = 0;
  int32_t slotID = 0;
  DateTime refreshTime;
  // The screen whose counters and costs the taps read.
  engine::Handle<QuestUI> owner;

  // A quest in play.
  void SetQuestSlotData(int32_t questId, int32_t count);
  // A locked slot, by its slot number's QUESTSLOTDATA row.
  void SetQuestSlotData(int32_t slotNumber);
  // A slot waiting for the new quest due at `time`.
  void SetQuestSlotData(DateTime time);

  void OnClick();
  void OnClickRefresh();

 private:
  engine::Routine CountDown();
  void ShowBody(bool inPlay);

  engine::RoutineHandle countdown_;
};

}  // namespace tavoril
