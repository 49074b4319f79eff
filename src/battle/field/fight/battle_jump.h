#pragma once
// A timed jump of a character to a cell in a client-run fight; the arc is the character's own.
#include <cstdint>

#include "engine/core/handle.h"

namespace tavoril {

class BattleCharacter;

class BattleJump {
 public:
  // Binds the jumping character once; none is ignored.
  void InitialzeInfo(BattleCharacter* character);
  // Nothing for a duration of 0 or less, cell -1, or no character bound.
  void JumpMove(int32_t cell, float duration);
  // Once the duration has passed the character stands on its new cell.
  void ProcessJumpMove(float step);
  bool IsJumpMove() const { return m_iJumpMovePositionIndex != -1; }
  // The bound character stays.
  void ResetData();

  int32_t m_iJumpMovePositionIndex = -1;
  float m_fJumpMoveDurationTime = 0;
  float m_fCurrentTime = 0;
  engine::Handle<BattleCharacter> m_pkJumpMoveCharacter;
};

}  // namespace tavoril
