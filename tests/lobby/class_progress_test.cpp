/*
 * Tests the trophy road screen inside a loopback lobby, from the lobby button to the collected
 * rewards. LoadRoad fills the two data tables with a regular road, LoadFrame and GetFrame build
 * the server's replies, and RoadLobby::Open puts them in place, signs in, clicks the button and
 * lets the screen settle. The tests then read pages and cards from the screen's objects, while
 * taps go through object paths. A reply is queued before the click that asks for it, except where
 * a test pushes one by hand to keep a request waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tbl.h"
#include "engine/core/world.h"
#include "lobby/box/card_pack_open_popup.h"
#include "lobby/class_progress/class_progress_ui.h"
#include "lobby/lobby_screens.h"
#include "tests/lobby/box_lobby.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

using namespace box_test;

constexpr int32_t kTrophyItem = 21;
const std::string kClassProgressBtn =
    std::string(LobbyFixture::kHub) + "/MatchingEffectPanel_Top2/FeatureButtons/ClassProgressBtn";

// The road of 22 classes: class c starts at (c - 1) x 350 trophies (class 1 at 0); the milestones
// of a class stand 50 apart from 100 above its start (80 apart from 80 from class 13 on), class 22's
// at 7500 and 7700.
// Reward 101 is 300 gold, 102 the box, every other one 100 gold.
int32_t StartOf(int32_t c) { return (c - 1) * 350; }
// k counts from 0. Class 1 has its first milestone at 0 + 2 x 50 = 100. Class 13 starts at 12 x
// 350 = 4200 and has milestones at 4280, 4360 and 4440, below class 14's start at 4550. Class 22
// follows neither formula.
int32_t MilestoneOf(int32_t c, int k) {
  if (c == 22) return k == 0 ? 7500 : 7700;
  return c <= 12 ? StartOf(c) + (k + 2) * 50 : StartOf(c) + (k + 1) * 80;
}

// Builds both tables as JSON arrays and replaces them whole. A reward's ID is class x 100 + k + 1,
// so card 2 of class 1 is reward 103. The number of rewards comes from the page's own
// MilestonesOf, which keeps the rows in step with the cards laid out. The first row, class 1 or
// reward 101, is the one without a leading comma.
void LoadRoad() {
  std::string classes = "[";
  std::string rewards = "[";
  for (int32_t c = 1; c <= 22; ++c) {
    classes += fmt::format(R"({}{{"ClassID": {}, "Trophy": {}, "StarCount": 1, "ClassString": "Class_1", )"
                           R"("ClassBackString": "Class_1_Back", "ClassTextString": "Class_1_Text", "ImagePath": "class_{}"}})",
                           c == 1 ? "" : ",", c, StartOf(c), c);
    for (int k = 0; k < ClassProgressPage::MilestonesOf(c); ++k) {
      const int32_t id = c * 100 + k + 1;
      const int32_t item = id == 102 ? 60000 : 1;
      const int32_t amount = id == 101 ? 300 : id == 102 ? 1 : 100;
      rewards += fmt::format(R"({}{{"ID": {}, "Trophy": {}, "RewardID": {}, "RewardAmount": {}}})",
                             id == 101 ? "" : ",", id, MilestoneOf(c, k), item, amount);
    }
  }
  TBL::CLASSDATA_TABLE::ReplaceFromJson(classes + "]");
  TBL::TROPHYCOLLECTREWARD_TABLE::ReplaceFromJson(rewards + "]");
}

// Reply to the request made on opening. The IDs in received count as already collected, and an
// empty list means nothing has been collected yet.
std::vector<uint8_t> LoadFrame(const std::vector<int32_t>& received) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_CollectReward_Load>([&](Builder& b) {
    std::vector<flatbuffers::Offset<NT::CollectRewardInfo>> list;
    for (int32_t id : received) list.push_back(NT::CreateCollectRewardInfo(b, id, kNow));
    return NT::CreateS2C_User_CollectReward_Load(b, NT::CollectType_Trophy, b.CreateVector(list));
  }));
}

// Reply to a collection, with items as pairs of item ID and count. Result 0 grants them; the
// refusal below uses 5 with no items. The card list is present but empty.
std::vector<uint8_t> GetFrame(int32_t result, const std::vector<std::pair<int32_t, int32_t>>& items) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_CollectReward_Get>([&](Builder& b) {
    std::vector<flatbuffers::Offset<NT::ItemInfo>> list;
    for (auto [id, count] : items) list.push_back(NT::CreateItemInfo(b, id, count));
    return NT::CreateS2C_User_CollectReward_Get(b, result, NT::CollectType_Trophy, 0, b.CreateVector(list),
                                                b.CreateVector(std::vector<flatbuffers::Offset<NT::st_card_info>>{}));
  }));
}

// Class and trophies are set independently, so the caller must choose trophies that suit the
// class. The item list is replaced whole, and trophies are held as an item just like the 1000
// gold.
loopback::UserLoadDescription Player(int32_t cls, int32_t trophies) {
  loopback::UserLoadDescription load = LobbyPlayer();
  load.userClass = cls;
  load.tutorial |= 128;  // past the questionnaire that higher classes are offered once
  load.items = {{kTrophyItem, trophies}, {1, 1000}};
  return load;
}

// c counts from 1 and k from 0, as in MilestoneOf. The middle part of the path depends on the
// class, because the two page layouts have different names, so it is asked of the page class and
// not written out.
std::string CardPath(int32_t c, int k) {
  return "ClassProgressUI/Scroll/Viewport/Content/Class" + std::to_string(c) + "/" + ClassProgressPage::TemplateOf(c) +
         "/Card" + std::to_string(k) + "/ClassProgressCard";
}

// A signed-in lobby whose class button opens the road with the collected rewards given; the
// screen has settled on the player's bar.
struct RoadLobby : BoxLobby {
  // The collected list and the tables are in place before the player enters, so the click finds
  // both. The result is false when the screen is missing or has not finished loading. Callers
  // assert on it, because Page and Card dereference the screen unchecked.
  bool Open(const loopback::UserLoadDescription& load, const std::vector<int32_t>& received = {}) {
    Answer(MessageId<NT::C2S_User_CollectReward_Load>(), LoadFrame(received));
    LoadRoad();
    EXPECT_TRUE(Enter(load));
    EXPECT_TRUE(f.Click(kClassProgressBtn));
    EXPECT_TRUE(f.WaitHandled(MessageId<NT::S2C_User_CollectReward_Load>()));
    f.world.Advance(3.0);  // the dissolve, the first scroll and the settling
    EXPECT_TRUE(Screen());
    return Screen() && Screen()->onLoad;
  }
  ClassProgressUI* Screen() const { return LobbyScreens::Instance().classProgressUI.get(); }
  // Null for a class whose page has not been made yet. Card dereferences the result, so it may be
  // used only for classes near the player's or already scrolled to.
  ClassProgressPage* Page(int32_t c) const { return Screen()->PageList[static_cast<size_t>(c - 1)].get(); }
  ClassProgressCard& Card(int32_t c, int k) const { return *Page(c)->list[static_cast<size_t>(k)]; }
  std::vector<int32_t> Pages() const {
    std::vector<int32_t> made;
    for (int32_t c = 1; c <= 22; ++c)
      if (Page(c)) made.push_back(c);
    return made;
  }
};

// Reward 101 stands at 100 trophies, and the comparison is strict: exactly 100 leaves the lock on,
// 101 takes it off and shows the receive mark. A fresh lobby per case keeps the two apart.
TEST(ClassProgress, AMilestoneBecomesCollectableOnlyPastItsTrophies) {
  struct Case {
    int32_t trophies;
    bool receivable;
  };
  for (const Case& c : {Case{100, false}, Case{101, true}}) {
    SCOPED_TRACE(c.trophies);
    RoadLobby lobby;
    ASSERT_TRUE(lobby.Open(Player(1, c.trophies)));
    ClassProgressCard& card = lobby.Card(1, 0);
    EXPECT_EQ(card.ID, 101);
    EXPECT_EQ(card.Trophy, 100);
    EXPECT_EQ(BoxLobby::Shown(card.ReceiveObj), c.receivable);
    EXPECT_EQ(BoxLobby::Shown(card.Lock), !c.receivable);
    EXPECT_EQ(card.CardCount->GetText(), "X300");
  }
}

// The pages run from one class below the player's to two above, cut off at the ends of the road:
// class 10 gives 9 to 12, class 2 gives 1 to 4, and class 22 has nothing above it, which leaves 21
// and 22.
TEST(ClassProgress, OpeningMakesThePagesAroundThePlayersClass) {
  struct Case {
    int32_t cls;
    std::vector<int32_t> pages;
  };
  for (const Case& c : {Case{2, {1, 2, 3, 4}}, Case{10, {9, 10, 11, 12}}, Case{22, {21, 22}}}) {
    SCOPED_TRACE(c.cls);
    RoadLobby lobby;
    ASSERT_TRUE(lobby.Open(Player(c.cls, StartOf(c.cls) + 10)));
    EXPECT_EQ(lobby.Pages(), c.pages);
    EXPECT_EQ(lobby.Screen()->UserTrophy->GetText(), std::to_string(StartOf(c.cls) + 10));
    EXPECT_EQ(UIManager::Instance()->NowUICanvas.get(), LobbyScreens::Instance().ClassProgressUICanvas.get());
    EXPECT_FALSE(LobbyScreens::Instance().LobbyUICanvas()->GetObject().ActiveSelf());
  }
}

// Class 13 is the first with three milestones 80 apart, and its page can be made in two ways: at
// once on opening, or later when scrolling reaches it. Both must pick the season layout. The inner
// block destroys the first lobby before the second is built.
TEST(ClassProgress, Class13IsLaidOutOnTheSeasonPageOnOpeningAndWhileScrolling) {
  {
    RoadLobby lobby;
    ASSERT_TRUE(lobby.Open(Player(13, StartOf(13) + 10)));
    EXPECT_EQ(lobby.Page(13)->GetObject().Name(), "ClassProgressSeasonPage");
    EXPECT_EQ(lobby.Page(13)->list.size(), 3u);
    EXPECT_EQ(lobby.Page(12)->GetObject().Name(), "ClassProgressPage");
  }
  RoadLobby lobby;
  ASSERT_TRUE(lobby.Open(Player(10, StartOf(10) + 10)));
  ASSERT_EQ(lobby.Page(13), nullptr);
  // Opening at class 10 made pages 9 to 12. On a road of 22 equal parts, 12.5 / 22 is the middle
  // of the thirteenth, so this scroll has to create page 13.
  lobby.Screen()->SetScrollValue(12.5f / 22);
  ASSERT_TRUE(lobby.Page(13));
  EXPECT_EQ(lobby.Page(13)->GetObject().Name(), "ClassProgressSeasonPage");
  EXPECT_EQ(lobby.Page(13)->ProgessValue,
            (std::vector<int32_t>{MilestoneOf(13, 0), MilestoneOf(13, 1), MilestoneOf(13, 2), StartOf(14)}));
}

// The last page has four bars but two cards: the milestones 7500 and 7700 are followed by the
// marks 8000 and 10000. At 9000 trophies a proportional last bar would be (9000 - 8000) / 2000 =
// 0.5 full, yet 1 is expected, and the screen takes that bar as the player's.
TEST(ClassProgress, TheLastClassAt9000TrophiesHasItsLastBarFull) {
  RoadLobby lobby;
  ASSERT_TRUE(lobby.Open(Player(22, 9000)));
  ClassProgressPage& page = *lobby.Page(22);
  EXPECT_EQ(page.ProgessValue, (std::vector<int32_t>{7500, 7700, 8000, 10000}));
  EXPECT_EQ(page.ProgessTextList[2]->GetText(), "8000");
  for (size_t bar = 0; bar < 4; ++bar) {
    SCOPED_TRACE(bar);
    EXPECT_FLOAT_EQ(page.progressImage[bar]->FillAmount(), 1);
  }
  EXPECT_EQ(lobby.Screen()->firstTransform.get(), &page.progressImage[3]->GetObject());
  EXPECT_EQ(page.list.size(), 2u);
}

TEST(ClassProgress, AGoldRewardFliesFromItsCardAndABoxOpensItsScreen) {
  RoadLobby lobby;
  lobby.Answer(MessageId<NT::C2S_User_CollectReward_Get>(), GetFrame(0, {{1, 300}}));
  // The replies are used in order: this one answers the second collection, the box. Its 50 gold
  // must not reach m_iGold through the road screen, and its two items are the count that the
  // opening popup shows.
  lobby.Answer(MessageId<NT::C2S_User_CollectReward_Get>(), GetFrame(0, {{1, 50}, {2, 5}}));
  ASSERT_TRUE(lobby.Open(Player(1, 250)));
  UIManager& ui = *UIManager::Instance();
  const int32_t goldBefore = UserInfoManager::Instance()->m_iGold;

  // Read before the tap, so that the start of the reward's flight is compared with where the card
  // stood when it was touched.
  const engine::Vec3 from = lobby.Card(1, 0).GetObject().Position();
  ASSERT_TRUE(lobby.f.Click(CardPath(1, 0)));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_CollectReward_Get>()));
  EXPECT_EQ(UserInfoManager::Instance()->m_iGold, goldBefore + 300);
  EXPECT_EQ(ui.NowUICanvas.get(), ui.rewardUICanvas.get());
  ASSERT_EQ(LobbyScreens::Instance().rewardActionList.size(), 1u);
  EXPECT_EQ(LobbyScreens::Instance().rewardActionList[0].EffectPos, from);
  EXPECT_TRUE(BoxLobby::Shown(lobby.Card(1, 0).ReceiveComplete));
  EXPECT_FALSE(BoxLobby::Shown(lobby.Card(1, 0).ReceiveObj));
  engine::ui::EventSystem::Click(ui.rewardUICanvas->GetObject().Find("CloseButton"));
  EXPECT_TRUE(LobbyScreens::Instance().rewardActionList.empty());

  ASSERT_TRUE(lobby.f.Click(CardPath(1, 1)));
  // The 2 counts replies since the start of the test; without it the wait would already be met by
  // the gold reward's reply.
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_CollectReward_Get>(), 2));
  lobby.f.world.Step();
  auto* opening = dynamic_cast<CardPackOpenPopup*>(ui.cardPackOpenPopup.get());
  ASSERT_TRUE(opening);
  EXPECT_TRUE(ui.CardPackOpenCanvas->IsActiveAndEnabled());
  EXPECT_EQ(opening->count, 2);
  EXPECT_EQ(UserInfoManager::Instance()->m_iGold, goldBefore + 300);  // the box adds its own
  EXPECT_EQ(lobby.Screen()->ReceiveCompleteList, (std::vector<int32_t>{101, 102}));
}

// With 250 trophies, card 2 of class 1 (200) can be collected and card 4 (300) cannot. No answer
// is queued, so the second tap and the locked one both happen while the first request is pending,
// and the count of 1 covers all three.
TEST(ClassProgress, ACardTappedTwiceSendsOneCollectionAndARefusalLeavesItReceivable) {
  RoadLobby lobby;
  ASSERT_TRUE(lobby.Open(Player(1, 250)));
  const uint16_t request = MessageId<NT::C2S_User_CollectReward_Get>();
  ASSERT_TRUE(lobby.f.Click(CardPath(1, 2)));
  ASSERT_TRUE(lobby.f.Click(CardPath(1, 2)));
  ASSERT_TRUE(lobby.f.Click(CardPath(1, 4)));  // locked: 290 trophies
  ASSERT_TRUE(lobby.f.WaitSent(request));
  lobby.Push(GetFrame(5, {}));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_CollectReward_Get>()));
  EXPECT_EQ(lobby.f.SentCount(request), 1u);
  EXPECT_TRUE(lobby.f.Shows("OnCollectRewardGet error result Num : 5"));
  EXPECT_TRUE(BoxLobby::Shown(lobby.Card(1, 2).ReceiveObj));
  EXPECT_TRUE(lobby.Screen()->ReceiveCompleteList.empty());
  // The refused reward's ID, 1 x 100 + 2 + 1, stays as the last one asked for, although it never
  // enters the completed list.
  EXPECT_EQ(UIManager::Instance()->SendItemIndex, 103);

  // The refusal released the guard.
  auto* refusal = engine::World::Current().FindObjectOfType<SystemPopup>();
  ASSERT_TRUE(refusal);
  // The refusal's message is closed first so that the next tap can reach the card. A second
  // request then shows that a refusal does not block later collections.
  ASSERT_TRUE(engine::ui::EventSystem::Click(refusal->GetObject().Find("Window/OkBtn")));
  lobby.f.world.Step();
  ASSERT_TRUE(lobby.f.Click(CardPath(1, 2)));
  EXPECT_TRUE(lobby.f.WaitSent(request, 2));
}

// Runs the same closing checks on the first opening and on a second one. The second must reuse the
// same canvas, so anything left disabled or scrolled by the first closing would show up here.
TEST(ClassProgress, TheBackKeyReturnsToTheLobbyEachTimeTheScreenIsOpened) {
  RoadLobby lobby;
  ASSERT_TRUE(lobby.Open(Player(10, MilestoneOf(10, 2) + 20)));
  LobbyScreens& screens = LobbyScreens::Instance();
  UIManager& ui = *UIManager::Instance();
  engine::ui::Canvas* canvas = screens.ClassProgressUICanvas.get();
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    if (opening == 2) {
      lobby.Answer(MessageId<NT::C2S_User_CollectReward_Load>(), LoadFrame({}));
      ASSERT_TRUE(lobby.f.Click(kClassProgressBtn));
      ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_CollectReward_Load>(), 2));
      lobby.f.world.Advance(3.0);
      ASSERT_EQ(screens.ClassProgressUICanvas.get(), canvas);
      ASSERT_TRUE(canvas->IsActiveAndEnabled());
      ASSERT_EQ(ui.NowUICanvas.get(), canvas);
    }
    // The player's bar lies well along the road, so the position is above 0 now. Without this
    // check the later expectation of 0 could hold even if closing reset nothing.
    ASSERT_GT(lobby.Screen()->ScrollValue(), 0);
    engine::ui::Input::InjectKeyDown(engine::ui::KeyCode::Escape);
    lobby.f.world.Advance(2.0);  // the dissolve
    EXPECT_FALSE(canvas->GetObject().ActiveSelf());
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_TRUE(screens.LobbyUICanvas()->IsActiveAndEnabled());
    EXPECT_EQ(ui.NowUICanvas.get(), screens.LobbyUICanvas());
    EXPECT_FLOAT_EQ(lobby.Screen()->ScrollValue(), 0);
  }
}

// Within 0.05 of BtnValue on either side both buttons stay hidden. At +0.06 the way back is down,
// at -0.06 it is up, so one of them shows and never both.
TEST(ClassProgress, TheReturnButtonsShowOnlyFartherThanFiveHundredthsFromThePlayersBar) {
  RoadLobby lobby;
  ASSERT_TRUE(lobby.Open(Player(10, MilestoneOf(10, 2) + 20)));
  ClassProgressUI& screen = *lobby.Screen();
  ASSERT_TRUE(screen.firstTransform);
  EXPECT_NEAR(screen.ScrollValue(), screen.BtnValue, 1e-4);  // settled on the player's bar
  struct Case {
    float offset;
    bool up, down;
  };
  for (const Case& c : {Case{0.04f, false, false}, Case{-0.04f, false, false}, Case{0.06f, false, true},
                        Case{-0.06f, true, false}}) {
    SCOPED_TRACE(c.offset);
    screen.SetScrollValue(screen.BtnValue + c.offset);
    EXPECT_EQ(BoxLobby::Shown(screen.UpBtn), c.up);
    EXPECT_EQ(BoxLobby::Shown(screen.DownBtn), c.down);
  }
  // Depends on the last case above, which left the view 0.06 below the bar with the up button
  // showing. The tap starts a scroll that must have ended on the bar within 0.6 seconds.
  ASSERT_TRUE(lobby.f.Click("ClassProgressUI/UpBtn"));
  lobby.f.world.Advance(0.6);
  EXPECT_NEAR(screen.ScrollValue(), screen.BtnValue, 1e-4);
  EXPECT_FALSE(BoxLobby::Shown(screen.UpBtn));
}

}  // namespace
}  // namespace tavoril
