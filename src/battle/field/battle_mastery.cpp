/*
 * Raises a value by the own player's mastery of one type, resolving each owned detail id to its
 * mastery row through two tables; ids missing from either table are skipped.
 */
#include "battle/field/battle_mastery.h"

#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/battle_mode.h"

namespace tavoril {

float GetMasterySkillAppliedValue(const BattleCharacter* character, TBL::E_MASTERYTYPE type, float value) {
  if (!character || !IsPveZone() || type == TBL::E_MASTERYTYPE::None || character->Enemy) return value;
  const IBattleFieldHost* host = BattleFieldHost::Current();
  const auto skills = host ? host->OwnMasterySkills() : std::nullopt;
  if (!skills) return value;
  for (int32_t id : *skills) {
    auto detail = TBL::MASTERYDETAILDATA_TABLE::FindById(id);
    if (!detail) continue;
    auto mastery = TBL::MASTERYDATA_TABLE::FindById(detail->MasteryNo);
    // The first match ends the search, so masteries of one type do not add up: 200 with an
    // ApplyValue of 0.1 gives 200 + 0.1 x 200 = 220.
    if (mastery && mastery->MasteryType == type) return value + detail->ApplyValue * value;
  }
  return value;
}

}  // namespace tavoril
