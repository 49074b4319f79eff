#pragma once
// What the character asks of its own local AI, which a higher part of the field builds.
#include <cstdint>

namespace tavoril {

class BattleCharacter;

class ICharacterAI {
 public:
  virtual ~ICharacterAI() = default;
  // The character reached its cell in a simulated fight: choose what to do next, this step.
  virtual void ProcessNextAction(float step) = 0;
  // A character held in place gives up its target.
  virtual void ClearTarget() = 0;
  // A dash of its skill ended (maze zones).
  virtual void ProcessDashFinish() = 0;
  // The character it is after, or none.
  virtual const BattleCharacter* Target() const = 0;
};

}  // namespace tavoril
