#pragma once
// What the battle asks of the tutorial that plays over it. The tutorial's agent implements it and
// registers how the battle finds it, so the battle names nothing of the tutorial.
#include "protocol/enums_generated.h"

namespace tavoril {

class IBattleTutorial {
 public:
  // The live tutorial of the loaded scenes, or null; and the same, made when none lives.
  static IBattleTutorial* Live() { return findLive ? findLive() : nullptr; }
  static IBattleTutorial* LiveOrMade() { return liveOrMade ? liveOrMade() : nullptr; }
  // Set by the tutorial when the program starts.
  static inline IBattleTutorial* (*findLive)() = nullptr;
  static inline IBattleTutorial* (*liveOrMade)() = nullptr;

  // Makes the battle overlay of the maze tutorial.
  virtual void StartMazeTutorial() = 0;
  // Starts the bot battle's script.
  virtual void StartPVPTutorial() = 0;
  // A client-run round of the bot battle is over.
  virtual void RoundEnd(NetworkTavoril::BattleResultType resultType, bool perfectWin) = 0;
  // The card-create button in the bot battle.
  virtual void CreateCard() = 0;
  // The card phase's skip button.
  virtual void SkipCardPhase() = 0;
  // Whether the maze tutorial's overlay lets two cards combine now.
  virtual bool CombineAllowed() const = 0;

 protected:
  ~IBattleTutorial() = default;
};

}  // namespace tavoril
