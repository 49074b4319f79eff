/*
 * Drives the opening of card boxes through a simulated lobby: a test scripts the server's reply,
 * taps the interface, advances the world's clock and then compares screen texts, sounds and the
 * player's records. The reply has to be scripted before the tap that sends the request, and waited
 * for before the opening screen is inspected. Some tests skip the server and hand the items
 * straight to UIManager. Gold and card counts live in the UserInfoManager singleton, so gold is
 * noted beforehand and checked as a difference. The last two tests exercise the summary card and
 * the goods counter without opening a box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tavoril_app.h"
#include "data/string_util.h"
#include "engine/ui/canvas.h"
#include "lobby/box/card_pack.h"
#include "lobby/box/card_pack_handlers.h"
#include "lobby/box/card_pack_open_popup.h"
#include "lobby/box/card_pack_popup.h"
#include "lobby/display_car_pack_card.h"
#include "lobby/lobby_character.h"
#include "lobby/lobby_screens.h"
#include "tests/lobby/box_lobby.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

using namespace box_test;

constexpr int32_t kOwnedCard = 1001000;
constexpr int32_t kNewCard = 1002000;

// Gives null when there is no opening screen or it is of another type, so a test can assert on the
// result.
CardPackOpenPopup* Screen() { return dynamic_cast<CardPackOpenPopup*>(UIManager::Instance()->cardPackOpenPopup.get()); }

// at() throws for a card that has no record, so a missing card fails the test instead of gaining
// an empty entry.
CardDataInfo& Record(int32_t card) { return *UserInfoManager::Instance()->CardDataDic.at(card); }

// Taps through a box of `items`: the box opens on the first tap, each later tap moves to the next
// item once the one shown has been revealed and counted, and a last tap ends the reveal.
void RevealAll(BoxLobby& lobby, size_t items, const std::function<void(size_t)>& eachShown = {}) {
  lobby.f.world.Advance(1.0);  // the box's intro
  // One tap more than there are items: for three items, taps 0 to 2 each bring up an item and tap
  // 3 ends the reveal, without a callback.
  for (size_t i = 0; i <= items; ++i) {
    lobby.Tap();
    // The first wait is longer because that tap opens the box as well as revealing item 0. Shorter
    // waits could call eachShown before the counter has reached its final text.
    lobby.f.world.Advance(i == 0 ? 3.0 : 2.5);
    if (i < items && eachShown) eachShown(i);
  }
}

TEST(BoxOpening, AReadyBoxRevealsCountsCardsAndAddsTheGoldOnceOnClose) {
  BoxLobby lobby;
  loopback::UserLoadDescription load = LobbyPlayer();
  load.boxes = {Loaded(Box{0, kBox, 1, kNow - 700, kNow - 100, 0})};
  load.cards = {{kOwnedCard, 1, 1}};
  load.items = {{1, 1000}};
  // Result 0 with an emptied slot 0, one goods entry (500 gold) and two kinds of card. kNewCard is
  // absent from the loaded cards, so it is the one that must show as new.
  lobby.Answer(MessageId<NT::C2S_User_CardPack_Open>(),
               OpenFrame(0, Box{0, 0, 0}, {{{1, 500}}, {{kNewCard, 2}, {kOwnedCard, 3}}}));
  ASSERT_TRUE(lobby.Enter(load));
  const int32_t goldBefore = UserInfoManager::Instance()->m_iGold;
  ASSERT_TRUE(lobby.f.Click(SlotPath(0)));
  ASSERT_TRUE(lobby.f.Click(PopupPath("ReceiveBtn")));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_CardPack_Open>()));

  CardPackOpenPopup* screen = Screen();
  ASSERT_TRUE(screen);
  UIManager& ui = *UIManager::Instance();
  EXPECT_EQ(ui.NowUICanvas.get(), ui.CardPackOpenCanvas.get());
  EXPECT_FALSE(LobbyScreens::Instance().LobbyUICanvas()->Enabled());
  EXPECT_EQ(lobby.Slot(0).CurState, CaraPackState::None);
  EXPECT_EQ(UserInfoManager::Instance()->CardPackInfoList[0].Id, 0);
  EXPECT_FALSE(CardPackPopup::GetPopup()->GetObject().ActiveSelf());
  // One goods entry plus two card entries; the copies of a card (2 and 3 here) do not add to the
  // count.
  EXPECT_EQ(screen->count, 3);
  EXPECT_EQ(UserInfoManager::Instance()->m_iGold, goldBefore);  // goods wait for the close

  CardPack& pack = *screen->cardPack;
  // Read after the reply but before the first reveal tap, because the cards join their records
  // while they are being revealed.
  const int32_t ownedBefore = Record(kOwnedCard).CardCount;
  std::vector<std::string> shown;
  RevealAll(lobby, 3, [&](size_t i) {
    // Goods come first and use their own text field; the cards that follow use the card counter.
    shown.push_back(i == 0 ? pack.GoodsCount->GetText() : pack.CardCount->GetText());
    if (i == 1) {
      EXPECT_EQ(Record(kNewCard).CardCount, 2);  // counted during the reveal
      EXPECT_TRUE(BoxLobby::Shown(pack.newCardObj));
      EXPECT_EQ(pack.CardLevel->GetText(), StringUtil::Format("LV{0}", Record(kNewCard).StartLevel));
    }
  });
  EXPECT_EQ(shown[0], StringUtil::Goods(goldBefore + 500));  // the goods counter ends on the new total
  EXPECT_EQ(Record(kOwnedCard).CardCount, ownedBefore + 3);
  EXPECT_EQ(lobby.Played("Sound/UI/card_new").size(), 1u);

  // The summary row: one card a 0.3 s, each with its sound.
  lobby.f.world.Advance(1.5);
  const std::vector<double> shownAt = lobby.Played("Sound/UI/card_display");
  ASSERT_EQ(shownAt.size(), 3u);
  // The tolerance leaves room for the sounds to start on frame boundaries.
  EXPECT_NEAR(shownAt[1] - shownAt[0], 0.3, 0.02);
  EXPECT_NEAR(shownAt[2] - shownAt[1], 0.3, 0.02);
  EXPECT_TRUE(lobby.f.Shows("button CloseBtn"));
  // The summary shows the amount won, unlike the reveal, whose counter ended on the player's new
  // total.
  EXPECT_EQ(screen->cardDisplayList[0]->CardCount->GetText(), "X500");
  EXPECT_TRUE(BoxLobby::Shown(screen->cardDisplayList[1]->newCardObj));

  const std::string closePath = "CardPackOpenPopup/CloseBtn";
  ASSERT_TRUE(lobby.f.Click(closePath));
  EXPECT_FALSE(lobby.f.Click(closePath));  // gone at once: the gold is added once
  EXPECT_EQ(UserInfoManager::Instance()->m_iGold, goldBefore + 500);
  lobby.f.world.Advance(1.0);
  EXPECT_EQ(ui.NowUICanvas.get(), LobbyScreens::Instance().LobbyUICanvas());
  EXPECT_FALSE(ui.CardPackOpenCanvas->GetObject().ActiveSelf());
  EXPECT_TRUE(lobby.f.Shows("text goldText \"" + StringUtil::Goods(goldBefore + 500) + "\""));
}

TEST(BoxOpening, AnInstantOpenOfTheCarriedBoxHandsTheAvatarTheLatestOtherBox) {
  struct Case {
    std::vector<Box> others;
    int32_t carried;
  };
  const Box counting{0, kBox, 1, kNow - 10, kNow + 3600, 0};
  // In the first case slot 2 wins over slot 1 because it started later (kNow - 40 against kNow -
  // 50). Slot 3 started later still, but its wait is already over, so it is no candidate. In the
  // second case the other box has not been started, so the avatar ends up with none.
  for (const Case& c : {Case{{Box{1, kBox, 1, kNow - 50, kNow + 3600, 0}, Box{2, kBox, 1, kNow - 40, kNow + 3600, 0},
                              Box{3, kBox, 1, kNow - 5, kNow - 1, 0}},
                             2},
                        Case{{Box{3, kBox, 1}}, -1}}) {
    SCOPED_TRACE(c.carried);
    BoxLobby lobby;
    loopback::UserLoadDescription load = LobbyPlayer();
    load.boxes = {Loaded(counting)};
    for (const Box& b : c.others) load.boxes.push_back(Loaded(b));
    load.items = {{2, 1000}};
    lobby.Answer(MessageId<NT::C2S_User_CardPack_Open>(), OpenFrame(0, Box{0, 0, 0}, {{{1, 50}}, {}}));
    ASSERT_TRUE(lobby.Enter(load));
    auto* character = LobbyScreens::Instance().lobbyCharacter.get();
    ASSERT_TRUE(character);
    ASSERT_EQ(character->slotIndex, 0);  // slot 0 started last
    ASSERT_TRUE(lobby.f.Click(SlotPath(0)));
    ASSERT_TRUE(lobby.f.Click(PopupPath("DirectBtn")));
    ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_CardPack_Open>()));
    EXPECT_EQ(character->activeGetBag, c.carried >= 0);
    if (c.carried >= 0) {
      // Checked only when a box is carried; with none, the test makes no demand on slotIndex.
      EXPECT_EQ(character->slotIndex, c.carried);
    }
  }
}

TEST(BoxOpening, ACardAtMaxLevelShowsMaxAndDoesNotCount) {
  BoxLobby lobby;
  const int32_t maxLevel = 15;
  loopback::UserLoadDescription load = LobbyPlayer();
  load.cards = {{kOwnedCard, maxLevel, 40}};
  ASSERT_TRUE(lobby.Enter(load));
  // Ties the literal 15 to the game table, so a changed maximum fails here rather than in the
  // texts below.
  ASSERT_EQ(TavorilApp::Instance().GetGameConstantDataIntValue("MaxLevel"), maxLevel);
  // Opens the screen without a request or reply, so the loaded record (40 cards) is changed by the
  // reveal alone.
  UIManager::Instance()->SetCardPackOpenUI(kBox, {{kOwnedCard, 5}});
  CardPack& pack = *Screen()->cardPack;
  std::vector<std::string> counts;
  RevealAll(lobby, 1, [&](size_t) {
    counts.push_back(pack.CardCount->GetText());
    EXPECT_EQ(pack.CardLevel->GetText(), "LV15");
    EXPECT_TRUE(BoxLobby::Shown(pack.GaugeComplete));
  });
  EXPECT_EQ(counts, std::vector<std::string>{"MAX"});
  EXPECT_EQ(Record(kOwnedCard).CardCount, 45);  // the count still joins the record
}

TEST(BoxOpening, ABoxOfNineItemsRevealsAndShowsAllNine) {
  BoxLobby lobby;
  ASSERT_TRUE(lobby.Enter(LobbyPlayer()));
  const int32_t goldBefore = UserInfoManager::Instance()->m_iGold;
  std::vector<UserItemInfo> items;
  // Amounts 10 to 18, all different, so an item shown twice or left out changes the list of texts.
  for (int i = 0; i < 9; ++i) items.emplace_back(1, 10 + i);
  UIManager::Instance()->SetCardPackOpenUI(kBox, items);
  CardPackOpenPopup& screen = *Screen();
  ASSERT_EQ(screen.cardDisplayList.size(), 9u);
  std::vector<std::string> goods;
  RevealAll(lobby, 9, [&](size_t) { goods.push_back(screen.cardPack->GoodsCount->GetText()); });
  ASSERT_EQ(goods.size(), 9u);
  // Each counts up from the gold before the box: the goods join the player only on closing.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(goods[static_cast<size_t>(i)], StringUtil::Goods(goldBefore + 10 + i));
  // Nine cards at 0.3 s apart need 2.4 s from the first to the last.
  lobby.f.world.Advance(3.0);
  EXPECT_EQ(lobby.Played("Sound/UI/card_display").size(), 9u);
  for (const auto& card : screen.cardDisplayList) EXPECT_TRUE(BoxLobby::Shown(card->GetObject().GetHandle()));
  ASSERT_TRUE(lobby.f.Click("CardPackOpenPopup/CloseBtn"));
  // The sum of 10 to 18 is 126, added in one go on closing.
  EXPECT_EQ(UserInfoManager::Instance()->m_iGold, goldBefore + 126);
}

TEST(BoxOpening, ConsecutivePacksOpenOneAfterTheOtherCloses) {
  BoxLobby lobby;
  ASSERT_TRUE(lobby.Enter(LobbyPlayer()));
  UIManager& ui = *UIManager::Instance();
  // The first pack's screen is expected without advancing the world, so the routine must run up to
  // its first wait inside StartRoutine. The packs differ in their number of items, which is how
  // count tells them apart.
  ui.StartRoutine(CardPackHandlers::ConsecutiveCardPack({{kBox, {{1, 5}}}, {kBox, {{2, 7}, {1, 3}}}}));
  ASSERT_TRUE(Screen());
  EXPECT_EQ(Screen()->count, 1);
  lobby.f.world.Advance(2.0);
  EXPECT_EQ(Screen()->count, 1);  // the second waits
  RevealAll(lobby, 1);
  ASSERT_TRUE(lobby.f.Click("CardPackOpenPopup/CloseBtn"));
  lobby.f.world.Advance(1.0);
  EXPECT_EQ(Screen()->count, 2);
  EXPECT_TRUE(ui.CardPackOpenCanvas->IsActiveAndEnabled());
}

TEST(DisplayCard, GoldAndCashPicturesFollowTheAmount) {
  LobbyFixture f;  // the sample's tables
  engine::Object* made = engine::Templates::Instantiate("UI/DisplayCard", nullptr);
  ASSERT_TRUE(made);
  auto& card = *made->GetComponent<DisplayCarPackCard>();
  struct Case {
    int32_t item;
    int64_t count;
    const char* image;
  };
  // The cash cases pin the edge between 399 and 400. The picture names do not rank the same way
  // for both: the largest gold amount here takes the pocket, the largest cash amount the box.
  for (const Case& c : {Case{1, 500, "ImageResource/Item/card_coin_handful"}, Case{1, 1500, "ImageResource/Item/card_coin_Box"},
                        Case{1, 3000, "ImageResource/Item/card_coin_pocket"},
                        Case{2, 399, "ImageResource/Item/card_crystal_handful"},
                        Case{2, 400, "ImageResource/Item/card_crystal_pocket"},
                        Case{2, 1000, "ImageResource/Item/card_crystal_Box"}}) {
    SCOPED_TRACE(c.count);
    // One card object serves all the cases, so SetCard must replace whatever the case before left
    // behind.
    card.SetCard(c.item, c.count);
    EXPECT_EQ(card.CardImage->sprite, c.image);
    EXPECT_EQ(card.CardCount->GetText(), StringUtil::Format("X{0}", c.count));
    EXPECT_FALSE(card.CardBG->GetObject().ActiveSelf());
    EXPECT_EQ(card.GradeEffect_1->color, card.C);
  }
}

TEST(BoxCounter, AGoodsCountOfFifteenTakesTenStepsOfOneThenEnds) {
  engine::TestWorld world;
  auto host = world.Spawn("host");
  auto* pack = host->GetObject().AddComponent<CardPack>();
  auto* textHost = engine::Object::Create("GoodsCount", &host->GetObject());
  auto* text = textHost->AddComponent<engine::ui::Text>();
  // No prefab is loaded here, so the one text the counter writes to is wired by hand.
  pack->GoodsCount = engine::HandleOf(text);
  // Item 1 counts from 100 up by 15. Ten steps of one reach 110, and the remaining 5 are added in
  // a single jump to 115.
  pack->StartRoutine(pack->UpdateCountGoodsAction(1, 100, 15));
  // Read before any frame has run: the first step, 101, is already on show when StartRoutine
  // returns.
  std::vector<std::string> shown{text->GetText()};
  for (int frame = 0; frame < 120; ++frame) {
    world.Step();
    // Records changes only, so the number of frames a step lasts does not matter, while any change
    // after 115 would still fail the comparison.
    if (text->GetText() != shown.back()) shown.push_back(text->GetText());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"101", "102", "103", "104", "105", "106", "107", "108", "109", "110",
                                             "115"}));
}

}  // namespace
}  // namespace tavoril
