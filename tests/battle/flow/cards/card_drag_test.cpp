// Drags as a finger makes them, through the routed input: each sends exactly its request to the
// loopback server, or nothing (and, for a refusal, shows its ticker).
#include <gtest/gtest.h>

#include <functional>

#include "battle/field/grid/grid_manager.h"
#include "testing/deliver_message.h"
#include "tests/battle/flow/cards/card_net_fixture.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using TBL::E_CARDTYPE;

// What the server read of the drop: the message id and its slot fields.
struct Sent {
  uint16_t id = 0;
  // The order depends on the message, as set in Read: destination before source for swap, support
  // and combine, but the card's own slot before the target cell for traps and utility cards.
  std::vector<int32_t> fields;
  bool operator==(const Sent&) const = default;
};
// GoogleTest finds this by argument-dependent lookup and prints the id and fields on a mismatch
// instead of raw bytes.
void PrintTo(const Sent& s, std::ostream* os) { *os << "packet " << s.id << " " << ::testing::PrintToString(s.fields); }

template <typename T>
uint16_t IdOf() {
  return MessageTraits<T>::id;
}

// An id outside the six handled here gives empty fields, so such a message still differs by its
// id.
Sent Read(const loopback::ReceivedFrame& f) {
  Sent s{f.id, {}};
  auto* p = f.payload.data();
  // GetRoot does not check the buffer's type, so the id must pick the message before anything is
  // read from it.
  if (f.id == IdOf<NT::C2S_Battle_Zone_Card_Swap>()) {
    auto* m = flatbuffers::GetRoot<NT::C2S_Battle_Zone_Card_Swap>(p);
    // Destination first: {kBattle, 5, kDeck, 2} is hand slot 2 dropped on board cell 5.
    s.fields = {m->DestCardSlotType(), m->DestCardSlotIndex(), m->SrcCardSlotType(), m->SrcCardSlotIndex()};
  } else if (f.id == IdOf<NT::C2S_Battle_Zone_Card_AddSupport>()) {
    auto* m = flatbuffers::GetRoot<NT::C2S_Battle_Zone_Card_AddSupport>(p);
    s.fields = {m->DestCardSlotType(), m->DestCardSlotIndex(), m->SrcCardSlotType(), m->SrcCardSlotIndex()};
  } else if (f.id == IdOf<NT::C2S_Battle_Zone_Card_Combine>()) {
    auto* m = flatbuffers::GetRoot<NT::C2S_Battle_Zone_Card_Combine>(p);
    s.fields = {m->DestCardSlotType(), m->DestCardSlotIndex(), m->SrcCardSlotType(), m->SrcCardSlotIndex()};
  } else if (f.id == IdOf<NT::C2S_Battle_Zone_Card_Delete>()) {
    auto* m = flatbuffers::GetRoot<NT::C2S_Battle_Zone_Card_Delete>(p);
    s.fields = {m->DeleteCardSlotType(), m->DeleteCardSlotIndex()};
  } else if (f.id == IdOf<NT::C2S_Battle_Zone_Placement_BattleTrap>()) {
    auto* m = flatbuffers::GetRoot<NT::C2S_Battle_Zone_Placement_BattleTrap>(p);
    // The card's slot comes first here, then the cell: {kDeck, 0, 33} is the trap in hand slot 0
    // placed on cell 33.
    s.fields = {m->TrapCardSlotType(), m->TrapCardSlotIndex(), m->TrapPositionIndex()};
  } else if (f.id == IdOf<NT::C2S_Battle_Zone_Placement_UtilCard>()) {
    auto* m = flatbuffers::GetRoot<NT::C2S_Battle_Zone_Placement_UtilCard>(p);
    s.fields = {m->UtilCardSlotType(), m->UtilCardSlotIndex(), m->UtilPositionIndex()};
  }
  return s;
}

// The protocol calls the hand Deck and the board Battle.
constexpr int32_t kDeck = NT::CardSlotType_Deck, kBattle = NT::CardSlotType_Battle;

// One gesture and its outcome. RunDrag calls drag once the connection is up, and after once the
// server has read everything the drop sent.
struct DragCase {
  const char* what;
  std::function<void(CardDragScene&)> drag;  // sets the cards and drags
  std::optional<Sent> expected;              // none: nothing reaches the server
  std::string ticker;                        // a text the drop shows
  std::function<void(CardDragScene&)> after = {};  // what the slots show afterwards
};

// Runs one drag on a fresh scene; after it, a skip request marks the end of what the drop sent.
void RunDrag(const DragCase& c) {
  SCOPED_TRACE(c.what);
  CardDragScene scene;
  loopback::GameServer server;
  std::vector<Sent> seen;
  server.ExpectConnect();
  // The server's script is ordered: the expected request, if there is one, then the skip. A drop
  // that should send nothing has the skip as its first message, so any stray request fails the
  // script.
  if (c.expected) server.Expect(c.expected->id, [&](const loopback::ReceivedFrame& f) { seen.push_back(Read(f)); });
  server.Expect<NT::C2S_Battle_Zone_Skip_Waittime>();
  server.Start();
  bool connected = false;
  scene.client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { connected = true; });
  // The drag must wait for the connection, since a drop without one cannot send its request.
  ASSERT_TRUE(scene.client.Pump([&] { return connected; }));

  c.drag(scene);
  EXPECT_FALSE(scene.drag->CurSlot);  // the drag is over either way
  scene.client.network->SendBattleZoneSkipWaitTime(true);
  // Messages arrive in the order they were sent, so once the skip is in, whatever the drop sent
  // has been read too. This is how the absence of a request is shown without waiting for a
  // timeout.
  ASSERT_TRUE(scene.client.Pump([&] { return server.Done(); }));
  EXPECT_TRUE(server.Failures().empty()) << (server.Failures().empty() ? "" : server.Failures()[0]);
  if (c.expected) {
    EXPECT_EQ(seen, std::vector<Sent>{*c.expected});
  }
  if (!c.ticker.empty()) {
    EXPECT_TRUE(scene.client.Shows(c.ticker)) << scene.client.Screen();
  }
  if (c.after) c.after(scene);
  // The flag lives on the shared UI manager and is cleared only after the checks, so the next case
  // starts outside the tutorial.
  UIManager::Instance()->IsTutorial = false;
}

TEST(CardDrag, EachRoutedDropSendsItsOneRequestOrNothing) {
  const uint16_t swap = IdOf<NT::C2S_Battle_Zone_Card_Swap>(), combine = IdOf<NT::C2S_Battle_Zone_Card_Combine>(),
                 support = IdOf<NT::C2S_Battle_Zone_Card_AddSupport>(), del = IdOf<NT::C2S_Battle_Zone_Card_Delete>(),
                 trap = IdOf<NT::C2S_Battle_Zone_Placement_BattleTrap>(),
                 util = IdOf<NT::C2S_Battle_Zone_Placement_UtilCard>();
  const DragCase cases[] = {
      {"hand 2 onto the empty own cell 5",
       [](CardDragScene& s) {
         // The comparison adds 1 for the last slot only, so hand slots 0 and 1 hold card 7 and
         // slot 2 holds card 8.
         for (int i = 0; i < 3; ++i) s.Put(s.HandSlot(i), 7 + (i == 2), 1);
         s.Drag(s.At(s.HandSlot(2)), s.At(s.BoardSlot(5)));
       },
       Sent{swap, {kBattle, 5, kDeck, 2}}, ""},
      {"board 1 onto the empty own cell 5",
       [](CardDragScene& s) {
         s.Put(s.BoardSlot(1), 7, 1);
         s.Put(s.HandSlot(0), 8, 1);
         s.Drag(s.At(s.BoardSlot(1)), s.At(s.BoardSlot(5)));
       },
       Sent{swap, {kBattle, 5, kBattle, 1}}, ""},
      {"board 3 onto the same card at cell 6 combines",
       [](CardDragScene& s) {
         // Both the id and the grade match, which makes the drop a combine and not a swap.
         s.Put(s.BoardSlot(3), 7, 2);
         s.Put(s.BoardSlot(6), 7, 2);
         s.Drag(s.At(s.BoardSlot(3)), s.At(s.BoardSlot(6)));
       },
       Sent{combine, {kBattle, 6, kBattle, 3}}, ""},
      {"board 3 onto the same card of another grade swaps",
       [](CardDragScene& s) {
         s.Put(s.BoardSlot(3), 7, 2);
         // Grade 3 against grade 2: the same id is not enough to combine, so the two cards change
         // places.
         s.Put(s.BoardSlot(6), 7, 3);
         s.Drag(s.At(s.BoardSlot(3)), s.At(s.BoardSlot(6)));
       },
       Sent{swap, {kBattle, 6, kBattle, 3}}, ""},
      {"a buff from hand 1 onto the character at cell 4",
       [](CardDragScene& s) {
         s.Put(s.BoardSlot(4), 7, 2);
         s.Put(s.HandSlot(0), 8, 1);
         s.Put(s.HandSlot(1), 31, 1, E_CARDTYPE::Support);
         s.Drag(s.At(s.HandSlot(1)), s.At(s.BoardSlot(4)));
       },
       Sent{support, {kBattle, 4, kDeck, 1}}, ""},
      {"a trap from hand 0 onto the enemy cell 33",
       [](CardDragScene& s) {
         s.Put(s.HandSlot(0), 40, 1, E_CARDTYPE::Trap);
         // A trap may go onto the enemy half, whereas the character dropped on cell 30 further
         // down goes back.
         s.Drag(s.At(s.HandSlot(0)), s.At(s.BoardSlot(33)));
       },
       Sent{trap, {kDeck, 0, 33}}, ""},
      {"a utility card from hand 1 onto cell 12",
       [](CardDragScene& s) {
         s.Put(s.HandSlot(0), 7, 1);
         s.Put(s.HandSlot(1), 50, 1, E_CARDTYPE::Util);
         s.Drag(s.At(s.HandSlot(1)), s.At(s.BoardSlot(12)));
       },
       Sent{util, {kDeck, 1, 12}}, ""},
      {"hand 1 into the trash while a character stays on the board",
       [](CardDragScene& s) {
         // Another character has to stay on the board here; the case with the only character shows
         // the trash being refused.
         s.Put(s.BoardSlot(2), 7, 1);
         s.ui->arrangement = 1;
         s.Put(s.HandSlot(0), 8, 1);
         s.Put(s.HandSlot(1), 31, 1, E_CARDTYPE::Support);
         s.Drag(s.At(s.HandSlot(1)), CardDragScene::kTrash);
       },
       Sent{del, {kDeck, 1}}, ""},
      {"board 2 back into the hand at the placeholder",
       [](CardDragScene& s) {
         s.Put(s.BoardSlot(2), 7, 1);
         s.Put(s.HandSlot(0), 8, 1);
         s.Put(s.HandSlot(1), 8, 2);
         // Read before the drag begins, because the hand's layout can shift once a card comes in
         // over it.
         const engine::Vec2 hand = s.At(s.HandSlot(1));
         // The path leaves the board downwards and ends 210 to the right of the second hand card.
         // The placeholder then stands third, so the swap names hand slot 2 as its destination.
         s.DragAlong(s.At(s.BoardSlot(2)), {s.At(s.BoardSlot(2)) + engine::Vec2{0, -20}, {hand.x + 200, hand.y},
                                            {hand.x + 210, hand.y}, {hand.x + 210, hand.y}});
       },
       Sent{swap, {kDeck, 2, kBattle, 2}}, ""},
      {"hand 2 dropped left on the same first card combines, with no placeholder on the way",
       [](CardDragScene& s) {
         s.Put(s.HandSlot(0), 7, 1);
         s.Put(s.HandSlot(1), 8, 1);
         s.Put(s.HandSlot(2), 7, 1);
         // Both places are read before the press, as lifting a card out of the hand can move the
         // others.
         const engine::Vec2 from = s.At(s.HandSlot(2)), first = s.At(s.HandSlot(0));
         // The pointer events are queued one by one, a frame apart, so that the placeholder can be
         // looked at between the last move and the release.
         engine::ui::EventSystem::QueuePointerMove(from);
         s.client.world.Step(CardDragScene::kStep);
         engine::ui::EventSystem::QueuePointerDown(from);
         s.client.world.Step(CardDragScene::kStep);
         for (engine::Vec2 p : {engine::Vec2{from.x - 20, from.y}, engine::Vec2{first.x - 80, first.y}}) {
           engine::ui::EventSystem::QueuePointerMove(p);
           s.client.world.Step(CardDragScene::kStep);
         }
         // Hand slots 0 and 2 hold the same card and grade, so the pointer, 80 to the left of the
         // first card, means a combine and no gap is opened for an insertion.
         EXPECT_FALSE(s.drag->nullCard->GetObject().ActiveSelf());
         engine::ui::EventSystem::QueuePointerUp({first.x - 80, first.y});
         s.client.world.Step(CardDragScene::kStep);
       },
       Sent{combine, {kDeck, 0, kDeck, 2}}, ""},
      {"a character from the hand onto an enemy cell goes back",
       [](CardDragScene& s) {
         s.Put(s.HandSlot(0), 7, 1);
         s.Drag(s.At(s.HandSlot(0)), s.At(s.BoardSlot(30)));
       },
       std::nullopt, ""},
      {"a grade-3 upgrade onto a grade-2 character is refused with its ticker",
       [](CardDragScene& s) {
         s.Put(s.BoardSlot(4), 7, 2);
         // The upgrade's grade 3 does not match the character's grade 2, so nothing is sent and
         // the drop shows its ticker.
         s.Put(s.HandSlot(0), 30, 3, E_CARDTYPE::Support);
         s.Drag(s.At(s.HandSlot(0)), s.At(s.BoardSlot(4)));
       },
       std::nullopt, "적용할 수 없는 카드입니다"},
      {"a character onto an empty cell of a full board is refused with its ticker",
       [](CardDragScene& s) {
         // The hook answers that the board has no room, so the case need not fill the cells with
         // cards.
         CardPhaseHooks::CheckArrangement = [] { return false; };
         s.Put(s.HandSlot(0), 7, 1);
         s.Drag(s.At(s.HandSlot(0)), s.At(s.BoardSlot(5)));
       },
       std::nullopt, "더 놓을 자리가 없습니다"},
      {"the only character into the trash is kept",
       [](CardDragScene& s) {
         s.Put(s.BoardSlot(2), 7, 1);
         s.ui->arrangement = 1;
         // The recording screen is told directly that this is the last character, and the drop
         // into the trash then sends nothing.
         s.ui->lastCharacterCard = true;
         s.Drag(s.At(s.BoardSlot(2)), CardDragScene::kTrash);
       },
       std::nullopt, ""},
  };
  for (const DragCase& c : cases) RunDrag(c);
}

TEST(CardDrag, TheTutorialAppliesSwapsAndDeletesAtOnceAndStillSendsPlacements) {
  const DragCase cases[] = {
      {"hand 0 onto cell 5 exchanges the two",
       [](CardDragScene& s) {
         // Set inside the drag, after RunDrag has connected, so only the drop itself sees the
         // tutorial. RunDrag clears it again.
         UIManager::Instance()->IsTutorial = true;
         s.Put(s.HandSlot(0), 7, 2);
         s.Put(s.HandSlot(1), 8, 1);
         s.Drag(s.At(s.HandSlot(0)), s.At(s.BoardSlot(5)));
       },
       std::nullopt, "",
       [](CardDragScene& s) {
         // No answer comes from a server here, so the card's id and grade in cell 5 can only have
         // been put there by the client.
         EXPECT_EQ(s.BoardSlot(5).m_CardInfo.m_iCardID, 7);
         EXPECT_EQ(s.BoardSlot(5).m_CardInfo.m_iCardGrade, 2);
         EXPECT_FALSE(s.HandSlot(0).m_CardInfo.IsValid());
         EXPECT_EQ(s.drag->list.size(), 1u);  // the emptied hand slot stays parked
         EXPECT_FALSE(s.BoardSlot(5).card->GetObject().ActiveSelf());  // dropping
         // A quarter of a second is enough for the drop to finish, after which the card is visible
         // and the slot's drop mark is cleared.
         s.client.world.Advance(0.25f, CardDragScene::kStep);
         EXPECT_TRUE(s.BoardSlot(5).card->GetObject().ActiveSelf());
         EXPECT_FALSE(s.BoardSlot(5).IsCardDrop);
       }},
      {"a grade-3 card into the trash gives 54 soul points",
       [](CardDragScene& s) {
         UIManager::Instance()->IsTutorial = true;
         UserInfoManager::Instance()->AccountUID = 77;
         CardPhaseHooks::AddBattleUserSoulPoint = [&s](int32_t uaid, int32_t points, bool fromUser) {
           // The three arguments are folded into one number for the recorded call: user 77, 54
           // points and a false flag give 77 * 1000 + 54 + 0 = 77054.
           s.ui->GoldActon(uaid * 1000 + points + (fromUser ? 1 : 0));  // noted by the screen
         };
         s.Put(s.BoardSlot(1), 7, 1);
         s.ui->arrangement = 1;
         s.Put(s.HandSlot(0), 8, 3);
         s.Drag(s.At(s.HandSlot(0)), CardDragScene::kTrash);
       },
       std::nullopt, "",
       [](CardDragScene& s) {
         // The count is asserted first, since the next check reads the first recorded call.
         ASSERT_EQ(s.ui->CountOf("GoldActon"), 1u);
         EXPECT_EQ(s.ui->CallsOf("GoldActon")[0].args, "77054");
         EXPECT_FALSE(s.HandSlot(0).m_CardInfo.IsValid());
         EXPECT_FALSE(s.drag->PlayCardDestoryEffect());
       }},
      {"a trap is placed by the server even here",
       [](CardDragScene& s) {
         UIManager::Instance()->IsTutorial = true;
         s.Put(s.HandSlot(0), 40, 1, E_CARDTYPE::Trap);
         // Placements are not applied locally in the tutorial, so unlike the two cases above this
         // one expects a request.
         s.Drag(s.At(s.HandSlot(0)), s.At(s.BoardSlot(21)));
       },
       Sent{IdOf<NT::C2S_Battle_Zone_Placement_BattleTrap>(), {kDeck, 0, 21}}, ""},
  };
  for (const DragCase& c : cases) RunDrag(c);
}

}  // namespace
}  // namespace tavoril

namespace tavoril {
namespace {

TEST(CardDrag, ASwapThatCannotBeSentPutsTheCardBackInTheHand) {
  CardDragScene scene;  // never connected
  scene.Put(scene.HandSlot(0), 8, 1);
  scene.Put(scene.HandSlot(1), 7, 1);
  // The drop itself is valid, an own empty cell for a character, so only the missing connection
  // can make it fail.
  scene.Drag(scene.At(scene.HandSlot(1)), scene.At(scene.BoardSlot(5)));
  EXPECT_FALSE(scene.drag->CurSlot);
  // Both cards must be in the hand list again; the assert also guards the read of its second entry
  // below.
  ASSERT_EQ(scene.drag->list.size(), 2u);
  EXPECT_EQ(scene.drag->list[1].get(), &scene.HandSlot(1));  // back at its place
  EXPECT_EQ(scene.HandSlot(1).index, -1);
  // The target cell was not filled ahead of the send, so there is nothing to undo on the board.
  EXPECT_FALSE(scene.BoardSlot(5).m_CardInfo.IsValid());
}

TEST(CardDrag, TheTrapPreviewStaysOnTheBoardOfTheMapsOwnSize) {
  CardDragScene scene;
  // Emptied first, so the table holds just the two maps given here, of five and four columns.
  TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
  TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([
    {"ID": 1, "RowCount": 8, "ColumnCount": 5, "CellWidth": 2, "CellHeight": 2},
    {"ID": 2, "RowCount": 10, "ColumnCount": 4, "CellWidth": 2, "CellHeight": 2}])");
  // The grid is laid out again from map 2; a new table alone would leave the earlier board size in
  // use.
  GridManager::Instance()->InitializeMapData(2, false);
  scene.drag->SetTrapChecker(TBL::E_TARGETRANGETYPE::Cross);
  // Cell 3 is column 3 of row 0. The cross keeps 3 itself, 2 to its left and 3 + 4 = 7 in the next
  // row. Its right arm would be cell 4, which starts the next row, and its lower arm falls off the
  // board.
  scene.drag->DisplayTrapChecker(3);  // the last column of a four-column board
  auto marks = scene.ui->CallsOf("SetSkillChecker");
  ASSERT_EQ(marks.size(), 1u);
  // Only the text up to the first closing bracket, the list of cells, is compared. Without a
  // bracket, find gives npos, npos + 1 wraps to 0 and the empty text fails the check.
  EXPECT_EQ(marks[0].args.substr(0, marks[0].args.find(']') + 1), "[3, 2, 7]");
  EXPECT_EQ(scene.drag->nowPos, (engine::Vec2{3, 0}));
}

TEST(CardDrag, ARefusedMoveFromTheBoardIntoTheHandLeavesTheHandAsItWas) {
  CardDragScene scene;  // the request goes nowhere; the answer comes through the dispatch
  scene.client.network->SetBattleZoneType(NT::BattleZoneType_PVP_Matching);
  scene.Put(scene.BoardSlot(2), 7, 1);
  scene.Put(scene.HandSlot(0), 8, 1);
  Deliver<NT::S2C_Battle_Zone_Card_Swap>([](flatbuffers::FlatBufferBuilder& b) {
    // An id of 0 makes the other two numbers 0 as well, which describes an empty slot.
    auto card = [&b](int32_t id) {
      return NT::CreateBattleCardInfo(b, NT::CreateCardInfo(b, id, id ? 1 : 0, id ? 1 : 0));
    };
    // The reply names the slots as they were before the move: hand slot 1 empty and board cell 2
    // still holding card 7. Applying the move, or adding the empty slot to the hand, would break
    // the checks below.
    return NT::CreateS2C_Battle_Zone_Card_Swap(b, 3, NT::CardSlotType_Deck, 1, card(0), NT::CardSlotType_Battle, 2,
                                               card(7));
  });
  ASSERT_EQ(scene.drag->list.size(), 1u);
  EXPECT_EQ(scene.drag->list[0].get(), &scene.HandSlot(0));
  EXPECT_EQ(scene.drag->CardCountText->GetText(), "1/10");
  // An empty hand slot must stay outside the grid, or the layout would keep a gap for it.
  EXPECT_NE(scene.HandSlot(1).GetObject().Parent(), &scene.drag->gridLayoutGroup->GetObject());
  EXPECT_EQ(scene.BoardSlot(2).m_CardInfo.m_iCardID, 7);
}

// A request whose answer never comes keeps its card out of sight only until the battle's state
// next changes: then the card shows where it was.
TEST(CardDrag, ACardWhoseRequestIsNeverAnsweredShowsAgainAtTheNextStateChange) {
  struct Case {
    const char* what;
    bool fromHand;  // hand slot 1, else board cell 2; dropped on cell 5
  };
  // The two sources are hidden in different ways, a hand card by leaving the list and a board card
  // by its object being switched off, so both ways back are covered.
  for (const Case& c : {Case{"hand to board", true}, Case{"board to board", false}}) {
    SCOPED_TRACE(c.what);
    CardDragScene scene;
    loopback::GameServer server;
    server.ExpectConnect();
    server.Expect<NT::C2S_Battle_Zone_Card_Swap>();  // and never answered
    server.Start();
    bool connected = false;
    scene.client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { connected = true; });
    ASSERT_TRUE(scene.client.Pump([&] { return connected; }));
    scene.Put(scene.HandSlot(0), 8, 1);
    Slot& source = c.fromHand ? scene.HandSlot(1) : scene.BoardSlot(2);
    scene.Put(source, 7, 1);
    // A board card counts as shown when its object is active. A hand card must be second in the
    // list again, with the counter at 2/10.
    auto shown = [&] {
      if (source.IsBattleSlot) return source.card->GetObject().ActiveSelf();
      return scene.drag->list.size() == 2 && scene.drag->list[1].get() == &source &&
             scene.drag->CardCountText->GetText() == "2/10";
    };
    // Checked before the drag, so that the later false result is known to come from the drop.
    ASSERT_TRUE(shown());
    scene.Drag(scene.At(source), scene.At(scene.BoardSlot(5)));
    // The request has now reached the server, so the card is hidden by a pending request and not
    // by a failed send.
    ASSERT_TRUE(scene.client.Pump([&] { return server.Done(); }));
    EXPECT_FALSE(shown());  // waiting for the answer

    // The state change is delivered straight to the client, as the server's script has no reply in
    // it.
    Deliver<NT::S2C_Battle_Zone_Change_State>([](flatbuffers::FlatBufferBuilder& b) {
      return NT::CreateS2C_Battle_Zone_Change_State(b, NT::BattleGameState_Play, 1, 30, 0);
    });
    scene.client.world.Step(CardDragScene::kStep);
    EXPECT_TRUE(shown());
    EXPECT_EQ(source.m_CardInfo.m_iCardID, 7);
    // The move was never confirmed, so bringing the card back must not leave a copy on the target
    // cell.
    EXPECT_FALSE(scene.BoardSlot(5).m_CardInfo.IsValid());
  }
}

}  // namespace
}  // namespace tavoril
