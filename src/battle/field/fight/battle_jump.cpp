/*
 * Reserves the landing cell and starts the character's jump, then counts fixed steps until the
 * duration is reached and moves the character's grid index and position there. The AI target is
 * dropped at take-off and again on landing, so no target chosen earlier outlives the move.
 */
#include "battle/field/fight/battle_jump.h"

#include "battle/field/battle_character.h"
#include "battle/field/grid/grid_manager.h"

namespace tavoril {

namespace {
void ClearAITarget(BattleCharacter& c) {
  if (ICharacterAI* ai = c.BattleAIProcess()) ai->ClearTarget();
}
}  // namespace

void BattleJump::InitialzeInfo(BattleCharacter* character) {
  if (character) m_pkJumpMoveCharacter = engine::HandleOf(character);
}

void BattleJump::JumpMove(int32_t cell, float duration) {
  BattleCharacter* c = m_pkJumpMoveCharacter.get();
  if (duration <= 0 || cell == -1 || !c) return;
  m_iJumpMovePositionIndex = cell;
  m_fJumpMoveDurationTime = duration;
  m_fCurrentTime = 0;
  // The cell is taken at once, so that nobody else heads for it during the flight.
  GridManager::Instance()->SetLocatedCharacterIDByIndex(cell, c->CharacterID);
  ClearAITarget(*c);
  c->SetJump(cell, duration);
}

// Call this only while IsJumpMove holds: with no jump running the duration is 0, so the first step
// would put the character on cell -1.
void BattleJump::ProcessJumpMove(float step) {
  m_fCurrentTime += step;
  if (m_fCurrentTime < m_fJumpMoveDurationTime) return;
  if (BattleCharacter* c = m_pkJumpMoveCharacter.get()) {
    GridManager* grid = GridManager::Instance();
    // The old cell must be freed before CurrentGridIndex is overwritten, as that index still names
    // it; both cells stay taken during the flight.
    grid->SetLocatedCharacterIDByIndex(c->CurrentGridIndex, 0);
    c->CurrentGridIndex = m_iJumpMovePositionIndex;
    if (auto at = grid->GetBattleZoneCellPosition(m_iJumpMovePositionIndex)) c->GetObject().SetPosition(*at);
    ClearAITarget(*c);
    c->SetWait(c->CurrentGridIndex);
  }
  ResetData();
}

void BattleJump::ResetData() {
  m_iJumpMovePositionIndex = -1;
  m_fJumpMoveDurationTime = 0;
  m_fCurrentTime = 0;
}

}  // namespace tavoril
