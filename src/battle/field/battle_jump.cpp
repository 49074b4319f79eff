/*
 * Keeps which character jumps, to which cell and for how long. ResetData clears the cell and both
 * times but leaves the character handle set.
 */
#include "battle/field/battle_jump.h"

#include "battle/field/battle_character.h"

namespace tavoril {

void BattleJump::InitialzeInfo(BattleCharacter* character) {
  // Null leaves the earlier handle in place.
  if (character) m_pkJumpMoveCharacter = engine::HandleOf(character);
}

void BattleJump::JumpMove(int32_t cell, float duration) { (void)cell, (void)duration; }

void BattleJump::ProcessJumpMove(float step) { (void)step; }

void BattleJump::ResetData() {
  m_iJumpMovePositionIndex = -1;
  m_fJumpMoveDurationTime = 0;
  m_fCurrentTime = 0;
}

}  // namespace tavoril
