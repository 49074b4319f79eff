#pragma once
// What the battle uses of the tutorial: the agent that plays the server's part in the
// player-against-bot tutorial battle, and its overlay. The tutorial implements it.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "protocol/enums_generated.h"
#include "tutorial/tutorial_battle_ui.h"

namespace tavoril {

class TutorialAgent : public engine::Component {
 public:
  // The live agent of the loaded scenes, or null.
  static TutorialAgent* Find() { return engine::World::Current().FindObjectOfType<TutorialAgent>(); }

  engine::Handle<TutorialBattleUI> tutorialBattleUI;
  // Set by the battle screen's skip button; the script reads it.
  bool skip = false;

  // Makes the overlay under the battle screen's safe area when it does not exist yet.
  virtual void StartMazeTutorial() = 0;
  // Starts the tutorial battle's script: it queues that battle's state changes, has the client
  // fight its rounds and creates the bot's characters.
  virtual void StartPVPTutorial() = 0;
  // A client-run round of the tutorial battle is over; the script answers with the next states.
  virtual void RoundEnd(NetworkTavoril::BattleResultType resultType, bool perfectWin) = 0;
  // The card-create button in the tutorial battle: the script makes the card itself.
  virtual void CreateCard() {}
};

}  // namespace tavoril
