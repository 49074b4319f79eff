// Slots and faces on the laid-out battle screen: grade stars, rating frames, glows, highlights
// while a card is dragged, the long-press tooltip, stacked support cards, the hand placeholder and
// the used-utility count.
#include <gtest/gtest.h>

#include "battle/flow/cards/skill_checker.h"
#include "battle/flow/cards/used_util_card.h"
#include "tests/battle/flow/cards/card_net_fixture.h"

namespace tavoril {
namespace {

namespace eui = engine::ui;
using TBL::E_CARDTYPE;

// Each test starts with a fresh CardDragScene, puts cards into its slots and then either calls a
// slot, face or effect directly or sends pointer events through the queue. Queued events and timed
// effects move on when the world steps, normally by 0.02 s, so checks on them follow a Step or an
// Advance. Results are read from active flags, colours, positions and the calls that the recording
// screen has logged. The data tables are static and outlive a test, so whatever loads rows has to
// see them cleared again. A missing image handle counts as hidden in the checks that use Shown.
bool Shown(const engine::Handle<eui::Image>& image) { return image && image->GetObject().ActiveSelf(); }

// The scene is a member, so its constructor has loaded the tables and laid out the screen before
// SetUp runs, and its destructor clears the card table after TearDown.
struct CardSlotTest : ::testing::Test {
  CardDragScene scene;

  void SetUp() override {
    // The scene has already loaded rows for some of the same ids, without ratings. They are
    // dropped first so that the rows below are the ones in force.
    TBL::CARDDATA_TABLE::Clear();
    TBL::CARDDATA_TABLE::LoadFromJson(R"([
      {"CardID": 7, "CardType": 0, "CardRating": 2}, {"CardID": 8, "CardType": 0},
      {"CardID": 30, "CardType": 1, "SupportType": 2}, {"CardID": 31, "CardType": 1, "SupportType": 1},
      {"CardID": 40, "CardType": 3}, {"CardID": 50, "CardType": 4, "CardRating": 2},
      {"CardID": 60, "CardType": 2, "CardRating": 0}, {"CardID": 61, "CardType": 0, "CardRating": 0}])");
    TBL::CARDRATINGFRAMEDATA_TABLE::LoadFromJson(R"([
      {"ID": 1, "CardRatingFrame": "frame_1", "BattleCardRatingFrame": "board_frame_1", "CardRatingBG": "bg_1"},
      {"ID": 2, "CardRatingFrame": "frame_2", "BattleCardRatingFrame": "board_frame_2", "CardRatingBG": "bg_2"}])");
  }
  // Only the rating frames are cleared here, because the scene's destructor knows nothing of that
  // table but clears the card table itself.
  void TearDown() override { TBL::CARDRATINGFRAMEDATA_TABLE::Clear(); }

  // The move and the press share one frame, and the finger stays down afterwards. A test that
  // presses must also call Lift, with any number of Move calls in between.
  void Press(engine::Vec2 at) {
    eui::EventSystem::QueuePointerMove(at);
    eui::EventSystem::QueuePointerDown(at);
    scene.client.world.Step(CardDragScene::kStep);
  }
  void Move(engine::Vec2 to) {
    eui::EventSystem::QueuePointerMove(to);
    scene.client.world.Step(CardDragScene::kStep);
  }
  // The release carries its own point, so a drop can land somewhere other than the last Move.
  void Lift(engine::Vec2 at) {
    eui::EventSystem::QueuePointerUp(at);
    scene.client.world.Step(CardDragScene::kStep);
  }
};

// The same face is used for every grade, so each pass also proves that the one before it was
// undone: grade 4 lights four stars, then grade 5 has to turn all four off and show the single
// mark instead. Grade 6 looks the same as 5.
TEST_F(CardSlotTest, GradeStarsUpToFourThenTheAllStarMark) {
  Card& face = *scene.BoardSlot(0).card;
  for (auto [grade, stars, allStar] : std::initializer_list<std::tuple<int, int, bool>>{{1, 1, false}, {3, 3, false},
                                                                                        {4, 4, false}, {5, 0, true},
                                                                                        {6, 0, true}}) {
    SCOPED_TRACE(grade);
    CardInfo card(7, grade, 1, E_CARDTYPE::Character);
    face.SetCard(&card, true, true);
    for (int i = 0; i < Card::kStarCount; ++i) EXPECT_EQ(Shown(face.Starts[i]), i < stars) << "star " << i;
    EXPECT_EQ(Shown(face.AllStar), allStar);
  }
}

// The frame's row comes from the card's rating and its column from the face: card 7 has rating 2,
// which gives board_frame_2 on the board and frame_2 otherwise. Cards 60 and 61 both have rating
// 0, yet the monster falls back to row 1 while the character shows no frame.
TEST_F(CardSlotTest, RatingFramesByFaceAndAMonsterOfRatingZeroTakesRowOne) {
  Card& face = *scene.BoardSlot(0).card;
  struct Rating {
    int32_t id;
    E_CARDTYPE type;
    bool board;
    const char* frame;  // null: hidden
  };
  for (const Rating& r : {Rating{7, E_CARDTYPE::Character, true, "board_frame_2"},
                          Rating{7, E_CARDTYPE::Character, false, "frame_2"},
                          Rating{60, E_CARDTYPE::Monster, true, "board_frame_1"},
                          Rating{61, E_CARDTYPE::Character, true, nullptr}}) {
    SCOPED_TRACE(r.id);
    CardInfo card(r.id, 1, 1, r.type);
    face.SetCard(&card, r.board, true);
    EXPECT_EQ(Shown(face.CardRating), r.frame != nullptr);
    // A hidden frame's sprite is not compared, since only its visibility matters.
    if (r.frame) {
      EXPECT_EQ(face.CardRating->sprite, r.frame);
    }
  }
}

TEST_F(CardSlotTest, SupportGlowNeedsMoreThanALoneUpgradeAndWaitsForTheDrop) {
  Slot& slot = scene.BoardSlot(3);
  slot.SupportEffectObject = eui::MakePanel(&slot.GetObject(), "SupportGlow")->GetHandle();
  scene.Put(slot, 7, 2);
  // The glow is read one frame after each change, not straight after the call that made it.
  auto glowAfterAStep = [&] {
    scene.client.world.Step(CardDragScene::kStep);
    return slot.SupportEffectObject->ActiveSelf();
  };
  EXPECT_FALSE(glowAfterAStep());
  CardInfo upgrade(30, 2, 1, E_CARDTYPE::Support), buff(31, 1, 1, E_CARDTYPE::Support);
  slot.AddSupportCard(&upgrade);
  EXPECT_FALSE(glowAfterAStep());  // a lone upgrade
  // Emptying the stack leaves the buff alone in it, so the glow that follows cannot come from the
  // pair.
  slot.SupportCard.reset();
  slot.AddSupportCard(&buff);
  EXPECT_TRUE(glowAfterAStep());
  // IsCardDrop is set while a dropped card is still sinking onto its slot, and the glow has to
  // stay off until that ends.
  slot.IsCardDrop = true;
  EXPECT_FALSE(glowAfterAStep());
  slot.IsCardDrop = false;
  slot.AddSupportCard(&upgrade);
  EXPECT_TRUE(glowAfterAStep());  // an upgrade beside a buff
  // The same buff that lit the board slot is stacked here on a character in the hand.
  scene.HandSlot(0).SupportEffectObject = eui::MakePanel(&scene.HandSlot(0).GetObject(), "Glow")->GetHandle();
  scene.Put(scene.HandSlot(0), 7, 1);
  scene.HandSlot(0).AddSupportCard(&buff);
  scene.client.world.Step(CardDragScene::kStep);
  EXPECT_FALSE(scene.HandSlot(0).SupportEffectObject->ActiveSelf());  // never in the hand
}

// Three empty cells stand for the whole board: 12 under the pointer, 13 for the rest of the
// player's half and 27 for the enemy's, which starts at cell 20. The pointed cell shows Pointer
// whatever is dragged, even for a support card that finds both other cells disabled.
TEST_F(CardSlotTest, BoardHighlightFollowsTheDraggedCardAndThePointer) {
  struct Highlight {
    int32_t id;
    E_CARDTYPE type;
    SlotState mine, enemy;
  };
  for (const Highlight& h : {Highlight{7, E_CARDTYPE::Character, SlotState::Enable, SlotState::Disable},
                             Highlight{31, E_CARDTYPE::Support, SlotState::Disable, SlotState::Disable},
                             Highlight{60, E_CARDTYPE::Monster, SlotState::Normal, SlotState::Normal},
                             Highlight{40, E_CARDTYPE::Trap, SlotState::Enable, SlotState::Enable},
                             Highlight{50, E_CARDTYPE::Util, SlotState::Enable, SlotState::Enable}}) {
    SCOPED_TRACE(h.id);
    scene.Put(scene.HandSlot(0), h.id, 1, h.type);
    const engine::Vec2 from = scene.At(scene.HandSlot(0));
    Press(from);
    // A press alone picks nothing up. This short move starts the drag, which the check on CurSlot
    // confirms before the highlights are read.
    Move({from.x + 20, from.y + 20});
    ASSERT_TRUE(scene.drag->CurSlot);
    Move(scene.At(scene.BoardSlot(12)));  // over a cell of the player's
    // One more frame after the pointer arrives lets the slots take on their new state.
    scene.client.world.Step(CardDragScene::kStep);
    EXPECT_EQ(scene.BoardSlot(12).CurSlotState, SlotState::Pointer);
    EXPECT_EQ(scene.BoardSlot(13).CurSlotState, h.mine);
    EXPECT_EQ(scene.BoardSlot(27).CurSlotState, h.enemy);
    Lift(from);  // back over nothing: released
    scene.client.world.Step(CardDragScene::kStep);
    EXPECT_EQ(scene.BoardSlot(13).CurSlotState, SlotState::Normal);
    // The card is still in hand slot 0 after the release, so it is removed and the hand updated
    // before the next row puts its own card there.
    scene.HandSlot(0).ResetCardInfo();
    scene.drag->UpdateCard();
  }
}

TEST_F(CardSlotTest, HoldingASlotOpensItsTooltipAfterATenthOfASecond) {
  scene.Put(scene.BoardSlot(4), 7, 3);
  CardInfo buff(31, 1, 1, E_CARDTYPE::Support);
  scene.BoardSlot(4).AddSupportCard(&buff);
  const engine::Vec2 at = scene.At(scene.BoardSlot(4));
  Press(at);
  // With the press's own frame the finger has been down for 0.08 s, just short of the limit. The
  // next 0.04 s bring it to 0.12 s, past it.
  scene.client.world.Advance(0.06f, CardDragScene::kStep);
  EXPECT_EQ(scene.ui->CountOf("ShowCardInfoTooltip"), 0u);
  scene.client.world.Advance(0.04f, CardDragScene::kStep);
  ASSERT_EQ(scene.ui->CountOf("ShowCardInfoTooltip"), 1u);
  // The call starts with card id 7, grade 3 and the ids of the stacked support cards. The
  // arguments after these are left unchecked.
  EXPECT_EQ(scene.ui->CallsOf("ShowCardInfoTooltip")[0].args.substr(0, 9), "7,3,[31],");
  scene.client.world.Advance(0.5f, CardDragScene::kStep);
  EXPECT_EQ(scene.ui->CountOf("ShowCardInfoTooltip"), 1u);  // once per press
  Lift(at);
  EXPECT_EQ(scene.ui->CountOf("CloseCardInfoTooltip"), 1u);
  EXPECT_FALSE(scene.ui->IsShowCardInfoTooltip());

  // Holding a slot without a card opens nothing, so the count stays at the one call from before.
  const engine::Vec2 empty = scene.At(scene.BoardSlot(9));
  Press(empty);
  scene.client.world.Advance(0.5f, CardDragScene::kStep);
  Lift(empty);
  EXPECT_EQ(scene.ui->CountOf("ShowCardInfoTooltip"), 1u);
}

// The stack is keyed by card id, so a second card with the same id competes by grade while another
// id gets its own entry. Grade 2 arriving after grade 3 is ignored.
TEST_F(CardSlotTest, AStackedSupportCardIsReplacedOnlyByAHigherGrade) {
  Slot& slot = scene.BoardSlot(2);
  scene.Put(slot, 8, 1);
  CardInfo grade3(7, 3, 1, E_CARDTYPE::Support), grade2(7, 2, 1, E_CARDTYPE::Support);
  CardInfo grade1(7, 1, 1, E_CARDTYPE::Support), other(31, 1, 1, E_CARDTYPE::Support);
  slot.AddSupportCard(&grade3);
  slot.AddSupportCard(&grade2);
  EXPECT_EQ(slot.SupportCard->at(7).m_iCardGrade, 3);
  // The stacked grade is lowered by hand from 3 to 1, so the same grade 2 card that was just
  // turned away now counts as higher and takes the place.
  slot.SupportCard->at(7).m_iCardGrade = 1;
  slot.AddSupportCard(&grade2);
  EXPECT_EQ(slot.SupportCard->at(7).m_iCardGrade, 2);
  slot.AddSupportCard(&other);
  EXPECT_EQ(slot.SupportCard->size(), 2u);
  // A null pointer and a card without data are both accepted quietly and leave the two entries as
  // they are.
  slot.AddSupportCard(nullptr);
  CardInfo empty;
  slot.AddSupportCard(&empty);
  EXPECT_EQ(slot.SupportCard->size(), 2u);
  (void)grade1;
  slot.SetCardInfo(8, 2, 1, E_CARDTYPE::Character);  // a new card drops the stack
  EXPECT_FALSE(slot.SupportCard);
}

TEST_F(CardSlotTest, AFullHandTakesNoPlaceholderAndTheCountIncludesIt) {
  scene.Put(scene.BoardSlot(2), 7, 1);
  for (int i = 0; i < 3; ++i) scene.Put(scene.HandSlot(i), 8, i + 1);
  const engine::Vec2 board = scene.At(scene.BoardSlot(2));
  const engine::Vec2 hand = scene.At(scene.HandSlot(2));
  Press(board);
  Move({board.x, board.y - 20});
  // This point lies 150 to the right of the third card's centre, more than one 99-wide cell, so
  // the gap opens behind the three cards at index 3 and the count reads 3 + 1.
  Move({hand.x + 150, hand.y});
  EXPECT_EQ(scene.drag->NullCardIndex, 3);
  EXPECT_TRUE(scene.drag->nullCard->GetObject().ActiveSelf());
  EXPECT_EQ(scene.drag->CardCountText->GetText(), "4/10");
  Move(board);  // out of the hand: the placeholder goes
  EXPECT_EQ(scene.drag->NullCardIndex, -1);
  EXPECT_EQ(scene.drag->CardCountText->GetText(), "3/10");
  Lift(board);
  EXPECT_TRUE(scene.BoardSlot(2).card->GetObject().ActiveSelf());

  // Seven more cards fill the hand to ten. The same drag now finds no room, so no placeholder
  // appears and the drop sends the card back to the board.
  for (int i = 3; i < 10; ++i) scene.Put(scene.HandSlot(i), 8, 1);
  Press(board);
  Move({board.x, board.y - 20});
  Move(scene.At(scene.HandSlot(5)));
  EXPECT_FALSE(scene.drag->nullCard->GetObject().ActiveSelf());
  // Any negative index means no placeholder, so the exact value is left open.
  EXPECT_LT(scene.drag->NullCardIndex, 0);
  Lift(scene.At(scene.HandSlot(5)));
  EXPECT_FALSE(scene.drag->CurSlot);
  EXPECT_TRUE(scene.BoardSlot(2).card->GetObject().ActiveSelf());  // back on its board slot
  EXPECT_EQ(scene.BoardSlot(2).m_CardInfo.m_iCardID, 7);
}

TEST_F(CardSlotTest, ADraggedTrapPreviewsItsRangeInBlue) {
  // The preview's range is found through two tables, from the trap's grade row to action 900 and
  // from there to its range type.
  TBL::TRAPGRADEDATA_TABLE::LoadFromJson(R"([{"ID": 41, "TrapActionList": [900]}])");
  TBL::ACTIONDATA_TABLE::LoadFromJson(R"([{"ID": 900, "TargetRangeType": 11}])");
  scene.Put(scene.HandSlot(0), 40, 1, E_CARDTYPE::Trap);
  const engine::Vec2 from = scene.At(scene.HandSlot(0));
  Press(from);
  Move({from.x + 20, from.y + 20});
  // Calls logged while the drag was starting are dropped, so the single call counted below belongs
  // to the move onto cell 0.
  scene.ui->ClearCalls();
  Move(scene.At(scene.BoardSlot(0)));
  auto calls = scene.ui->CallsOf("SetSkillChecker");
  ASSERT_EQ(calls.size(), 1u);
  // Cell 0 is a corner, so of the 5 x 5 block around it only columns 0 to 2 of rows 0 to 2 remain,
  // nine cells with the pointed one first. The values 0,0,1,1 are the blue colour.
  EXPECT_EQ(calls[0].args, "[0, 1, 6, 5, 2, 7, 12, 11, 10],0,0,1,1,false");
  Lift(from);
  // Neither the fixture nor the scene knows these two tables, so the test that loads them clears
  // them.
  TBL::TRAPGRADEDATA_TABLE::Clear();
  TBL::ACTIONDATA_TABLE::Clear();
}

TEST_F(CardSlotTest, ADrawnCardFliesFromTheStartAnchorThroughItsPointIntoItsSlot) {
  Slot& slot = scene.HandSlot(0);
  scene.Put(slot, 7, 1);
  engine::ui::RectOf(*scene.ui->start).SetAnchoredPosition({-400, 300});  // at (140, 1260)
  engine::Object& face = slot.card->GetObject();
  const float t1 = scene.bm->cardCreateMoveCenterTime, t2 = scene.bm->cardCreateCenterWaitTime;
  auto sequence = slot.CreateCard(540, 960);
  // The face is hidden as soon as the flight is created and appears with the first step, so it is
  // not seen in its slot beforehand.
  EXPECT_FALSE(face.ActiveSelf());
  scene.client.world.Step(0.01f);  // from the anchor, an eighth of the way
  EXPECT_TRUE(face.ActiveSelf());
  EXPECT_NEAR(face.Position().x, 140 + 400 * 0.01f / t1, 1);
  // This stops halfway through the wait at the middle point, where the face rests at exactly (540,
  // 960), enlarged to 1.2. The check in flight allows a whole unit, the one at rest a thousandth.
  scene.client.world.Advance(t1 + t2 * 0.5f, CardDragScene::kStep);
  EXPECT_NEAR(face.Position().x, 540, 1e-3f);
  EXPECT_NEAR(face.Position().y, 960, 1e-3f);
  EXPECT_NEAR(face.GetTransform().localScale.x, 1.2f, 1e-4f);
  scene.client.world.Advance(1, CardDragScene::kStep);
  EXPECT_FALSE(sequence->IsActive());
  EXPECT_TRUE(engine::Approximately(face.GetTransform().localPosition, engine::Vec3{}));
  EXPECT_NEAR(face.GetTransform().localScale.x, 1, 1e-4f);

  // The losing animation has to leave the face as it found it, visible and at the slot's own
  // origin, so that the slot can be used again.
  auto lost = slot.LostCard(540, 960, true);
  scene.client.world.Advance(2, CardDragScene::kStep);
  EXPECT_FALSE(lost->IsActive());
  EXPECT_TRUE(face.ActiveSelf());
  EXPECT_TRUE(engine::Approximately(face.GetTransform().localPosition, engine::Vec3{}));
}

TEST_F(CardSlotTest, ADroppedCardSinksFromDepthMinusFourOntoItsSlot) {
  engine::Object* pool = eui::MakePanel(scene.ui->UICanvaseSafeArea.get(), "EffectCards");
  // The sinking card is a separate face borrowed from effectCards, so one is supplied for the drop
  // to use.
  scene.ui->effectCards.push_back(BuildCardFace(pool, "EffectCard")->GetComponent<Card>()->GetHandle<Card>());
  Card& effect = *scene.ui->effectCards[0];
  Slot& slot = scene.BoardSlot(12);  // line 2
  scene.Put(slot, 7, 2);
  slot.SetSlotEffect(SlotEffectType::Init, nullptr);
  EXPECT_TRUE(slot.IsCardDrop);
  EXPECT_FALSE(slot.card->GetObject().ActiveSelf());
  EXPECT_TRUE(effect.GetObject().ActiveSelf());
  // Cell 12 lies in row 12 / 5 = 2, so the effect hangs under the pivot of that row while keeping
  // the slot's x.
  EXPECT_EQ(effect.GetObject().Parent(), scene.ui->EffectPosPivotList[2].get());
  EXPECT_EQ(effect.GetObject().GetTransform().localPosition.z, -4);
  EXPECT_TRUE(engine::Approximately(effect.GetObject().Position().x, slot.GetObject().Position().x, 1e-3f));
  // After 0.12 s the card is still on its way between -4 and 0, and after 0.24 s it has landed.
  // The slot's own face stays hidden until then, so the card is not shown twice.
  scene.client.world.Advance(0.12f, CardDragScene::kStep);
  const float z = effect.GetObject().GetTransform().localPosition.z;
  EXPECT_GT(z, -4);
  EXPECT_LT(z, 0);
  EXPECT_TRUE(slot.IsCardDrop);
  scene.client.world.Advance(0.12f, CardDragScene::kStep);
  EXPECT_FALSE(slot.IsCardDrop);
  EXPECT_FALSE(effect.GetObject().ActiveSelf());
  EXPECT_TRUE(slot.card->GetObject().ActiveSelf());
}

// A partner for combining needs the dragged card's id and grade on the player's own half. Cell 7
// fails by its grade, and cell 30 fails by its side although its card is identical.
TEST_F(CardSlotTest, TheSameCardGlowsForCombineWhileDraggedButNotOnTheEnemySide) {
  Slot& same = scene.BoardSlot(6);
  Slot& other = scene.BoardSlot(7);
  Slot& enemy = scene.BoardSlot(30);
  for (Slot* s : {&same, &other, &enemy})
    s->CombineEnableEffectObject = eui::MakePanel(&s->GetObject(), "CombineGlow")->GetHandle();
  scene.Put(same, 7, 1);
  scene.Put(other, 7, 2);
  scene.Put(enemy, 7, 1);
  scene.Put(scene.HandSlot(0), 7, 1);
  const engine::Vec2 from = scene.At(scene.HandSlot(0));
  Press(from);
  Move({from.x + 20, from.y + 20});
  scene.client.world.Step(CardDragScene::kStep);
  EXPECT_TRUE(same.CombineEnableEffectObject->ActiveSelf());
  EXPECT_EQ(same.card->CardRating->color, (engine::Color{1, 0.66f, 0.14f, 1}));
  EXPECT_FALSE(other.CombineEnableEffectObject->ActiveSelf());
  EXPECT_FALSE(enemy.CombineEnableEffectObject->ActiveSelf());
  Lift(from);
  scene.client.world.Step(CardDragScene::kStep);
  EXPECT_FALSE(same.CombineEnableEffectObject->ActiveSelf());
  EXPECT_EQ(same.card->CardRating->color, engine::Color::White());
}

TEST_F(CardSlotTest, TheFightBannerTakesBackACardStillHeld) {
  scene.Put(scene.BoardSlot(3), 7, 1);
  const engine::Vec2 from = scene.At(scene.BoardSlot(3));
  Press(from);
  Move({from.x + 20, from.y + 20});
  ASSERT_TRUE(scene.drag->CurSlot);
  // While the card is held, the drag manager's own card stands in for it and the slot's face is
  // hidden. Ending the drag has to switch both back.
  EXPECT_FALSE(scene.BoardSlot(3).card->GetObject().ActiveSelf());
  scene.ui->PlayRoundFightEffect();
  EXPECT_FALSE(scene.drag->CurSlot);
  EXPECT_TRUE(scene.BoardSlot(3).card->GetObject().ActiveSelf());
  EXPECT_FALSE(scene.drag->card->GetObject().ActiveSelf());
  Lift(from);  // the drag already let go: nothing to drop
  EXPECT_EQ(scene.BoardSlot(3).m_CardInfo.m_iCardID, 7);
}

TEST_F(CardSlotTest, AUsedUtilityCardCountsFromItsSecondUse) {
  engine::Object* icon = eui::MakePanel(scene.ui->UICanvaseSafeArea.get(), "UsedUtil");
  auto* used = icon->AddComponent<UsedUtilCard>();
  used->UseCount = eui::MakeText(icon, "Count", "x").GetHandle<eui::Text>();
  used->UtilCardImage = eui::MakeImage(icon, "Image").GetHandle<eui::Image>();
  // Setting the id counts as the first use, which clears the initial "x" and shows no number. The
  // first increase is therefore the second use and shows 2.
  used->SetUtilCardID(50);
  scene.client.world.Step(CardDragScene::kStep);
  EXPECT_EQ(used->UseCount->GetText(), "");
  used->IncreaseUtilCardUseCount();
  EXPECT_EQ(used->UseCount->GetText(), "2");
}

TEST_F(CardSlotTest, ATimedMarkerHidesHalfASecondAfterItsLastShow) {
  engine::Object* o = eui::MakePanel(scene.ui->UICanvaseSafeArea.get(), "Marker");
  auto* marker = o->AddComponent<SkillChecker>();
  marker->image = o->AddComponent<eui::Image>()->GetHandle<eui::Image>();
  marker->image->color.a = 0.5f;
  marker->SetChecker(true);
  EXPECT_EQ(marker->image->color, (engine::Color{1, 0, 0, 0.5f}));
  scene.client.world.Advance(0.3f, CardDragScene::kStep);
  // The second show comes at 0.3 s and moves the hiding from 0.5 s to 0.8 s. The marker is thus
  // still visible at 0.6 s and gone at 0.85 s. Its alpha stays at the image's own 0.5, although 1
  // is passed.
  marker->SetChecker(true, 0, 0, 1, 1);  // again: the earlier hiding is cancelled
  scene.client.world.Advance(0.3f, CardDragScene::kStep);
  EXPECT_TRUE(marker->image->Enabled());
  EXPECT_EQ(marker->image->color, (engine::Color{0, 0, 1, 0.5f}));
  scene.client.world.Advance(0.25f, CardDragScene::kStep);
  EXPECT_FALSE(marker->image->Enabled());
}

}  // namespace
}  // namespace tavoril
