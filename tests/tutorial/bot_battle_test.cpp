// The bot battle's script on the client's own battle scene: what the bot takes each round, how
// many pieces it fields, the deals, card creation, an early skip, and decks it cannot deal from.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/field/battle_character.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/slot.h"
#include "battle/screen/battle_result_popup.h"
#include "battle/screen/battle_ui.h"
#include "tests/net/net_fixture.h"
#include "tests/tutorial/bot_battle_fixture.h"
#include "tutorial/tutorial_agent.h"
#include "tutorial/tutorial_battle_ui.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using E_CARDTYPE = TBL::E_CARDTYPE;

// How the player meets the round-2 soul-charge hint, and whether they charge again in round 3.
enum class Charge { None, AtHint, AtHintAndInRound3 };

struct Outcome {
  std::vector<int32_t> damages;  // what the bot lost, round by round
  int32_t wonAfter = 0;
  // Stays -1 if round 4 is never reached; 0 is a real reading, so it cannot serve as the mark for
  // "not read".
  int32_t chargedAfterRound3 = -1;
};

// Each frame `act` first, then the player's part: the hint's highlight pressed, every card
// phase cut short once its cards are in. Until the win and the result popup.
Outcome PlayToTheWin(BotBattle& b, Charge charge, const std::function<void()>& act = {}) {
  Outcome out;
  int32_t energy = b.Bot().Energy;
  bool chargedInRound3 = false;
  const bool won = b.Run(
      [&] {
        // Manager() dereferences the instance, so a battle already torn down has to end the run
        // before anything else touches it.
        if (!BattleManager::Exists()) return true;
        if (act) act();
        BattleManager& bm = b.Manager();
        // A change in the bot's energy between two frames is noted as one entry, so a round that
        // takes 120 adds a single 120. Rounds without a loss would add nothing.
        if (b.Bot().Energy != energy) {
          out.damages.push_back(energy - b.Bot().Energy);
          energy = b.Bot().Energy;
        }
        // While the hint holds the battle the branch below is not reached, so the card phase is
        // not cut short before the hint has been answered.
        if (b.HintHolds()) {
          // The hold can be seen before the highlight is showing; such frames pass without a
          // press.
          if (TutorialBattleUI* o = b.Overlay(); o && o->UITargetBtnImage->GetObject().ActiveSelf()) {
            if (charge == Charge::None) b.Me().SoulPoint = 0;  // nothing to charge with
            o->OnClickActon();
          }
        } else if (bm.m_eCurrentBattleState == NT::BattleGameState_Wait && bm.m_bDrawCardEffectComplete) {
          // The card phase can last several frames, so the flag keeps this to one extra charge.
          // The charge is made before skip is set, since skip ends the phase in which it is made.
          if (charge == Charge::AtHintAndInRound3 && b.Agent().CurRound == 3 && !chargedInRound3) {
            chargedInRound3 = true;
            b.Screen().OnClickMySoulPointBubble();
          }
          b.Agent().skip = true;
        }
        // Read on the first frame of round 4, when round 3's fight is over; the test for a
        // negative value keeps later frames from overwriting it.
        if (b.Agent().CurRound == 4 && out.chargedAfterRound3 < 0)
          out.chargedAfterRound3 = b.Me().ChargedSoulPoint;
        return b.Won();
      },
      900);
  EXPECT_TRUE(won) << "round " << b.Agent().CurRound << "\n" << b.client.Screen();
  EXPECT_NE(b.client.world.FindObjectOfType<BattleResultPopup>(), nullptr);
  out.wonAfter = b.Agent().CurRound;
  return out;
}

// A round takes 100 from the bot and every third round 120. Each soul charge adds 90 to round 3:
// 120 + 90 = 210 with the hint's charge, 120 + 180 = 300 with two. The totals of 640, 610 and 600
// therefore finish the bot in round 6, 5 and 4.
TEST(BotBattle, TheBotLosesAHundredARoundAndMoreInEveryThirdForEachCharge) {
  struct Case {
    const char* name;
    Charge charge;
    std::vector<int32_t> damages;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"no charge", Charge::None, {100, 100, 120, 100, 100, 120}},
           {"the hint's charge", Charge::AtHint, {100, 100, 210, 100, 100}},
           {"two charges in round 3", Charge::AtHintAndInRound3, {100, 100, 300, 100}}}) {
    SCOPED_TRACE(c.name);
    // A new battle for each case: its destructor resets the managers and tables that would
    // otherwise carry the recorded win into the next one.
    BotBattle b;
    ASSERT_NO_FATAL_FAILURE(b.Load());
    const Outcome out = PlayToTheWin(b, c.charge);
    EXPECT_EQ(out.damages, c.damages);
    // Every round costs the bot energy, so the number of losses is also the round of the win.
    EXPECT_EQ(out.wonAfter, static_cast<int32_t>(c.damages.size()));
    // The last hit may take more than was left, so the energy may end below zero.
    EXPECT_LE(b.Bot().Energy, 0);
    EXPECT_EQ(b.Me().Energy, 1000);
    // Both charges are spent by round 3's fight, so none is left to strengthen the next one.
    if (c.charge == Charge::AtHintAndInRound3) {
      EXPECT_EQ(out.chargedAfterRound3, 0);
    }
  }
}

TEST(BotBattle, TheBotFieldsOnePieceAgainstOneOrNoneThenOneFewerUntilRoundFourAndNeverMoreThanFour) {
  BotBattle b;
  ASSERT_NO_FATAL_FAILURE(b.Load());
  TutorialAgent& agent = b.Agent();
  BattleManager& bm = b.Manager();
  agent.StopAllRoutines();  // no opening: each case lays out the board itself
  bm.SetEnabled(false);     // and its states stay queued
  const std::vector<int32_t> characters{1001000, 1002000, 1003000, 1004000, 1006000, 1009000};
  struct Case {
    int32_t mine, round;
    bool characterInHand;
    int32_t bots;
  };
  for (auto [mine, round, characterInHand, bots] : std::initializer_list<Case>{{0, 1, true, 1},
                                                                               {0, 2, false, 1},
                                                                               {1, 1, true, 1},
                                                                               {2, 1, true, 1},
                                                                               {3, 3, true, 2},
                                                                               {2, 4, true, 2},
                                                                               {4, 4, true, 4},
                                                                               {6, 2, true, 4},
                                                                               {5, 5, true, 4}}) {
    SCOPED_TRACE(testing::Message() << mine << " on the board in round " << round);
    // All cases share one battle, so pieces, queued commands and the cards in hand and on the
    // board are cleared before the next layout.
    bm.ReleaseAllCharacter();
    bm.m_ConQueueBattleStateCommandPacket.clear();
    for (const auto* list : {&b.Screen().UISlotList, &b.Screen().UIWorldSlotList})
      for (const auto& slot : *list) slot->ResetCardInfo();
    for (int32_t cell = 0; cell < mine; ++cell)
      b.Board(cell).m_CardInfo = CardInfo(characters[static_cast<size_t>(cell)], 1, 1, E_CARDTYPE::Character);
    // The support card lies ahead of the character in slot 2, so a pick that took the first card
    // of whatever type would be caught below.
    b.Hand(0).m_CardInfo = CardInfo(2001000, 1, 1, E_CARDTYPE::Support);
    if (characterInHand) b.Hand(2).m_CardInfo = CardInfo(1003000, 1, 1, E_CARDTYPE::Character);
    agent.CurRound = round;
    agent.StartRoutine(agent.RoundStart());
    // 25 steps of 0.02 s give the routine time to place the pieces and queue its commands; the
    // disabled manager leaves those in the queue to be looked at.
    b.client.world.Advance(0.5, BotBattle::kStep);

    std::vector<int32_t> botIds, botCells, playerIds;
    for (const auto& handle : bm.m_listCharacterInfo) {
      const BattleCharacter& c = *handle;
      (c.Enemy ? botIds : playerIds).push_back(c.CharacterID);
      if (c.Enemy) botCells.push_back(c.CurrentGridIndex);
      EXPECT_EQ(c.TeamType, c.Enemy ? NT::BattleTeamType_Blue : NT::BattleTeamType_Red);
    }
    const auto pieces = static_cast<size_t>(bots);
    // The bot fills its cells from the front of EnemyPos, and the loop below expects the card at
    // the same index of EnemyList in each.
    EXPECT_EQ(botCells, std::vector<int32_t>(agent.EnemyPos.begin(), agent.EnemyPos.begin() + bots));
    for (size_t i = 0; i < pieces; ++i)
      EXPECT_EQ(b.Board(agent.EnemyPos[i]).m_CardInfo.m_iCardID, agent.EnemyList[i]);
    // The bot's ids first, then the player's in board order.
    const int32_t fielded = mine == 0 && characterInHand ? 1 : mine;
    // Ids run on from the bot's to the player's without a gap: three player pieces against two
    // give the bot 0 and 1 and the player 2, 3 and 4.
    std::vector<int32_t> expectBots(pieces), expectPlayer(static_cast<size_t>(fielded));
    for (size_t i = 0; i < expectBots.size(); ++i) expectBots[i] = static_cast<int32_t>(i);
    for (size_t i = 0; i < expectPlayer.size(); ++i) expectPlayer[i] = bots + static_cast<int32_t>(i);
    EXPECT_EQ(botIds, expectBots);
    EXPECT_EQ(playerIds, expectPlayer);
    if (mine == 0) {
      // The first Character card of the hand went to the board's first cell.
      EXPECT_EQ(b.Board(0).m_CardInfo.m_iCardID, characterInHand ? 1003000 : -1);
      EXPECT_EQ(b.Hand(0).m_CardInfo.m_iCardID, 2001000);
    }
    ASSERT_FALSE(bm.m_ConQueueBattleStateCommandPacket.empty());
    // Play has to be the last command queued, behind whatever else the round start has put there.
    EXPECT_EQ(bm.m_ConQueueBattleStateCommandPacket.back()->m_eBattleGameState, NT::BattleGameState_Play);
    EXPECT_TRUE(bm.m_bEnablePVEAIProcess);
  }
}

// The hand is filled during round 1's fight, before round 2's deal looks for free slots. Three
// cards are dealt and one slot is free, so one card lands and two are lost.
TEST(BotBattle, ADealIntoANearlyFullHandShowsTheCardsThatDoNotFitAsLost) {
  BotBattle b;
  ASSERT_NO_FATAL_FAILURE(b.Load());
  ASSERT_TRUE(b.Run([&] { return b.Manager().m_eCurrentBattleState == NT::BattleGameState_Play; }, 60));
  // During round 1's fight the hand fills up but for its last slot.
  const int32_t slots = static_cast<int32_t>(b.Screen().UISlotList.size());
  for (int32_t i = 0; i < slots - 1; ++i) b.Hand(i).m_CardInfo = CardInfo(2001000, 1, 1, E_CARDTYPE::Support);
  b.Hand(slots - 1).ResetCardInfo();
  // The hint disables the manager, so the commands of round 2's deal are still queued and can be
  // read.
  ASSERT_TRUE(b.Run([&] { return b.HintHolds(); }, 120));

  std::vector<int32_t> dealtTo;
  // Only commands that deal cards carry m_RandomCardInfo, so the others are passed over.
  for (const auto& command : b.Manager().m_ConQueueBattleStateCommandPacket)
    if (command->m_RandomCardInfo)
      for (const CardInfo& card : command->m_RandomCardInfo->m_RandomCards)
        dealtTo.push_back(card.ServerSlotIndex);
  // The first card takes the free last slot; -1 marks a card that found none.
  EXPECT_EQ(dealtTo, (std::vector<int32_t>{slots - 1, -1, -1}));
  std::string deal;
  for (const auto& line : b.log.Lines())
    if (line.text.find("bot battle: round 2 deal: ") != std::string::npos) deal = line.text;
  // The comma after the number makes the whole slot index match, so slot 1 would not be found in
  // "12".
  EXPECT_NE(deal.find(" to hand " + std::to_string(slots - 1) + ", "), std::string::npos) << deal;
  size_t lost = 0;
  // Each search starts one past the last hit, so every " lost" in the line is counted once.
  for (auto at = deal.find(" lost"); at != std::string::npos; at = deal.find(" lost", at + 1)) ++lost;
  EXPECT_EQ(lost, 2u) << deal;
}

TEST(BotBattle, ACardCreatedIntoAFullHandIsNoneAndCostsNothing) {
  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "full hand" : "hand slot 3 empty");
    BotBattle b;
    ASSERT_NO_FATAL_FAILURE(b.Load());
    BattleManager& bm = b.Manager();
    // Waits until the round's own deal has been shown, so that the hand laid out next is not mixed
    // up with it.
    ASSERT_TRUE(b.Run(
        [&] { return bm.m_eCurrentBattleState == NT::BattleGameState_Wait && bm.m_bDrawCardEffectComplete; },
        60));
    for (const auto& slot : b.Screen().UISlotList)
      slot->m_CardInfo = CardInfo(2001000, 1, 1, E_CARDTYPE::Support);
    if (!full) b.Hand(3).ResetCardInfo();
    // Two gauges' worth is enough to pay for a card, so in the full-hand case it is the missing
    // slot that stops the creation, not a lack of points. With slot 3 free one gauge is spent and
    // one is left.
    b.Me().SoulPoint = 2 * bm.SPGaugePoint;
    b.Screen().RequestCardCreate();  // the card-create button
    b.client.world.Advance(0.1, BotBattle::kStep);
    EXPECT_EQ(b.Me().SoulPoint, full ? 2 * bm.SPGaugePoint : bm.SPGaugePoint);
    if (!full) {
      const int32_t made = b.Hand(3).m_CardInfo.m_iCardID;
      // The card is drawn at random, so the test asks only that it comes from the player's deck.
      EXPECT_NE(std::ranges::find(BotBattle::kDeck, made), BotBattle::kDeck.end()) << made;
    }
  }
}

// The timer-skip button pressed while no card phase waits: the next one ends as soon as its wait
// starts, long before its clock has run out.
TEST(BotBattle, ASkipPressedBetweenCardPhasesEndsTheNextOneAtOnce) {
  struct Case {
    const char* when;
    int32_t round;  // whose card phase is cut short
    std::function<bool(BotBattle&)> pressNow;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"before the first card phase", 1, [](BotBattle&) { return true; }},
           {"during round 2's fight", 3, [](BotBattle& b) {
              return b.Agent().CurRound == 2 && b.Manager().m_eCurrentBattleState == NT::BattleGameState_Play;
            }}}) {
    SCOPED_TRACE(c.when);
    BotBattle b;
    ASSERT_NO_FATAL_FAILURE(b.Load());
    bool pressed = false;
    // waitLeft follows the clock through every card phase, and waitLeftAtPlay keeps its last value
    // for the phase under test. If that phase never showed a clock value, -1 would fail the check
    // at the end.
    int32_t waitLeft = -1, waitLeftAtPlay = -1;
    ASSERT_TRUE(b.Run(
        [&] {
          BattleManager& bm = b.Manager();
          // The case that waits for round 3 has to get past the round-2 hint, which would
          // otherwise hold the battle until the run timed out.
          if (b.HintHolds()) b.Overlay()->OnClickActon();
          // One press only: a press repeated on later frames could cut short a phase the case
          // means to let run out.
          if (!pressed && c.pressNow(b)) {
            pressed = true;
            b.Screen().OnClickTimerSkipButton();
          }
          // Play sets the card-phase clock back to full: the phase's last value is the one before.
          if (bm.m_eCurrentBattleState == NT::BattleGameState_Wait) waitLeft = bm.WaitTime;
          // The round is checked too, since the fights of earlier rounds also reach Play.
          if (b.Agent().CurRound == c.round && bm.m_eCurrentBattleState == NT::BattleGameState_Play) {
            waitLeftAtPlay = waitLeft;
            return true;
          }
          // The other card phases run out by themselves.
          return false;
        },
        300));
    // A phase left to run out would have far less on its clock; with 5 or more left at most 10 of
    // the 15 were used.
    EXPECT_GE(waitLeftAtPlay, 5);  // of 15
    // The press is used up by the phase it ended, so the following card phase keeps its full time.
    EXPECT_FALSE(b.Agent().skip);
  }
}

// Confirming the skip panel in the bot battle records the skip and leaves the battle for the lobby,
// whose closing step the recorded skip then selects.
TEST(BotBattle, ConfirmingSkipLeavesTheBattleForTheLobby) {
  BotBattle b;
  ASSERT_NO_FATAL_FAILURE(b.Load());
  // The overlay holds the skip button, so it has to be up before the click; round 1 shows that the
  // script has begun.
  ASSERT_TRUE(b.Run([&] { return b.Overlay() && b.Agent().CurRound == 1; }, 30));
  TutorialBattleUI* overlay = b.Overlay();
  ASSERT_TRUE(engine::ui::EventSystem::Click(overlay->GetObject().Find("SkipBtn"))) << b.log.All();
  // One frame passes between the clicks, so the panel is open before its OK button is looked up
  // and pressed.
  b.Step();
  ASSERT_TRUE(overlay->SkipPopup->ActiveSelf());
  ASSERT_TRUE(engine::ui::EventSystem::Click(overlay->SkipPopup->Find("OkBtn")));

  // Waits for both the lobby's load and the end of the battle manager, as the checks below are
  // about what is left after the battle.
  ASSERT_TRUE(b.Run([&] { return !b.scenesLoaded.empty() && !BattleManager::Exists(); }, 10))
      << engine::ui::DumpVisibleTree();
  EXPECT_EQ(b.scenesLoaded, std::vector<std::string>{"LobbyScene"});
  EXPECT_TRUE(UserInfoManager::Instance()->CheckTutorial(TutorialID::SkipTutorial));
  // A skip is recorded under its own tutorial bit and does not count as a win.
  EXPECT_FALSE(b.Won());
  EXPECT_FALSE(b.Agent().tutorialBattleUI);
  EXPECT_EQ(engine::ui::DumpVisibleTree().find("SkipPopup"), std::string::npos);
}

// The bot's losses do not hang on what the player fields: with the hint's charge the win comes in
// round 5, as with the full deck, even when the player has no piece to put on the board.
TEST(BotBattle, DecksWithoutCharacterCardsOrWithoutAnyCardStillReachTheWin) {
  struct Case {
    const char* name;
    std::vector<int32_t> deck;
    const char* logged;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"supports only", {2001000, 2002000, 2003000, 2004000}, "no Character card; any card is dealt"},
           {"empty", {}, "the current deck holds no card to deal"}}) {
    SCOPED_TRACE(c.name);
    BotBattle b(c.deck);
    ASSERT_NO_FATAL_FAILURE(b.Load());
    const Outcome out = PlayToTheWin(b, Charge::AtHint);
    EXPECT_EQ(out.wonAfter, 5);
    EXPECT_TRUE(b.log.Contains(c.logged));
    // Neither deck can put a character in the hand, so the round start finds nothing to move to
    // the empty board and logs it.
    EXPECT_TRUE(b.log.Contains("no Character card to put on the empty board"));
  }
}

TEST(BotBattle, TheRandomCardComesFromTheDecksFilledSlotsAndPrefersCharactersWhenAsked) {
  // Three cards go into the first deck slots and any further slots stay null, so a draw has to
  // pass over those.
  BotBattle b({2001000, 1006000, 2002000});
  UserInfoManager& user = *UserInfoManager::Instance();
  // Level 3 differs from the level 1 the fixture gives its cards, so the checks below show that
  // the level is taken from the deck slot and not set to a default.
  user.UserDeckCard[0][1]->SetCardData(1006000, 1, 3);
  TutorialAgent& agent = *TutorialAgent::Instance();
  std::vector<int32_t> any;
  // With even odds, 40 draws would miss one of the three cards less than once in a million runs,
  // and the fixture's fixed seed makes the draws repeatable.
  for (int i = 0; i < 40; ++i) {
    const std::optional<CardInfo> character = agent.RandomCard(true);
    ASSERT_TRUE(character);
    EXPECT_EQ(character->m_iCardID, 1006000);
    EXPECT_EQ(character->m_iCardGrade, 1);
    EXPECT_EQ(character->m_iCardLevel, 3);
    const std::optional<CardInfo> card = agent.RandomCard(false);
    ASSERT_TRUE(card);
    any.push_back(card->m_iCardID);
  }
  // std::unique drops only neighbouring duplicates, so the ids are sorted first; this also puts
  // them in the order of the expected list.
  std::ranges::sort(any);
  any.erase(std::unique(any.begin(), any.end()), any.end());
  EXPECT_EQ(any, (std::vector<int32_t>{1006000, 2001000, 2002000}));  // never an empty slot
  // With every slot null there is nothing to fall back on, so even the draw that prefers
  // characters returns no card.
  user.UserDeckCard[0] = {};
  EXPECT_FALSE(agent.RandomCard(true));
}

}  // namespace
}  // namespace tavoril
