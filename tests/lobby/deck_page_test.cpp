/*
 * Tests the card side of the deck page: the sort orders, the look of the cells, placing a card by
 * tap or drag, switching decks and applying server messages. Most page tests open a DeckPage on
 * the same Collection() and act through clicks, then compare the cells with the requests the
 * loopback server received. A card placement changes nothing until an accepting reply arrives,
 * while a deck switch shows at once. Where a test claims that nothing was sent, NothingElseSent
 * sends a later request as a marker, so no waiting time has to be guessed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "lobby/deck/deck_card_sort.h"
#include "lobby/lobby_screens.h"
#include "net/network_manager.h"
#include "protocol/messages.h"
#include "tests/lobby/deck_fixture.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;

constexpr int32_t kKnight = 1001000;   // character, rating 1
constexpr int32_t kArcher = 1002000;   // character, rating 2
constexpr int32_t kMage = 1003000;     // character, rating 2
constexpr int32_t kVeteran = 1006000;  // character at the top level
constexpr int32_t kShield = 2001000;   // support
constexpr int32_t kBanner = 2002000;   // support
// Left out of Collection(), which is what makes its cell one of the cards not owned.
constexpr int32_t kUnowned = 1004000;

// One character and one support in the deck in use; two more decks.
loopback::UserLoadDescription Collection() {
  loopback::UserLoadDescription d = LobbyPlayer();
  // Each entry is id, level and copies: the knight is level 1 with 2 copies, the veteran level 15
  // with 30.
  d.cards = {{kKnight, 1, 2}, {kArcher, 3, 1}, {kMage, 1, 1}, {kVeteran, 15, 30}, {kShield, 1, 1}, {kBanner, 2, 1}};
  // A deck has eight cells and 0 marks an empty one. Deck 0 holds the knight in cell 0 and the
  // shield in cell 3, so the knight is its only character.
  d.decks = {{kKnight, 0, 0, kShield, 0, 0, 0, 0}, {kArcher, kMage, 0, 0, 0, 0, 0, 0}, std::vector<int32_t>(8, 0)};
  return d;
}

// The class has a default because the sort test does not order by it; with one class for all
// records it cannot affect the result.
CardDataInfo Record(int32_t id, int32_t rating, int32_t level, int32_t cls = 1) {
  CardDataInfo r;
  r.CardID = id;
  r.CardRating = rating;
  r.Level = level;
  r.CardClassType = cls;
  return r;
}

// Takes the records by value, so every call starts from the same unsorted input.
std::vector<int32_t> Sorted(std::vector<CardDataInfo> records, DeckCardSort order) {
  // The last argument yields the record that belongs to an element. Here the elements are records
  // themselves, and the explicit return type makes the lambda hand back a reference and not a
  // copy.
  SortDeckCards(records, order, [](const CardDataInfo& r) -> const CardDataInfo& { return r; });
  std::vector<int32_t> ids;
  for (const auto& r : records) ids.push_back(r.CardID);
  return ids;
}

TEST(DeckCardSort, TiesBreakAscendingWhateverTheFirstKeysDirection) {
  // The input has ties on both keys. By rating, 5, 4 and 2 share rating 2; levels 3, 1 and 1 put 5
  // last, and the ids put 2 before 4. By level, 5, 3 and 1 share level 3, and ratings 2, 1 and 3
  // give 3, 5, 1.
  const std::vector<CardDataInfo> records = {Record(5, 2, 3), Record(4, 2, 1), Record(3, 1, 3), Record(2, 2, 1),
                                             Record(1, 3, 3)};
  // Rating down, then level up, then id up.
  EXPECT_EQ(Sorted(records, DeckCardSort::CardGradeDessending), (std::vector<int32_t>{1, 2, 4, 5, 3}));
  // Level down, then rating up, then id up.
  EXPECT_EQ(Sorted(records, DeckCardSort::CardLevelDessending), (std::vector<int32_t>{3, 5, 1, 2, 4}));
}

// Result 0 accepts. The reply carries the whole content of the deck, not just the cell that
// changed.
std::vector<uint8_t> DeckReply(int32_t result, int32_t deck, std::vector<int32_t> ids) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_Deck_Update>([&](FB& b) {
    return NT::CreateS2C_User_Deck_Update(b, result, NT::Createst_deck_info(b, deck, b.CreateVector(ids)));
  }));
}

// Gives the received requests of one type in order of arrival. Keep the result in a variable while
// using Read, whose reference points into a frame's payload.
template <typename T>
std::vector<loopback::ReceivedFrame> SentOf(const LobbyFixture& f) {
  std::vector<loopback::ReceivedFrame> out;
  for (auto& frame : f.server.Received())
    if (frame.id == MessageId<T>()) out.push_back(std::move(frame));
  return out;
}

template <typename T>
const T& Read(const loopback::ReceivedFrame& frame) {
  // GetRoot does not check what the bytes hold, so the frame must already have been picked by the
  // message id of T.
  return *flatbuffers::GetRoot<T>(frame.payload.data());
}

// The mastery request goes after the action; once it is there, a request of the action would have
// arrived before it.
bool NothingElseSent(DeckPage& deck, uint16_t id, size_t expected) {
  // Mastery requests may have gone out before, so the wait is for one more than the present count;
  // waiting for a fixed 1 could end on an old one.
  const size_t marks = deck.f.SentCount(MessageId<NT::C2S_User_Mastery_Load>()) + 1;
  if (!NetworkManager::Instance()->SendLoadMastery()) return false;
  if (!deck.f.WaitSent(MessageId<NT::C2S_User_Mastery_Load>(), marks)) return false;
  // The count runs from the start of the connection, so expected includes the requests a test has
  // already caused.
  return deck.f.SentCount(id) == expected;
}

TEST(DeckPage, TheSortButtonStepsThroughTheSixOrdersWithTheirCaptionsAndArrows) {
  DeckPage deck;
  ASSERT_TRUE(deck.Open(Collection()));
  LobbyDeckInfo& page = *deck.Page();
  struct Step {
    DeckCardSort order;
    const char* caption;
    bool descending;
  };
  // The last row is grade descending again and the first is the step after it, so the six clicks
  // close the circle.
  for (const Step& s : std::initializer_list<Step>{{DeckCardSort::CardGradeAsending, "Button_Sorting01", false},
                                                   {DeckCardSort::CardLevelDessending, "Button_Sorting02", true},
                                                   {DeckCardSort::CardLevelAsending, "Button_Sorting02", false},
                                                   {DeckCardSort::CardClassDessending, "Button_Sorting03", true},
                                                   {DeckCardSort::CardClassAsending, "Button_Sorting03", false},
                                                   {DeckCardSort::CardGradeDessending, "Button_Sorting01", true}}) {
    ASSERT_TRUE(deck.f.Click(DeckPage::kCards + "/SortBtn"));
    EXPECT_EQ(page.sortOrder, s.order);
    EXPECT_EQ(page.CardSortText->GetText(), s.caption);
    EXPECT_EQ(page.DesendingArrow->GetObject().ActiveSelf(), s.descending);
    EXPECT_EQ(page.AsendingArrow->GetObject().ActiveSelf(), !s.descending);
  }
  // Level down: the top-level card leads the owned grid.
  ASSERT_TRUE(deck.f.Click(DeckPage::kCards + "/SortBtn"));
  ASSERT_TRUE(deck.f.Click(DeckPage::kCards + "/SortBtn"));
  // The sixth click ended on grade descending, the seventh gave grade ascending and this eighth
  // one level descending. The veteran is level 15 and the next highest, the archer, level 3.
  EXPECT_EQ(page.HaveCardList->Children().front()->Name(), "LobbyCard" + std::to_string(kVeteran));
}

TEST(DeckPage, CellsShowOwnershipDeckMembershipAndTheirCopies) {
  DeckPage deck;
  ASSERT_TRUE(deck.Open(Collection()));
  LobbyDeckInfo& page = *deck.Page();

  LobbyCard& unowned = *deck.Cell(kUnowned);
  EXPECT_EQ(unowned.GetObject().Parent(), page.NoneCardList.get());
  EXPECT_TRUE(unowned.Cover->GetObject().ActiveSelf());
  // A card that is not owned can still be selected, but the frame offers only its information.
  ASSERT_TRUE(deck.f.Click(DeckPage::NotOwned(kUnowned)));
  EXPECT_TRUE(page.SelectObj->ActiveSelf());
  EXPECT_TRUE(page.InfoBtn->GetObject().ActiveSelf());
  EXPECT_FALSE(page.UseCardBtn->GetObject().ActiveSelf());

  LobbyCard& inDeck = *deck.Cell(kKnight);
  EXPECT_TRUE(inDeck.IsDeck);
  EXPECT_TRUE(inDeck.Cover->GetObject().ActiveSelf());
  EXPECT_TRUE(inDeck.UseDeckCard->ActiveSelf());
  ASSERT_TRUE(deck.f.Click(DeckPage::Owned(kKnight)));
  EXPECT_TRUE(page.SelectObj->ActiveSelf());
  // A card in the deck opens the frame too, without Use. The next tap, on the mage, must bring the
  // button back, since all cells share the frame.
  EXPECT_FALSE(page.UseCardBtn->GetObject().ActiveSelf());
  ASSERT_TRUE(deck.f.Click(DeckPage::Owned(kMage)));
  EXPECT_TRUE(page.UseCardBtn->GetObject().ActiveSelf());

  // Two copies of two needed: the full look and the upgrade icon.
  EXPECT_EQ(inDeck.CardCountText->GetText(), "2 / 2");
  EXPECT_TRUE(inDeck.CardCountGaugeComplete->GetObject().ActiveSelf());
  EXPECT_FALSE(inDeck.CardCountGauge->GetObject().ActiveSelf());
  EXPECT_TRUE(inDeck.UpgradeIcon->ActiveSelf());
  // No next level at level 15.
  LobbyCard& top = *deck.Cell(kVeteran);
  EXPECT_EQ(top.CardCountText->GetText(), "MAX");
  EXPECT_TRUE(top.CardCountGaugeComplete->GetObject().ActiveSelf());
  // At the top level there is nothing to count towards, so the gauge is simply full.
  EXPECT_FLOAT_EQ(top.CardCountGauge->FillAmount(), 1);

  EXPECT_EQ(deck.DeckCell(0)->CardData->CardID, kKnight);
  EXPECT_EQ(deck.DeckCell(3)->CardData->CardID, kShield);
  EXPECT_FALSE(deck.DeckCell(1)->CardData);  // an id the collection does not know
}

TEST(DeckPage, UseThenADeckCellSendsThatSlotAndACollectionCellSendsNothing) {
  DeckPage deck;
  ASSERT_TRUE(deck.Open(Collection()));
  ASSERT_TRUE(deck.f.Click(DeckPage::Owned(kMage)));
  ASSERT_TRUE(deck.f.Click(DeckPage::kUse));
  EXPECT_TRUE(deck.Page()->SwapArea->ActiveSelf());
  // No reply is queued for the update, so the old card in cell 3 can be checked below without
  // racing the server.
  ASSERT_TRUE(deck.f.Click(DeckPage::DeckSlot(3)));
  ASSERT_TRUE(deck.f.WaitSent(MessageId<NT::C2S_User_Deck_Update>()));
  const auto sent = SentOf<NT::C2S_User_Deck_Update>(deck.f);
  ASSERT_EQ(sent.size(), 1u);
  const auto& update = Read<NT::C2S_User_Deck_Update>(sent[0]);
  // Mind the field names: the cell that was tapped, 3, travels in DeckIndex, while Slot is 0 here.
  EXPECT_EQ(update.Slot(), 0);
  EXPECT_EQ(update.DeckIndex(), 3);
  EXPECT_EQ(update.CardIndex(), kMage);
  // Nothing changes before the reply.
  EXPECT_EQ(deck.DeckCell(3)->CardData->CardID, kShield);
  EXPECT_FALSE(deck.Page()->SwapArea->ActiveSelf());

  ASSERT_TRUE(deck.f.Click(DeckPage::Owned(kMage)));
  ASSERT_TRUE(deck.f.Click(DeckPage::kUse));
  // A tap on another collection cell ends the placement without a request; the count stays at the
  // 1 from the first half.
  ASSERT_TRUE(deck.f.Click(DeckPage::Owned(kArcher)));
  EXPECT_FALSE(deck.Page()->SwapArea->ActiveSelf());
  EXPECT_TRUE(NothingElseSent(deck, MessageId<NT::C2S_User_Deck_Update>(), 1));
}

TEST(DeckPage, TheOnlyCharacterCardIsNotReplacedByASupport) {
  struct Case {
    int32_t support;
    bool inDeck;  // the support already fills a slot: the duplicate popup comes too
  };
  // Cell 0 holds the knight, the only character, so either support there would leave the deck
  // without one. The shield is in cell 3 as well and so breaks two rules, and both messages must
  // show.
  for (const Case& c : std::initializer_list<Case>{{kBanner, false}, {kShield, true}}) {
    SCOPED_TRACE(c.support);
    DeckPage deck;
    ASSERT_TRUE(deck.Open(Collection()));
    if (c.inDeck) {
      // Its cell offers no Use; the card info popup's Use places it all the same.
      deck.Page()->OnClickUseCard(deck.Cell(c.support));
      deck.f.world.Step();
    } else {
      ASSERT_TRUE(deck.f.Click(DeckPage::Owned(c.support)));
      ASSERT_TRUE(deck.f.Click(DeckPage::kUse));
    }
    ASSERT_TRUE(deck.f.Click(DeckPage::DeckSlot(0)));
    EXPECT_TRUE(deck.f.Shows("캐릭터 카드는\n반드시 1개 이상 있어야 합니다."));
    EXPECT_EQ(deck.f.Shows(LobbyDeckInfo::kDuplicateCard), c.inDeck);
    EXPECT_TRUE(NothingElseSent(deck, MessageId<NT::C2S_User_Deck_Update>(), 0));
  }
}

TEST(DeckPage, ADeckToggleSwitchesAtOnceAndSendsTheDeckNumberAsOneByte) {
  DeckPage deck;
  ASSERT_TRUE(deck.Open(Collection()));
  ASSERT_TRUE(deck.f.Click(DeckPage::Toggle(1)));
  // No reply is queued, so the new deck comes from the client alone. Deck 1 holds the archer and
  // the mage, hence the archer in cell 0 and the knight no longer marked.
  EXPECT_EQ(deck.Page()->CurrentToggle, 1);
  EXPECT_EQ(UserInfoManager::Instance()->CurDeckCardIndex, 1);
  EXPECT_EQ(deck.DeckCell(0)->CardData->CardID, kArcher);
  EXPECT_TRUE(deck.Cell(kArcher)->IsDeck);
  EXPECT_FALSE(deck.Cell(kKnight)->IsDeck);
  ASSERT_TRUE(deck.f.WaitSent(MessageId<NT::C2S_User_Deck_Change>()));
  const auto sent = SentOf<NT::C2S_User_Deck_Change>(deck.f);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Read<NT::C2S_User_Deck_Change>(sent[0]).NDeckID(), 1);
  // The last deck is not chosen from its toggle.
  EXPECT_FALSE(deck.Page()->DeckListToggle.back()->Enabled());
}

TEST(DeckPage, DeckRepliesChangeOnlyAKnownDeckAndOnlyWhenAccepted) {
  DeckPage deck;
  // Each request takes one reply, in this order: a refusal, an acceptance for deck 7 when only
  // decks 0 to 2 exist, and an acceptance for deck 0.
  deck.Answer<NT::C2S_User_Deck_Update>(DeckReply(3, 0, {kMage, 0, 0, kShield}));
  deck.Answer<NT::C2S_User_Deck_Update>(DeckReply(0, 7, {kMage}));
  deck.Answer<NT::C2S_User_Deck_Update>(DeckReply(0, 0, {kMage, 0, 0, kShield}));
  ASSERT_TRUE(deck.Open(Collection()));
  const uint16_t reply = MessageId<NT::S2C_User_Deck_Update>();
  // The wait counts all replies handled so far, so round i waits for i of them. The first two must
  // leave the mage out of the deck, or its cell would no longer offer Use in the next round. A
  // character replaces a character here, so the rule about the last one does not step in.
  for (size_t i = 1; i <= 3; ++i) {
    ASSERT_TRUE(deck.f.Click(DeckPage::Owned(kMage)));
    ASSERT_TRUE(deck.f.Click(DeckPage::kUse));
    ASSERT_TRUE(deck.ClickAndWait(DeckPage::DeckSlot(0), reply, i));
    deck.f.world.Step();
    SCOPED_TRACE(i);
    EXPECT_EQ(deck.DeckCell(0)->CardData->CardID, i < 3 ? kKnight : kMage);
    EXPECT_EQ(deck.Cell(kMage)->IsDeck, i == 3);
  }
}

TEST(DeckPage, ACardUpdateRedrawsItsCells) {
  DeckPage deck;
  ASSERT_TRUE(deck.Open(Collection()));
  // Sent without a request from the client, with level 2 and 5 copies for the knight.
  deck.f.server.Push(loopback::FrameOf(BuildMessage<NT::S2C_User_Card_Update>([](FB& b) {
    return NT::CreateS2C_User_Card_Update(b, 0, NT::Createst_card_info(b, kKnight, 2, 5));
  })));
  ASSERT_TRUE(deck.f.WaitHandled(MessageId<NT::S2C_User_Card_Update>()));
  EXPECT_EQ(deck.Cell(kKnight)->CardLevelText->GetText(), "LV 2");
  // The text does not repeat the count in the message: 5 copies at level 2 read as 3, while 2
  // copies at level 1 read as 2.
  EXPECT_EQ(deck.Cell(kKnight)->CardCountText->GetText(), "3 / 2");
  // The knight is shown twice, in the collection and in deck cell 0, and both cells have to follow
  // the update.
  EXPECT_EQ(deck.DeckCell(0)->CardLevelText->GetText(), "LV 2");
}

engine::Vec2 CentreOf(engine::Object* o) {
  auto& rect = engine::ui::RectOf(*o);
  return engine::ui::LocalPointToScreenPoint(rect, rect.GetRect().Center());
}

TEST(DeckPage, ThePlacedCardDraggedOntoADeckCellSendsThatSlot) {
  DeckPage deck;
  ASSERT_TRUE(deck.Open(Collection()));
  ASSERT_TRUE(deck.f.Click(DeckPage::Owned(kMage)));
  ASSERT_TRUE(deck.f.Click(DeckPage::kUse));
  // Looked up through its cell, which works wherever Use has put the card, while a path depends on
  // its parents.
  engine::Object* card = deck.Cell(kMage)->GetObject().Find("CardBtn");
  engine::Object* slot = engine::ui::EventSystem::FindByPath(DeckPage::DeckSlot(3));
  // CentreOf dereferences both objects, so they are checked first.
  ASSERT_TRUE(card && slot);
  ASSERT_TRUE(engine::ui::EventSystem::Drag(card, CentreOf(slot) - CentreOf(card), 5));
  ASSERT_TRUE(deck.f.WaitSent(MessageId<NT::C2S_User_Deck_Update>()));
  const auto sent = SentOf<NT::C2S_User_Deck_Update>(deck.f);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Read<NT::C2S_User_Deck_Update>(sent[0]).DeckIndex(), 3);
  EXPECT_EQ(Read<NT::C2S_User_Deck_Update>(sent[0]).CardIndex(), kMage);
  // The card is back in the collection and takes taps again.
  EXPECT_FALSE(deck.Page()->SwapArea->ActiveSelf());
  EXPECT_FALSE(deck.Cell(kMage)->PossibleDrag);
  EXPECT_TRUE(deck.Cell(kMage)->BG->raycastTarget);
}

TEST(DeckPage, ACellDraggedSidewaysSwipesTheLobbyToTheNextPage) {
  DeckPage deck;
  ASSERT_TRUE(deck.Open(Collection()));
  LobbyPanelHolder* hub = LobbyScreens::Instance().Hub();
  ASSERT_EQ(hub->curIndex, 1);
  // No placement is under way, so the drag belongs to the lobby and not to the card: 500 to the
  // left moves the hub from page 1 to page 2.
  ASSERT_TRUE(engine::ui::EventSystem::Drag(DeckPage::Owned(kKnight), {-500, 0}, 5));
  deck.f.world.Advance(1);
  EXPECT_EQ(hub->curIndex, 2);
  EXPECT_TRUE(NothingElseSent(deck, MessageId<NT::C2S_User_Deck_Update>(), 0));
}

// The mastery badge is redrawn each time the page comes back into view.
TEST(DeckPage, TheMasteryBadgeIsRedrawnWhenThePageIsShownAgain) {
  DeckPage deck;
  ASSERT_TRUE(deck.Open(Collection()));
  // Set directly in the user's data, with no server message, so it is the return of the page that
  // has to bring the new number onto the badge.
  UserInfoManager::Instance()->m_iMasteryPoint = 4;
  engine::Object& canvas = LobbyScreens::Instance().LobbyUICanvas()->GetObject();
  // Switching off the canvas hides the page through its parent; the page's own state is not
  // touched.
  canvas.SetActive(false);
  deck.f.world.Step();
  canvas.SetActive(true);
  // Checked without a step in between, so the badge must be redrawn during the activation itself.
  EXPECT_TRUE(deck.Page()->MasteryIcon->ActiveSelf());
  EXPECT_EQ(deck.Page()->MasteryPoint->GetText(), "4");
}

}  // namespace
}  // namespace tavoril
