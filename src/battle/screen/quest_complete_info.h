#pragma once
// One changed quest on the battle result popup: its text, progress and cleared mark, slid in and,
// unless it is the last one, out again.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "ui/tween/tween_position.h"

namespace tavoril {

class QuestCompleteInfo final : public engine::Component {
 public:
  engine::Handle<engine::ui::Text> QuestDesc;
  engine::Handle<engine::ui::Text> QuestCount;
  engine::Handle<engine::ui::Image> QuestGauge;
  engine::Handle<engine::ui::Image> QuestClear;
  engine::Handle<TweenPosition> TweenPositionEffect_In;
  engine::Handle<TweenPosition> TweenPositionEffect_Out;

  bool LastInfo() const { return IsLastInfo; }
  void SetLastInfo(bool last) { IsLastInfo = last; }
  // Both slides are over: the in-slide has stopped and the out-slide, when it runs, too.
  bool IsComplete() const;

 protected:
  // The last panel stays where it slid in.
  void Start() override;

 private:
  bool IsLastInfo = false;
};

}  // namespace tavoril
