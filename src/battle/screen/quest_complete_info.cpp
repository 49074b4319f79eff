/*
 * Tells when a panel's slides are over, after cancelling the out-slide of the last panel.
 */
#include "battle/screen/quest_complete_info.h"

namespace tavoril {

void QuestCompleteInfo::Start() {
  if (IsLastInfo)
    if (auto* out = TweenPositionEffect_Out.get()) out->KillTween();
}

bool QuestCompleteInfo::IsComplete() const {
  if (auto* in = TweenPositionEffect_In.get(); in && in->tw && in->tw->IsPlaying()) return false;
  // An out-slide that is missing, inactive or without a tween counts as over.
  if (auto* out = TweenPositionEffect_Out.get(); out && out->IsActiveAndEnabled() && out->tw)
    return !out->tw->IsPlaying();
  return true;
}

}  // namespace tavoril
