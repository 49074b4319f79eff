#pragma once
// The own player's mastery bonus on a value of the own side's characters in a maze.
#include "data/tbl.h"

namespace tavoril {

class BattleCharacter;

// `value` raised by the first own mastery of the type: value + its ApplyValue x value; unchanged
// without a character, outside a maze, for type None, for an enemy or without the own record.
float GetMasterySkillAppliedValue(const BattleCharacter* character, TBL::E_MASTERYTYPE type, float value);

}  // namespace tavoril
