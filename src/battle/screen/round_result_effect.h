#pragma once
// The round result banner: shows the part of its result, then reports complete once its colour
// and scale tweens have stopped, and finished 3 s of game time after that.
#include <cstdint>

#include "battle/screen/battle_ui.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace tavoril {

class RoundResultEffect final : public engine::Component {
 public:
  static constexpr float kFinishDelay = 3;

  engine::Handle<engine::Object> PerfectEffectObject, VictoryEffectObject, DefeatEffectObject, WinEffect_1,
      WinEffect_2;
  int32_t PerfectEffectSoundID = 0, VictoryEffectSoundID = 0, DefeatEffectSoundID = 0;

  RoundResultType CurrentResultEffectType = RoundResultType::None;
  bool CompleteEffect = false;
  bool FinishEffect = false;

  void SetResultEffectType(RoundResultType type) { CurrentResultEffectType = type; }
  bool IsFinishEffect() const { return FinishEffect; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine FinishLater();
};

// Whether a colour or scale tween component under the object, active and enabled, still plays.
bool AnyBannerTweenPlaying(const engine::Object& root);

}  // namespace tavoril
