/*
 * Logs the calls made on the stone through Note, which adds the current game time, while the
 * charge count and the skill's duration still behave enough for callers to wait on them. ArgsOf
 * reads the log back by method name.
 */
#include "testing/recording_soul_stone.h"

#include <fmt/format.h>

#include "engine/core/world.h"

namespace tavoril {

void RecordingSoulStone::Awake() { hit_ = engine::Object::Create("Hit", &GetObject())->GetHandle(); }

void RecordingSoulStone::Note(std::string name, std::string args) {
  calls_.push_back({std::move(name), std::move(args), engine::Time().time});
}

// Gives the arguments in call order, with repeats kept; a name that was not called gives an empty
// list.
std::vector<std::string> RecordingSoulStone::ArgsOf(std::string_view name) const {
  std::vector<std::string> out;
  for (auto& c : calls_)
    if (c.name == name) out.push_back(c.args);
  return out;
}

void RecordingSoulStone::UpdateSoulStoneCharge(int32_t count) {
  Note("UpdateSoulStoneCharge", fmt::format("{}", count));
  CurrentChargeCount = count;
}

// The charge is tested before it is reset: with 3 charges and a resetCount of 0 the count drops to
// 0 at once and the wait follows, while an empty stone ends without waiting and keeps its count.
engine::Routine RecordingSoulStone::PlaySoulStonSkill(int32_t resetCount) {
  Note("PlaySoulStonSkill", fmt::format("{}", resetCount));
  if (CurrentChargeCount <= 0) co_return;
  CurrentChargeCount = resetCount;
  co_await engine::Seconds(kSkillSeconds);
}

void RecordingSoulStone::PlayPlatformCharacterRoundResult(bool isWin, bool isBattleRound) {
  Note("PlayPlatformCharacterRoundResult", fmt::format("{},{}", isWin, isBattleRound));
}

void RecordingSoulStone::PlayPlatformCharacterBattleResult(bool isWin) {
  Note("PlayPlatformCharacterBattleResult", fmt::format("{}", isWin));
}

void RecordingSoulStone::PlayPlatformCharacterSoulGive(int32_t fromUAID, int32_t value,
                                                       SoulStoneObject* destStone,
                                                       const std::string& effectName) {
  Note("PlayPlatformCharacterSoulGive", fmt::format("{},{},{}", fromUAID, value, effectName));
  // The destination is left out of the noted text, and just the latest one is kept.
  lastGiveDest = destStone;
}

void RecordingSoulStone::ShowPlatformCharacterEffect(const std::string& effectName, bool atHitPoint) {
  Note("ShowPlatformCharacterEffect", fmt::format("{},{}", effectName, atHitPoint));
}

}  // namespace tavoril
