/*
 * Switches the two kinds of cell marker on and off, doing nothing when a marker's image is
 * missing.
 */
#include "battle/flow/cards/skill_checker.h"

#include "app/coroutine_ex.h"

namespace tavoril {

void SkillChecker::SetChecker(bool isCo) { ShowIn(1, 0, 0, isCo); }

void SkillChecker::SetChecker(bool isCo, float r, float g, float b, float) { ShowIn(r, g, b, isCo); }

void SkillChecker::ShowIn(float r, float g, float b, bool isCo) {
  engine::ui::Image* marker = image.get();
  if (!marker) return;
  marker->color = {r, g, b, marker->color.a};
  marker->SetEnabled(true);
  if (!isCo) return;
  // Without this, a timed call 0.3 s after another would be hidden by the first one's timer after
  // only 0.2 s.
  StopRoutine(pendingHide_);
  // The callback holds a handle because the image may be gone when it runs.
  engine::Handle<engine::ui::Image> hidden = image;
  pendingHide_ = CoroutineEx::StartWaitThenCallback(this, kTimedSeconds, [hidden] {
    if (auto* i = hidden.get()) i->SetEnabled(false);
  });
}

void AttackRangeChecker::SetAttackRangeChecker(bool show) {
  if (auto* marker = AttackRangeSlotImage.get()) marker->SetEnabled(show);
}

}  // namespace tavoril
