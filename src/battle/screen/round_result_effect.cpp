/*
 * Shows the parts that match the round's result, then watches their tweens. Start picks parts and
 * sounds from the result, which must be set beforehand; Update raises CompleteEffect once no tween
 * plays and starts the routine that raises FinishEffect.
 */
#include "battle/screen/round_result_effect.h"

#include "app/sound/sound_manager.h"
#include "engine/core/world.h"
#include "ui/tween/tween_image_color.h"
#include "ui/tween/tween_scale.h"

namespace tavoril {

namespace {

template <typename T>
bool AnyPlaying(const engine::Object& root) {
  for (T* t : root.GetComponentsInChildren<T>(false))
    if (t->Enabled() && t->tw && t->tw->IsPlaying()) return true;
  return false;
}

void ShowPart(const engine::Handle<engine::Object>& part, bool shown, int32_t soundId) {
  engine::Object* o = part.get();
  if (!o) return;
  o->SetActive(shown);
  if (shown && soundId > 0) SoundManager::Instance()->PlaySound(soundId);
}

}  // namespace

bool AnyBannerTweenPlaying(const engine::Object& root) {
  return AnyPlaying<TweenImageColor>(root) || AnyPlaying<TweenScale>(root);
}

void RoundResultEffect::Start() {
  const RoundResultType type = CurrentResultEffectType;
  // With None both flags start true, so Update returns at once and the banner counts as finished
  // without a wait.
  CompleteEffect = FinishEffect = type == RoundResultType::None;
  ShowPart(PerfectEffectObject, type == RoundResultType::Perfect, PerfectEffectSoundID);
  ShowPart(VictoryEffectObject, type == RoundResultType::Victory, VictoryEffectSoundID);
  ShowPart(DefeatEffectObject, type == RoundResultType::Defeat, DefeatEffectSoundID);
  // Shown for None as well, since only Defeat hides them; sound id 0 keeps them silent.
  ShowPart(WinEffect_1, type != RoundResultType::Defeat, 0);
  ShowPart(WinEffect_2, type != RoundResultType::Defeat, 0);
}

void RoundResultEffect::Update() {
  if (CompleteEffect || FinishEffect || AnyBannerTweenPlaying(GetObject())) return;
  // Set before the routine starts, so later frames return early and FinishLater is started once.
  CompleteEffect = true;
  StartRoutine(FinishLater());
}

engine::Routine RoundResultEffect::FinishLater() {
  co_await engine::Seconds(kFinishDelay);
  FinishEffect = true;
}

}  // namespace tavoril
