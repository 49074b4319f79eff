#pragma once
// The board's cell markers the battle screen keeps one of each per cell: the skill and trap range
// marker, which can hide itself after a while, and the attack-range marker.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"

namespace tavoril {

class SkillChecker : public engine::Component {
 public:
  static constexpr float kTimedSeconds = 0.5f;

  engine::Handle<engine::ui::Image> image;

  // Shown in red, or in (r, g, b), keeping the image's alpha; `isCo` hides it again 0.5 s later,
  // in place of any hiding still pending.
  void SetChecker(bool isCo);
  void SetChecker(bool isCo, float r, float g, float b, float a);

 private:
  void ShowIn(float r, float g, float b, bool isCo);
  engine::RoutineHandle pendingHide_;
};

class AttackRangeChecker : public engine::Component {
 public:
  engine::Handle<engine::ui::Image> AttackRangeSlotImage;

  void SetAttackRangeChecker(bool show);
};

}  // namespace tavoril
