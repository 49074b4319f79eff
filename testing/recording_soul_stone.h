#pragma once
// A soul stone for tests: it records every call with its arguments and game time, keeps a hit
// point child "Hit", and plays its skill for kSkillSeconds of the virtual clock (at once on an
// empty stone, as the real one does).
#include <string>
#include <string_view>
#include <vector>

#include "battle/field/stones/soul_stone_object.h"

namespace tavoril {

class RecordingSoulStone final : public SoulStoneObject {
 public:
  static constexpr float kSkillSeconds = 1.5f;

  struct Call {
    std::string name;
    std::string args;  // comma separated
    double time = 0;
  };
  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<std::string> ArgsOf(std::string_view name) const;
  void ClearCalls() { calls_.clear(); }

  bool playingCharge = false;  // what IsCurrentPlayChargeAnimation answers
  SoulStoneObject* lastGiveDest = nullptr;

  bool IsCurrentPlayChargeAnimation() const override { return playingCharge; }
  void UpdateSoulStoneCharge(int32_t count) override;
  engine::Routine PlaySoulStonSkill(int32_t resetCount) override;
  engine::Handle<engine::Object> HitTransform() const override { return hit_; }
  void PlayPlatformCharacterHit() override { Note("PlayPlatformCharacterHit", ""); }
  void PlayPlatformCharacterHitDown() override { Note("PlayPlatformCharacterHitDown", ""); }
  void PlayPlatformCharacterRoundResult(bool isWin, bool isBattleRound) override;
  void PlayPlatformCharacterBattleResult(bool isWin) override;
  void PlayPlatformCharacterSoulGive(int32_t fromUAID, int32_t value, SoulStoneObject* destStone,
                                     const std::string& effectName) override;
  void ShowPlatformCharacterEffect(const std::string& effectName, bool atHitPoint) override;

 protected:
  void Awake() override;
  // Stands where the test puts it: no platform, no registration with the manager.
  void Start() override {}

 private:
  void Note(std::string name, std::string args);
  std::vector<Call> calls_;
  engine::Handle<engine::Object> hit_;
};

}  // namespace tavoril
