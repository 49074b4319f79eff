#pragma once
// The tutorial's entry point for the battle, the battle screen and the lobby: it opens the two
// overlays and plays the server's part in the player-against-bot tutorial battle. Made on first
// use, it survives scene changes; a reboot destroys it.
#include <array>
#include <cstdint>
#include <optional>

#include "app/csingleton_mono.h"
#include "battle/flow/battle_tutorial.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "protocol/enums_generated.h"
#include "tutorial/tutorial_battle_ui.h"
#include "user/card_info.h"

namespace tavoril {

class BattleManager;
class Slot;
class TutorialLobbyUI;

class TutorialAgent : public CSingletonMono<TutorialAgent>, public IBattleTutorial {
 public:
  static constexpr std::string_view kTitle = "TutorialAgent";
  static constexpr const char* kBattleTemplate = "TutorialBattleUI";
  static constexpr const char* kLobbyTemplate = "TutorialLobbyUI";

  // The live agent of the loaded scenes, or null; unlike Instance it makes none.
  static TutorialAgent* Find() { return engine::World::Current().FindObjectOfType<TutorialAgent>(); }

  engine::Handle<TutorialBattleUI> tutorialBattleUI;
  engine::Handle<TutorialLobbyUI> tutorialLobbyUI;
  // The bot's pieces, in placement order, and the board slot of each.
  std::array<int32_t, 4> EnemyList{1021000, 1004000, 1022000, 1001000};
  std::array<int32_t, 4> EnemyPos{22, 27, 28, 29};
  int32_t PerfectWin = 0;  // over the agent's whole life
  // Set by the battle screen's skip button; the script reads it.
  bool skip = false;
  int32_t CurRound = 0;

  // Makes the battle overlay under the battle screen's safe area when none is live.
  void StartMazeTutorial() override;
  // Opens the lobby overlay under the screen manager's under-canvas, or restarts the one there.
  virtual void StartLobbyTutorial();
  // Starts the tutorial battle's script: it queues that battle's state changes, has the client
  // fight its rounds and creates the bot's characters.
  void StartPVPTutorial() override;
  // A client-run round of the tutorial battle is over; the script answers with the next states.
  void RoundEnd(NetworkTavoril::BattleResultType resultType, bool perfectWin) override;
  // The card-create button in the tutorial battle: the script makes the card itself.
  void CreateCard() override;
  void SkipCardPhase() override { skip = true; }
  bool CombineAllowed() const override;

  // The bot battle's script, playing the server's part (bot_battle_script.cpp).
  static constexpr int32_t kCardPhaseSeconds = 15;
  static constexpr int32_t kRoundDamage = 100;
  // Every third round: this, and this much more for each soul charge the player made.
  static constexpr int32_t kBattleRoundDamage = 120, kDamagePerCharge = 90;
  static constexpr float kBotAttackFactor = 0.3f, kBotHealthFactor = 0.3f;
  static constexpr int32_t kWinRewardItemID = 9015000;
  // A card of the current deck at grade 1 and the deck card's level: a Character card when asked
  // and the deck holds one, else any; none from an empty deck.
  std::optional<CardInfo> RandomCard(bool Character);
  // The character of a board slot's card, on its cell.
  void CreateCharacter(int32_t battleID, Slot& cardSlot);
  engine::Routine StartWait();
  engine::Routine RoundWait();
  engine::Routine RoundStart();
  engine::Routine RoundEndEffect(NetworkTavoril::BattleResultType resultType, int32_t damage, bool battleRound);

 protected:
  void OnDestroy() override;

 private:
  // The bot battle's manager while it lives; the script's routines end with it.
  BattleManager* Battle() const;
  // The result popup of the won battle; the progress records the win.
  void ShowWin();
  engine::Handle<BattleManager> battle_;
};

}  // namespace tavoril
