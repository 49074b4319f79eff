// Automatic card setup against the scripted battle server: what each setup sends, in order, and
// how it stops. The virtual clock runs while the agent has no request out; while it waits for an
// answer only zero-length frames run, so every wait ends by the server's answer (or by Play).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/flow/auto_battle_play_agent.h"
#include "net/net_hooks.h"
#include "net/packet_handler.h"
#include "testing/deliver_message.h"
#include "testing/scripted_battle_server.h"
#include "tests/battle/flow/cards/card_net_fixture.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using TBL::E_CARDTYPE;
using Lines = std::vector<std::string>;

// Lets the hooks and the scripted server name a packet by its generated type, so the two cannot
// drift apart on a bare number.
template <typename T>
uint16_t IdOf() {
  return MessageTraits<T>::id;
}

// Character ids 100 and up, by class: 101 to 105 are class 3, 110 and 111 class 0.
constexpr int32_t kUpgrade = 30, kBuff = 31, kUtil = 50;

// Member order matters: `scripted` is built from `server`, and `bm` binds to the manager that
// `scene` has already made. All cards are dealt before Begin, so the agent finds a finished table
// on its first frame.
struct AutoSetup {
  CardDragScene scene;
  loopback::GameServer server;
  loopback::ScriptedBattleServer scripted{server.ExpectConnect()};  // serving once connected
  AutoBattlePlayAgent* agent = nullptr;
  BattleManager& bm = *scene.bm;

  AutoSetup() {
    TBL::CARDDATA_TABLE::Clear();
    TBL::CARDDATA_TABLE::LoadFromJson(R"([
      {"CardID": 101, "CardType": 0, "CardClassType": 3}, {"CardID": 102, "CardType": 0, "CardClassType": 3},
      {"CardID": 103, "CardType": 0, "CardClassType": 3}, {"CardID": 104, "CardType": 0, "CardClassType": 3},
      {"CardID": 105, "CardType": 0, "CardClassType": 3}, {"CardID": 110, "CardType": 0, "CardClassType": 0},
      {"CardID": 111, "CardType": 0, "CardClassType": 0},
      {"CardID": 30, "CardType": 1, "SupportType": 2}, {"CardID": 31, "CardType": 1, "SupportType": 1},
      {"CardID": 50, "CardType": 4}])");
    // A card request is out from its send until its answer has been handled.
    NetHooks::Sent = [this](uint16_t id, std::span<const uint8_t>) {
      // Each comparison adds 1 for the id that matches and 0 for the rest, so other packets, the
      // skip included, leave the count alone.
      for (uint16_t request : {IdOf<NT::C2S_Battle_Zone_Card_Swap>(), IdOf<NT::C2S_Battle_Zone_Card_Combine>(),
                               IdOf<NT::C2S_Battle_Zone_Card_AddSupport>(), IdOf<NT::C2S_Battle_Zone_Placement_UtilCard>()})
        outstanding += id == request;
    };
    // Mirrors the send hook with the answer ids. A request the server ignores is never taken off
    // the count again, so such a test has to clear it by hand.
    NetHooks::Handled = [this](uint16_t id) {
      for (uint16_t answer : {IdOf<NT::S2C_Battle_Zone_Card_Swap>(), IdOf<NT::S2C_Battle_Zone_Card_Combine>(),
                              IdOf<NT::S2C_Battle_Zone_Card_AddSupport>(), IdOf<NT::S2C_Battle_Zone_Placement_UtilCard>()})
        outstanding -= id == answer;
    };
  }
  // Both hooks captured `this` and live outside the fixture, so they are cleared before the
  // members they count into go away.
  ~AutoSetup() {
    NetHooks::Sent = nullptr;
    NetHooks::Handled = nullptr;
  }
  // Card requests sent but not yet answered. RunUntil reads it to choose between waiting for the
  // network and moving the virtual clock.
  int outstanding = 0;

  // Deals the card twice, to the client's slot and to the scripted server's own record, so that
  // both sides start from the same hand.
  void Hand(int slot, int32_t id, int32_t grade, E_CARDTYPE type = E_CARDTYPE::Character) {
    scene.Put(scene.HandSlot(slot), id, grade, type);
    scripted.SetHand(slot, {id, grade, 1, {}});
  }
  // The board counterpart of Hand; both sides get the card at level 1 and without supports.
  void Board(int cell, int32_t id, int32_t grade) {
    scene.Put(scene.BoardSlot(cell), id, grade);
    scripted.SetBoard(cell, {id, grade, 1, {}});
  }
  // The North player owns the upper half of the board.
  void SitNorth() {
    // Cells 20 to 39 become the player's own and 0 to 19 the enemy's. The slot types are rewritten
    // as well as the location, since the scene exists before this call.
    scene.client.network->SetLocationType(NT::BattleLocationType_North);
    for (auto& slot : scene.ui->UIWorldSlotList)
      slot->BattleSlotType = slot->SlotIndex >= 20 ? WorldSlotType::Mine : WorldSlotType::Enemy;
  }

  // Connects, puts the battle in round `round`'s card phase and switches automatic play on.
  void Begin(BattleRoundType type = BattleRoundType::Normal, int32_t round = 1) {
    // The ASSERT macros return from the function they stand in, which has to be void; that is why
    // Begin reports nothing to its caller.
    server.Start();
    bool connected = false;
    scene.client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { connected = true; });
    ASSERT_TRUE(scene.client.Pump([&] { return connected; }));
    // The card phase is in place before the button is clicked, so the agent's first frame already
    // sees it. No world step follows the click here, which leaves callers time to adjust the
    // agent.
    EnterWait(type, round);
    scene.ui->SetAutoButtonActive(true);
    scene.ui->OnClickAutoButton();
    agent = AutoBattlePlayAgent::Of(*scene.ui);
    ASSERT_NE(agent, nullptr);
  }
  // Also used alone to enter a later round. Clearing CompleteAutoProcess matters there: a true
  // value afterwards can then only come from the new setup.
  void EnterWait(BattleRoundType type, int32_t round) {
    bm.m_eCurrentBattleState = NT::BattleGameState_Wait;
    bm.m_eCurrentRoundType = type;
    bm.m_iBattleRound = round;
    bm.m_bRecvRandomCardDeck = bm.m_bDrawCardEffectComplete = true;
    bm.CompleteAutoProcess = false;
  }

  // Runs until `done` or `seconds` of virtual time have passed; true when `done` held.
  bool RunUntil(const std::function<bool()>& done, float seconds = 30) {
    auto& world = scene.client.world;
    // The header has no increment because only a world step costs virtual time; a successful pump
    // goes round again with `t` unchanged.
    for (float t = 0; t < seconds;) {
      if (done()) return true;
      if (server.Done()) break;  // the serving has stopped: nothing more will be answered
      // A pump that succeeds loops back to test `done` first. One that gives up falls through to a
      // step, so `t` still grows and the loop ends even if an answer never comes.
      if (outstanding > 0 && scene.client.Pump([&] { return outstanding == 0 || done(); })) continue;
      world.Step(CardDragScene::kStep);
      t += CardDragScene::kStep;
    }
    // Asked once more, as the last step or the last answer before the server stopped may have
    // fulfilled it.
    return done();
  }
  bool Sent(const std::string& line) {
    for (const std::string& l : scripted.RequestLines())
      if (l == line) return true;
    return false;
  }
  // The skip is the last request of a setup. The request log keeps growing over rounds, so this
  // marks the end of a setup only while none before it in the same fixture has skipped.
  bool RunSetup() {
    return RunUntil([&] { return Sent("skip true"); });
  }
  // The card phase's requests (the scene's own set-up request aside).
  Lines Requests() {
    Lines lines;
    for (std::string& line : scripted.RequestLines())
      if (!line.starts_with("packet")) lines.push_back(std::move(line));
    return lines;
  }

  void DeliverPlay() {
    // Hands the state change straight to the client, past the scripted server, so Play can arrive
    // while a request is still unanswered.
    Deliver<NT::S2C_Battle_Zone_Change_State>([](flatbuffers::FlatBufferBuilder& b) {
      return NT::CreateS2C_Battle_Zone_Change_State(b, NT::BattleGameState_Play, 1, 60, 0);
    });
  }
};

// `sent` is the complete expected list, the closing skip included, so an extra request fails a
// case just as a missing one does.
struct SetupCase {
  const char* what;
  std::function<void(AutoSetup&)> deal;
  Lines sent;
};

TEST(AutoBattlePlayAgent, EachSetupSendsItsRequestsInOrderThenSkips) {
  const SetupCase cases[] = {
      {"hand 0 and 1 and the board hold one grade-1 character: only hand 0 goes onto the board card",
       [](AutoSetup& s) {
         s.Hand(0, 110, 1);
         s.Hand(1, 110, 1);
         s.Board(2, 110, 1);  // already in its line
         // One character allowed and one arranged means a full board, so the card left in hand 1
         // is not moved there by the fill step.
         s.bm.MaxArrangement = 1;
         s.scene.ui->arrangement = 1;
       },
       {"combine Battle 2 <- Deck 0", "skip true"}},
      {"hand 2 and 5 hold one card, the board none: 2 goes onto 5",
       [](AutoSetup& s) {
         s.Hand(2, 110, 1);
         s.Hand(5, 110, 1);
         // With no room on the board the merged card stays in the hand; otherwise a swap to the
         // board would follow the combine.
         s.bm.MaxArrangement = 0;
       },
       {"combine Deck 5 <- Deck 2", "skip true"}},
      {"no room on the board: the fill step sends nothing",
       [](AutoSetup& s) {
         // Two different ids cannot combine, so the skip is all that remains.
         s.Hand(0, 110, 1);
         s.Hand(1, 111, 1);
         s.bm.MaxArrangement = 0;
       },
       {"skip true"}},
      {"five class-3 characters on the South side go to line 4 from its middle outwards",
       [](AutoSetup& s) {
         for (int i = 0; i < 5; ++i) s.Board(i, 101 + i, 1);
       },
       {"swap Battle 17 <- Battle 0", "swap Battle 18 <- Battle 1", "swap Battle 16 <- Battle 2",
        "swap Battle 19 <- Battle 3", "swap Battle 15 <- Battle 4", "skip true"}},
      {"the same on the North side of a 40-cell board",
       [](AutoSetup& s) {
         s.SitNorth();
         // Source and target are both mirrored as 39 minus the South cell: 39 - 17 = 22, 39 - 18 =
         // 21, 39 - 16 = 23, and so on.
         for (int i = 0; i < 5; ++i) s.Board(39 - i, 101 + i, 1);
       },
       {"swap Battle 22 <- Battle 39", "swap Battle 21 <- Battle 38", "swap Battle 23 <- Battle 37",
        "swap Battle 20 <- Battle 36", "swap Battle 24 <- Battle 35", "skip true"}},
      {"two utility cards of one id: the first is placed, at position 4",
       [](AutoSetup& s) {
         s.Hand(0, kUtil, 1, E_CARDTYPE::Util);
         s.Hand(3, kUtil, 2, E_CARDTYPE::Util);
       },
       {"util Deck 0 at 4", "skip true"}},
      {"a normal round places the character-upgrade support only",
       [](AutoSetup& s) {
         s.Board(2, 110, 1);
         s.Board(3, 111, 1);
         // The buff lies in the earlier hand slot on purpose: the only support sent comes from
         // slot 1, so the choice goes by support type and not by slot order.
         s.Hand(0, kBuff, 1, E_CARDTYPE::Support);
         s.Hand(1, kUpgrade, 1, E_CARDTYPE::Support);
         s.bm.MaxArrangement = 2;
         s.scene.ui->arrangement = 2;
       },
       {"support Battle 2 <- Deck 1", "skip true"}},
  };
  for (const SetupCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture for each case gives an empty request log and clears both card tables of the
    // case before.
    AutoSetup s;
    c.deal(s);
    s.Begin();
    ASSERT_TRUE(s.RunSetup()) << testing::PrintToString(s.Requests()) << testing::PrintToString(s.server.Failures());
    EXPECT_EQ(s.Requests(), c.sent);
    EXPECT_TRUE(s.bm.CompleteAutoProcess);
    EXPECT_FALSE(s.agent->auto_.IsRunning());
    EXPECT_EQ(s.scene.ui->CountOf("SetToggleCardSetupTimerSkip"), 1u);
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(s.server.Failures().empty()) << s.server.Failures().front();
  }
}

TEST(AutoBattlePlayAgent, AHardRoundPutsTheBuffSupportOnTheCharacterTheFightStreamDraws) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    // A second stream with the same seed foretells the agent's draw. That works only as long as
    // the target is the first thing the agent draws from its stream.
    engine::RandomStream probe(seed);
    const int32_t expected = probe.Range(1, 3) == 1 ? 2 : 3;  // the first or second own character
    AutoSetup s;
    s.Board(2, 110, 1);
    s.Board(3, 111, 1);
    s.Hand(0, kBuff, 1, E_CARDTYPE::Support);
    s.Hand(1, kUpgrade, 1, E_CARDTYPE::Support);
    s.bm.MaxArrangement = 2;
    s.scene.ui->arrangement = 2;
    engine::RandomStream stream(seed);
    s.Begin(BattleRoundType::Hard);
    // Possible only after Begin, which creates the agent, and early enough because no frame has
    // run since then.
    s.agent->SetRandomStream(stream);
    ASSERT_TRUE(s.RunSetup());
    // The upgrade still goes first and to the first character, as in a normal round; the buff
    // follows, and only its target depends on the draw.
    EXPECT_EQ(s.Requests(), (Lines{"support Battle 2 <- Deck 1",
                                   "support Battle " + std::to_string(expected) + " <- Deck 0", "skip true"}));
  }
}

TEST(AutoBattlePlayAgent, PlayWhileWaitingStopsTheSetupAndTheNextRoundStartsAfresh) {
  AutoSetup s;
  s.Hand(0, 110, 1);
  // The server still logs the ignored request, so Sent can find it, but it gives no answer and the
  // agent stays in its wait.
  s.scripted.Ignore(IdOf<NT::C2S_Battle_Zone_Card_Swap>(), true);
  s.Begin();
  ASSERT_TRUE(s.RunUntil([&] { return s.Sent("swap Battle 0 <- Deck 0"); }));
  ASSERT_TRUE(s.agent->isCardCommnadWait);

  s.DeliverPlay();
  EXPECT_FALSE(s.agent->auto_.IsRunning());
  // Left at 1, the count would make RunUntil pump for the lost answer instead of stepping the
  // clock.
  s.outstanding = 0;  // that swap is never answered
  // The condition never holds, so the full three seconds pass and a late request would show up in
  // the log.
  s.RunUntil([] { return false; }, 3);
  EXPECT_EQ(s.Requests(), Lines{"swap Battle 0 <- Deck 0"});  // nothing more, no skip
  EXPECT_FALSE(s.bm.CompleteAutoProcess);

  // The next round: the swap is answered now, and the setup runs through from its first step.
  s.scripted.Ignore(IdOf<NT::C2S_Battle_Zone_Card_Swap>(), false);
  s.EnterWait(BattleRoundType::Normal, 2);
  ASSERT_TRUE(s.RunSetup()) << testing::PrintToString(s.Requests());
  // The first line is left over from round 1. Round 2 sends the same swap again, then moves the
  // class-0 character from cell 0 to cell 2, in its own line.
  EXPECT_EQ(s.Requests(), (Lines{"swap Battle 0 <- Deck 0", "swap Battle 0 <- Deck 0", "swap Battle 2 <- Battle 0",
                                 "skip true"}));
  EXPECT_EQ(s.agent->round, 2);
}

TEST(AutoBattlePlayAgent, ARefusedSwapRunsItsPassAgainUntilPlay) {
  AutoSetup s;
  s.Board(2, 110, 1);
  // The hand card has the higher grade and the board is full, so the agent wants to exchange it
  // for the card on cell 2.
  s.Hand(0, 111, 2);
  s.bm.MaxArrangement = 1;
  s.scene.ui->arrangement = 1;
  s.scripted.Refuse(IdOf<NT::C2S_Battle_Zone_Card_Swap>(), true);
  s.Begin();
  const auto swaps = [&] {
    size_t n = 0;
    for (const std::string& line : s.Requests()) n += line == "swap Battle 2 <- Deck 0";
    return n;
  };
  // Three equal requests show that a refusal leads to another pass, not to the next step or the
  // skip.
  ASSERT_TRUE(s.RunUntil([&] { return swaps() >= 3; }));
  s.DeliverPlay();
  // Counted after Play, so a swap already sent by then is included and only later ones would
  // change the number.
  const size_t sent = s.Requests().size();
  s.RunUntil([] { return false; }, 3);
  EXPECT_EQ(s.Requests().size(), sent);
  for (const std::string& line : s.Requests()) EXPECT_EQ(line, "swap Battle 2 <- Deck 0");
  EXPECT_EQ(s.scene.HandSlot(0).m_CardInfo.m_iCardID, 111);  // the refusals left the slots as they were
}

TEST(AutoBattlePlayAgent, AnAnswerAfterTheAgentIsSwitchedOffStillRewritesTheSlots) {
  AutoSetup s;
  s.Begin();
  s.scene.client.world.Step(CardDragScene::kStep);  // the agent starts and hangs its handlers
  EXPECT_TRUE(s.bm.UsedAutoBattle);

  s.scene.ui->OnClickAutoButton();
  // The click alone is not enough for the checks below; one frame lets the removal of the
  // component take effect.
  s.scene.client.world.Step(CardDragScene::kStep);
  EXPECT_EQ(AutoBattlePlayAgent::Of(*s.scene.ui), nullptr);
  EXPECT_EQ(s.scene.ui->GetObject().GetComponent<AutoBattlePlayAgent>(), nullptr);

  // With no agent left to handle it, the slots have to be rewritten by the handlers that belong to
  // the battle itself. Card id 0 stands for the emptied hand slot.
  Deliver<NT::S2C_Battle_Zone_Card_Swap>([](flatbuffers::FlatBufferBuilder& b) {
    auto dest = NT::CreateBattleCardInfo(b, NT::CreateCardInfo(b, 110, 2, 1));
    auto src = NT::CreateBattleCardInfo(b, NT::CreateCardInfo(b, 0, 0, 0));
    return NT::CreateS2C_Battle_Zone_Card_Swap(b, 0, NT::CardSlotType_Battle, 4, dest, NT::CardSlotType_Deck, 0, src);
  });
  EXPECT_EQ(s.scene.BoardSlot(4).m_CardInfo.m_iCardID, 110);
  EXPECT_EQ(s.scene.BoardSlot(4).m_CardInfo.m_iCardGrade, 2);
}

}  // namespace
}  // namespace tavoril
