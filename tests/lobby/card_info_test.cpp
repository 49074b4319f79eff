/*
 * Drives the card popup and the level-up result screen through a signed-in lobby, from a click on
 * a card's cell to the server's reply and the player's data after it. A test queues the replies it
 * needs, opens the popup, presses buttons by path and waits until a reply has been handled before
 * it reads anything. Game time moves only when a test steps the world, so the alternating button,
 * the flight of the gains and the pager's glide are checked at chosen moments. The player's data
 * is shared by the popup, the result screen and the lobby's top bar, and the tests compare it with
 * what each of them shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tbl.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/video/video_player.h"
#include "lobby/card_info/card_level_up_ui.h"
#include "lobby/card_info/new_card_info_popup.h"
#include "lobby/lobby_screens.h"
#include "protocol/messages.h"
#include "tests/lobby/deck_fixture.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;

constexpr int32_t kKnight = 1001000;   // character, rating 1: level 1 to 2 costs 100 gold, 2 copies
constexpr int32_t kMage = 1003000;     // character, rating 2
constexpr int32_t kVeteran = 1006000;  // character at the top level
constexpr int32_t kBanner = 2002000;   // support
// Left out of the collection below, so its cell is the one of a card the player lacks.
constexpr int32_t kUnowned = 1004000;
constexpr int32_t kGoldItem = 1, kMasteryItem = 14, kExpItem = 15;

// The default two copies of the knight pay for exactly one level-up; tests that go further pass
// more. The mage has a single copy, which is too few, and the veteran is at the top level.
loopback::UserLoadDescription Collection(int32_t knightCopies = 2) {
  loopback::UserLoadDescription d = LobbyPlayer();
  d.cards = {{kKnight, 1, knightCopies}, {kMage, 1, 1}, {kVeteran, 15, 30}, {kBanner, 2, 1}};
  d.decks = {{kVeteran, 0, 0, 0, 0, 0, 0, 0}};
  return d;
}

// The numbers are changes, not totals: levels and copies are added to the card, the items to the
// player's amounts, and avatarLevels to the player's level. With 10 copies, -3 leaves 7. A result
// other than 0 is a refusal.
std::vector<uint8_t> UpgradeReply(int32_t result, int32_t card, int32_t levels, int32_t copies,
                                  std::vector<std::pair<int32_t, int32_t>> items, uint8_t avatarLevels = 0) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_Card_Upgrade>([&](FB& b) {
    std::vector<flatbuffers::Offset<NT::ItemInfo>> list;
    for (auto [id, count] : items) list.push_back(NT::CreateItemInfo(b, id, count));
    return NT::CreateS2C_User_Card_Upgrade(b, result, NT::Createst_card_info(b, card, levels, copies),
                                           b.CreateVector(list), avatarLevels);
  }));
}

// Adds the popup to the deck page's fixture. The tests make one as a local variable, so every case
// of a loop gets a fresh lobby. The popup and its path are filled in by OpenPopup, which has to
// succeed before Press or OnValue is used.
struct CardInfo : DeckPage {
  NewCardInfoPopup* popup = nullptr;
  std::string path;

  // Signs in with `gold` and opens the popup of `card` from its cell.
  bool OpenPopup(const loopback::UserLoadDescription& load, int32_t card, int32_t gold = 1000) {
    if (!Open(load)) return false;
    // Set after signing in, which loads the player, and before the popup opens, which decides from
    // the gold which button to show.
    UserInfoManager::Instance()->m_iGold = gold;
    LobbyCard* cell = Cell(card);
    // Owned and missing cards have their cells under different paths, so the cell itself tells
    // which one to click. The first click selects the card, the second opens its information.
    if (!f.Click(cell->IsNonHaveCard ? NotOwned(card) : Owned(card)) || !f.Click(kInfo)) return false;
    popup = UIManager::Instance()->cardInfoPopup.get();
    if (!popup) return false;
    // Asked from the live object, so the tests do not depend on where the popup is placed in the
    // tree.
    path = popup->GetObject().Path();
    return true;
  }
  bool Press(std::string_view button) { return f.Click(path + "/" + std::string(button)); }
  std::string OnValue() const { return popup->LevelupOnValueText->GetText(); }
};

TEST(CardInfoPopup, TheLevelUpButtonAlternatesBetweenTheCostAndTheReward) {
  CardInfo c;
  ASSERT_TRUE(c.OpenPopup(Collection(), kKnight));
  ASSERT_TRUE(c.popup->LevelupOnBtn->ActiveSelf());
  // Starts with what is shown on opening; after that an entry is added only when the label or the
  // value changes, so the list holds the sequence and not every frame.
  std::vector<std::pair<std::string, std::string>> shown{{c.popup->LevelupOnText->GetText(), c.OnValue()}};
  for (int step = 0; step < 105; ++step) {  // a little over 2 s of fixed steps
    c.f.world.Step(0.02f);
    std::pair now{c.popup->LevelupOnText->GetText(), c.OnValue()};
    if (now != shown.back()) shown.push_back(now);
    // The 50th step, at 1.0 s: the reward is showing by now, and the gold icon belongs to the cost
    // alone.
    if (step == 49) {
      EXPECT_FALSE(c.popup->LevelupGoldIcon->ActiveSelf());
    }
  }
  const std::vector<std::pair<std::string, std::string>> expected{{"레벨업", "<color=#ffffff>100</color>"},
                                                                 {"보상", "<color=#ffe400>+10</color>"},
                                                                 {"레벨업", "<color=#ffffff>100</color>"}};
  // Two changes in 2.1 s, from cost to reward and back; a faster or slower alternation would give
  // another number of entries.
  EXPECT_EQ(shown, expected);
}

TEST(CardInfoPopup, TheDisabledButtonSaysWhyLevellingUpIsNotOpen) {
  struct Case {
    const char* name;
    int32_t card, gold;
    const char* text;
    bool maxGauge;
  };
  // The knight costs 100, so 99 gold is one short. The mage fails on copies with plenty of gold
  // and still shows its price, while the veteran has no price left to show.
  for (const Case& k : std::initializer_list<Case>{{"too little gold", kKnight, 99, "100", false},
                                                   {"too few copies", kMage, 1000, "200", false},
                                                   {"top level", kVeteran, 1000, "MAX", true}}) {
    SCOPED_TRACE(k.name);
    CardInfo c;
    ASSERT_TRUE(c.OpenPopup(Collection(), k.card, k.gold));
    EXPECT_FALSE(c.popup->LevelupOnBtn->ActiveSelf());
    EXPECT_TRUE(c.popup->LevelupOffBtn->ActiveSelf());
    EXPECT_EQ(c.popup->LevelupOffValueText->GetText(), k.text);
    EXPECT_EQ(c.popup->MAXGauge->ActiveSelf(), k.maxGauge);
  }
}

TEST(CardInfoPopup, ANotOwnedCardOffersNothingButItsInformation) {
  CardInfo c;
  ASSERT_TRUE(c.OpenPopup(Collection(), kUnowned));
  // The gauge says that the card is not obtained, in place of a count of copies.
  EXPECT_EQ(c.popup->GaugeCount->GetText(), "미획득");
  EXPECT_FLOAT_EQ(c.popup->GaugeImage->FillAmount(), 0);
  // Neither form of the level-up button appears: the disabled one is for owned cards that cannot
  // be levelled now.
  EXPECT_FALSE(c.popup->LevelupOnBtn->ActiveSelf());
  EXPECT_FALSE(c.popup->LevelupOffBtn->ActiveSelf());
  EXPECT_FALSE(c.popup->UseBtn->GetObject().ActiveSelf());
  EXPECT_FALSE(c.popup->RepresentOn->GetObject().ActiveSelf());
  EXPECT_FALSE(c.popup->RepresentOff->GetObject().ActiveSelf());
}

TEST(CardInfoPopup, TheStarButtonStepsThroughFiveStarsAndBackToOne) {
  CardInfo c;
  ASSERT_TRUE(c.OpenPopup(Collection(), kKnight));
  // Five stars are drawn by one object of their own instead of five pips, so that object is
  // checked first.
  auto pips = [&] {
    if (c.popup->AllStars->ActiveSelf()) return 5;
    int n = 0;
    for (auto& pip : c.popup->Stars) n += pip->GetObject().ActiveSelf();
    return n;
  };
  EXPECT_EQ(pips(), 1);
  std::vector<int> shown;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(c.Press("StarBtn"));
    shown.push_back(pips());
  }
  // The fifth press wraps from five stars to one.
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 5, 1}));
  // Star 2 of the card at level 1 reads the stats row card + 200 + 1.
  ASSERT_TRUE(c.Press("StarBtn"));
  // 1001000 + 201 = 1001201. One more press after the wrap has brought the popup back to star 2.
  auto row = TBL::STATSDATA_TABLE::FindById(kKnight + 201);
  ASSERT_TRUE(row);
  EXPECT_EQ(c.popup->Info_HP->GetText(), std::to_string(row->MaxHP));
}

TEST(CardInfoPopup, AtTheTopLevelNoNextLevelGainsShow) {
  // The knight at level 1 is the counterpart: without it, texts that were never filled in would
  // pass as well.
  for (auto [card, gains] : {std::pair{kVeteran, false}, std::pair{kKnight, true}}) {
    SCOPED_TRACE(card);
    CardInfo c;
    ASSERT_TRUE(c.OpenPopup(Collection(), card));
    for (auto* text : {&c.popup->Info_NextHP, &c.popup->Info_NextATTACK, &c.popup->Info_NextDEFFENCE})
      EXPECT_EQ((*text)->GetText().empty(), !gains);
  }
}

TEST(CardInfoPopup, ASupportShowsOnlyItsExtraStatsWithTheBackdropSizedToTheRows) {
  CardInfo c;
  ASSERT_TRUE(c.Open(Collection()));
  // The row is 2002000 + 100 for star 1 + 2 for the card's level. It has to be replaced after
  // signing in and before the popup reads it, which is why this test opens the popup step by step
  // and not through OpenPopup.
  TBL::STATSDATA_TABLE::ReplaceFromJson(R"([{"ID": 2002102, "List": [1, 2, 1]}])");
  ASSERT_TRUE(c.f.Click(DeckPage::Owned(kBanner)));
  ASSERT_TRUE(c.f.Click(DeckPage::kInfo));
  NewCardInfoPopup* popup = UIManager::Instance()->cardInfoPopup.get();
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->Info->ActiveSelf());
  EXPECT_TRUE(popup->Skill->ActiveSelf());
  // The height that goes with the three rows counted below.
  EXPECT_FLOAT_EQ(popup->SkillInfoBG->GetRect().height, 185);
  int rows = 0;
  for (auto& icon : popup->skillStatusIcon) rows += icon.obj->ActiveSelf();
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(popup->skillStatusIcon[0].NextValue->GetText(), "+2%");
  EXPECT_EQ(popup->skillStatusIcon[1].NextValue->GetText(), "");  // "0": no gain
}

TEST(CardInfoPopup, ThePreferredCardIsSentAndMarkedOnTheReply) {
  CardInfo c;
  // Queued before signing in, so the answer is ready whenever the request arrives.
  c.Answer<NT::C2S_User_PreferCard_Change>(loopback::FrameOf(BuildMessage<NT::S2C_User_PreferCard_Change>(
      [](FB& b) { return NT::CreateS2C_User_PreferCard_Change(b, 0, kKnight); })));
  ASSERT_TRUE(c.OpenPopup(Collection(), kKnight));
  // Not preferred at first; the mark changes once the reply has been handled.
  EXPECT_TRUE(c.popup->RepresentOff->GetObject().ActiveSelf());
  ASSERT_TRUE(c.Press("PreferBtn"));
  ASSERT_TRUE(c.f.WaitHandled(MessageId<NT::S2C_User_PreferCard_Change>()));
  const auto& sent = c.f.server.Received();
  auto it = std::find_if(sent.begin(), sent.end(),
                         [](const auto& f) { return f.id == MessageId<NT::C2S_User_PreferCard_Change>(); });
  ASSERT_NE(it, sent.end());
  // Reads the id back out of the bytes the server received, so the request itself is checked and
  // not just its effect.
  EXPECT_EQ(flatbuffers::GetRoot<NT::C2S_User_PreferCard_Change>(it->payload.data())->NCardID(), kKnight);
  EXPECT_EQ(UserInfoManager::Instance()->PreferCardID, kKnight);
  EXPECT_TRUE(c.popup->RepresentOn->GetObject().ActiveSelf());
  EXPECT_FALSE(c.popup->RepresentOff->GetObject().ActiveSelf());
}

TEST(CardLevelUp, TheGainsStayThePlayersWhenTheLobbyGoesBeforeTheCountUpEnds) {
  CardInfo c;
  // The new EXP stands at 70 + 20 = 90, and the level rises by the one that the reply grants.
  c.Answer<NT::C2S_User_Card_Upgrade>(
      UpgradeReply(0, kKnight, 1, -3, {{kGoldItem, -100}, {kExpItem, 20}, {kMasteryItem, 1}}, 1));
  ASSERT_TRUE(c.OpenPopup(Collection(10), kKnight));
  UserInfoManager& user = *UserInfoManager::Instance();
  // Set after the popup has opened, since signing in loads its own values. The starting point
  // makes the sums below easy to follow.
  user.m_iEXP = 70;
  user.m_level = 1;
  user.m_iMasteryPoint = 0;
  ASSERT_TRUE(c.Press("LevelupOnBtn"));
  ASSERT_TRUE(c.f.WaitHandled(MessageId<NT::S2C_User_Card_Upgrade>()));
  // Long enough for the gains to appear one after another and for the close button to come up.
  c.f.world.Advance(4);
  CardLevelUpUI* screen = UIManager::Instance()->cardLevelUpUI.get();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(c.f.Click(screen->GetObject().Path() + "/Btn/CloseBtn"));
  // The lobby canvas goes away (another screen over it) while the EXP flies.
  c.f.world.Advance(0.1);
  // Hiding the canvas cuts the flight off in the middle. The player's EXP, level and mastery
  // points must not depend on the animation reaching its end.
  LobbyScreens::Instance().LobbyUICanvas()->GetObject().SetActive(false);
  c.f.world.Advance(5);
  EXPECT_EQ(user.m_iEXP, 90);
  EXPECT_EQ(user.m_level, 2);
  EXPECT_EQ(user.m_iMasteryPoint, 1);
}

TEST(CardLevelUp, TwoLevelUpsFromTheResultScreenFlyTheirSumToTheTopBar) {
  CardInfo c;
  const std::vector<std::pair<int32_t, int32_t>> gains{{kGoldItem, -100}, {kExpItem, 20}, {kMasteryItem, 1}};
  // Replies are taken in the order they were queued: the first raises only the card, the second
  // also the player's level.
  c.Answer<NT::C2S_User_Card_Upgrade>(UpgradeReply(0, kKnight, 1, -3, gains));
  c.Answer<NT::C2S_User_Card_Upgrade>(UpgradeReply(0, kKnight, 1, -3, gains, 1));
  ASSERT_TRUE(c.OpenPopup(Collection(10), kKnight));
  UserInfoManager& user = *UserInfoManager::Instance();
  user.m_iEXP = 70;
  user.m_iMasteryPoint = 0;
  const uint16_t reply = MessageId<NT::S2C_User_Card_Upgrade>();

  ASSERT_TRUE(c.Press("LevelupOnBtn"));
  // A second tap while the request waits: the guard holds it back. The loopback reply may already
  // have opened the result screen over the button, when the tap reaches nothing.
  c.Press("LevelupOnBtn");
  ASSERT_TRUE(c.f.WaitHandled(reply));
  // Exactly one request in spite of two taps; a second one would also have used up the reply meant
  // for later.
  EXPECT_EQ(c.f.SentCount(MessageId<NT::C2S_User_Card_Upgrade>()), 1u);
  CardLevelUpUI* screen = UIManager::Instance()->cardLevelUpUI.get();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->GetObject().ActiveInHierarchy());
  EXPECT_EQ(UIManager::Instance()->NowUICanvas.get(), UIManager::Instance()->cardLevelUpUICanvas.get());
  // The popup's video pauses while the result screen covers it, and plays again after closing.
  EXPECT_TRUE(c.popup->Video->IsPaused());
  // Gold, card level and copies change with the reply: 1000 - 100 = 900, 1 + 1 = 2 and 10 - 3 = 7.
  EXPECT_EQ(user.m_iGold, 900);
  EXPECT_EQ(user.CardDataDic.at(kKnight)->Level, 2);
  EXPECT_EQ(user.CardDataDic.at(kKnight)->CardCount, 7);
  EXPECT_EQ(user.m_iEXP, 70);  // the EXP comes with the flight
  c.f.world.Advance(4);  // the gains show one after another, then the buttons
  ASSERT_TRUE(screen->LevelUpBtn->GetObject().ActiveSelf());
  // The button already shows the price of the next level, from 2 to 3.
  EXPECT_EQ(screen->CardLevelUpCost->GetText(), "200");

  const std::string again = screen->GetObject().Path() + "/Btn/LevelUpBtn";
  ASSERT_TRUE(c.f.Click(again));
  ASSERT_TRUE(c.f.WaitHandled(reply, 2));
  EXPECT_EQ(c.f.SentCount(MessageId<NT::C2S_User_Card_Upgrade>()), 2u);
  // The screen adds up the gains of both replies, 20 + 20 EXP and 1 + 1 mastery points, because
  // they are flown together when it closes.
  EXPECT_EQ(screen->AddEXP, 40);
  EXPECT_EQ(screen->AddLevel, 1);
  EXPECT_EQ(screen->AddMasteryPoint, 2);
  c.f.world.Advance(4);

  ASSERT_TRUE(c.f.Click(screen->GetObject().Path() + "/Btn/CloseBtn"));
  // 70 + 40 = 110. It is read again after the flight to show that the animation does not add the
  // gains a second time.
  EXPECT_EQ(user.m_iEXP, 110);  // the player's at once; the flight only shows them
  EXPECT_FALSE(screen->GetObject().ActiveSelf());
  EXPECT_TRUE(c.popup->Video->IsPlaying());
  c.f.world.Advance(5);
  EXPECT_EQ(user.m_iEXP, 110);
  EXPECT_EQ(user.m_level, 2);
  EXPECT_EQ(user.m_iMasteryPoint, 2);
  EXPECT_NE(c.f.Hub()->levelText->GetText().find('2'), std::string::npos);
  EXPECT_TRUE(c.Page()->MasteryIcon->ActiveSelf());
  EXPECT_EQ(c.Page()->MasteryPoint->GetText(), "2");
}

TEST(CardLevelUp, WithoutEXPTheMasteryPointsCountAtOnceAndNoScreenShows) {
  CardInfo c;
  c.Answer<NT::C2S_User_Card_Upgrade>(UpgradeReply(0, kKnight, 1, -2, {{kGoldItem, -100}, {kMasteryItem, 1}}));
  ASSERT_TRUE(c.OpenPopup(Collection(), kKnight));
  UserInfoManager::Instance()->m_iMasteryPoint = 0;
  ASSERT_TRUE(c.Press("LevelupOnBtn"));
  ASSERT_TRUE(c.f.WaitHandled(MessageId<NT::S2C_User_Card_Upgrade>()));
  // No time is advanced after the reply: with no EXP to fly there is nothing to wait for.
  EXPECT_EQ(UserInfoManager::Instance()->m_iMasteryPoint, 1);
  // The result screen is not even created, so its handle is still empty.
  EXPECT_FALSE(UIManager::Instance()->cardLevelUpUI);
  EXPECT_EQ(c.Page()->MasteryPoint->GetText(), "1");
}

TEST(CardLevelUp, ARefusalShowsItsCodeAndChangesNothing) {
  CardInfo c;
  // The refusal carries a level, a price and EXP all the same, so the checks below would notice if
  // any of it were applied.
  c.Answer<NT::C2S_User_Card_Upgrade>(UpgradeReply(5, kKnight, 1, -2, {{kGoldItem, -100}, {kExpItem, 10}}));
  ASSERT_TRUE(c.OpenPopup(Collection(), kKnight));
  ASSERT_TRUE(c.Press("LevelupOnBtn"));
  ASSERT_TRUE(c.f.WaitHandled(MessageId<NT::S2C_User_Card_Upgrade>()));
  c.f.world.Step();
  EXPECT_TRUE(c.f.Shows("Card Upgrade Error : 5"));
  EXPECT_EQ(UserInfoManager::Instance()->m_iGold, 1000);
  EXPECT_EQ(UserInfoManager::Instance()->CardDataDic.at(kKnight)->Level, 1);
  EXPECT_FALSE(UIManager::Instance()->cardLevelUpUI);
  // The guard is free again.
  ASSERT_TRUE(c.Press("LevelupOnBtn"));
  // No second reply is queued, so the test waits only until the request has gone out. A guard left
  // closed by the refusal would hold this press back.
  EXPECT_TRUE(c.f.WaitSent(MessageId<NT::C2S_User_Card_Upgrade>(), 2));
}

// The pager's two pages are 600 wide. A drag's last movement is its delta over its steps.
TEST(CardInfoPopup, DragsPageThroughThePanelsAndTheContentGlidesToThePage) {
  CardInfo c;
  ASSERT_TRUE(c.OpenPopup(Collection(), kKnight));
  const std::string scroll = c.path + "/PageSwipe/Scroll";
  auto* content = c.popup->GetObject().Find("PageSwipe/Scroll/Viewport/Content");
  ASSERT_NE(content, nullptr);
  auto& rect = engine::ui::RectOf(*content);
  auto page = [&](int i) {
    return c.popup->GetObject().Find("PageToggles/Page" + std::to_string(i))->GetComponent<engine::ui::Toggle>();
  };
  ASSERT_TRUE(page(0)->IsOn());
  struct Case {
    float delta;     // of the whole drag
    int steps;
    float released;  // where the content stands at the release (a flick moves it by the last step)
    float settled;   // where it glides to
    int shown;       // the page toggle switched on
  };
  // The order matters: each drag starts where the one before it settled. From -600, a drag of 100
  // in 4 steps ends at -500, and the flick adds its last step of 25: -475. The third is held at 0
  // while dragging and then moved by its last step, 10. The fourth moves 2 a step, too slow for a
  // flick, and its 200 is short of the half page of 300.
  const Case cases[] = {
      {-400, 4, -400, -600, 1},  // past half a page: the next page
      {100, 4, -475, 0, 0},      // a flick back on the same page: the page before
      {40, 4, 10, 0, 0},         // a flick before the first page stays on it
      {-200, 100, -200, 0, 0},   // a slow drag short of half a page comes back
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.delta);
    ASSERT_TRUE(engine::ui::EventSystem::Drag(scroll, {k.delta, 0}, k.steps));
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, k.released);
    // Eight steps are 0.16 s, about halfway through the glide, so the content must be neither at
    // the release point nor at the target.
    for (int step = 0; step < 8; ++step) c.f.world.Step(0.02f);  // within the 0.3 s glide
    if (k.released != k.settled) {
      EXPECT_NE(rect.AnchoredPosition().x, k.released);
      EXPECT_NE(rect.AnchoredPosition().x, k.settled);
    }
    // 0.36 s in all, past the end of the glide, so the content has to stand exactly on a page.
    for (int step = 0; step < 10; ++step) c.f.world.Step(0.02f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, k.settled);
    EXPECT_TRUE(page(k.shown)->IsOn());
    // The toggles are two, numbered 0 and 1, so 1 - shown is the other page.
    EXPECT_FALSE(page(1 - k.shown)->IsOn());
  }
}

}  // namespace
}  // namespace tavoril
