/*
 * Drives the mastery screen and the level-up popups against a loopback server, checking both what
 * the widgets show and which requests go out. A test registers its canned replies first, then
 * opens the screen through MasteryPage with a player and a list of mastery records, clicks by
 * object path and waits until the reply has been handled. The small FlatBuffers helpers turn
 * Record lists and id/count pairs into those replies. Screens and user data are read back through
 * singletons, so assertions about a reply belong after the wait, not directly after the click.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tavoril_app.h"
#include "engine/core/platform.h"
#include "lobby/lobby_screens.h"
#include "lobby/mastery/dozoz_level_up_popup.h"
#include "lobby/mastery/mastery.h"
#include "lobby/mastery/mastery_icon.h"
#include "lobby/mastery/mastery_level_up_popup.h"
#include "net/network_manager.h"
#include "protocol/messages.h"
#include "tests/lobby/deck_fixture.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;

constexpr int32_t kHp = 1;      // percentages, two levels
constexpr int32_t kSkill = 2;   // one level
constexpr int32_t kArmour = 3;  // plain numbers, five levels
constexpr int32_t kMasteryPointItem = 14;
constexpr int32_t kExpItem = 15;
constexpr int32_t kCash = 2;  // the reset is paid in cash

// One mastery as the server reports it. The tests fill it with braces, so the field order matters:
// {Get, kArmour, 2} is a learned mastery at level 2.
struct Record {
  NT::MasterySlotState state;
  int32_t id;
  uint8_t level;
};

flatbuffers::Offset<NT::MasteryInfo> Info(FB& b, const Record& r) { return NT::CreateMasteryInfo(b, r.state, r.id, r.level); }

flatbuffers::Offset<flatbuffers::Vector<flatbuffers::Offset<NT::MasteryInfo>>> Infos(FB& b,
                                                                                    const std::vector<Record>& list) {
  // The tables are finished first and only their offsets collected, because FlatBuffers does not
  // allow a table to be built while a vector is open. An empty list gives an empty vector, not a
  // missing field.
  std::vector<flatbuffers::Offset<NT::MasteryInfo>> out;
  for (const Record& r : list) out.push_back(Info(b, r));
  return b.CreateVector(out);
}

// Pairs are item id and count. In the replies to learning, levelling and reset the count is a
// change and may be negative: {kMasteryPointItem, -1} takes 10 points to 9.
flatbuffers::Offset<flatbuffers::Vector<flatbuffers::Offset<NT::ItemInfo>>> Items(
    FB& b, const std::vector<std::pair<int32_t, int32_t>>& items) {
  std::vector<flatbuffers::Offset<NT::ItemInfo>> out;
  for (auto [id, count] : items) out.push_back(NT::CreateItemInfo(b, id, count));
  return b.CreateVector(out);
}

std::vector<uint8_t> LoadReply(const std::vector<Record>& list) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_Mastery_Load>(
      [&](FB& b) { return NT::CreateS2C_User_Mastery_Load(b, Infos(b, list)); }));
}

// One record for each of three states. Only the armour is learned, and that alone is enough for
// the reset button to show; the tests that expect three records or armour level 2 rely on this
// list.
const std::vector<Record> kStart = {{NT::MasterySlotState_Open, kHp, 0},
                                    {NT::MasterySlotState_Close, kSkill, 0},
                                    {NT::MasterySlotState_Get, kArmour, 2}};

// A player of level 2 a quarter through it, with mastery points and cash.
loopback::UserLoadDescription Player(int32_t points = 10, int32_t cash = 500) {
  // Here the item counts are totals, not changes. Level 2 starts at 100 experience, so 150 reads
  // as 50 of 200 on the screen.
  loopback::UserLoadDescription d = LobbyPlayer();
  d.userLevel = 2;
  d.items = {{kMasteryPointItem, points}, {kExpItem, 150}, {kCash, cash}};
  return d;
}

// The mastery screen opened from the deck page's button on the server's load reply.
struct MasteryPage {
  // The icon's id completes this path, as in MasteryUI/Icons/MasteryIcon_3/MasterIconBtn for the
  // armour.
  static inline const std::string kIcons = "MasteryUI/Icons/MasteryIcon_";
  static inline const std::string kPopup = "MasteryUI/MasteryLevelUpPopup/Window/";
  static inline const std::string kReset = "MasteryUI/MasteryResetPopup/Window/";

  // Must stay declared before f: members are initialised in declaration order, and f refers into
  // deck.
  DeckPage deck;
  LobbyFixture& f = deck.f;

  // Goes from sign-in to the visible mastery screen and returns false at the first step that
  // fails, so callers wrap it in ASSERT_TRUE. Answers a test needs later can be registered before
  // this call.
  bool Open(const loopback::UserLoadDescription& load, const std::vector<Record>& records = kStart) {
    // Registered before the click that sends the request, so that the server has its reply ready.
    deck.Answer<NT::C2S_User_Mastery_Load>(LoadReply(records));
    if (!deck.Open(load)) return false;
    if (!deck.ClickAndWait(DeckPage::kCards + "/MasteryBtn", MessageId<NT::S2C_User_Mastery_Load>())) return false;
    f.world.Advance(1);  // the fade
    return Screen() != nullptr;
  }
  Mastery* Screen() const { return Mastery::Current(); }
  // Needs an open screen. An unknown id throws, which gtest reports as a failure of the running
  // test, so callers can use the reference without a check.
  MasteryIcon& Icon(int32_t id) const {
    for (auto& icon : Screen()->MasteryIconList)
      if (icon->MasteryID == id) return *icon;
    throw std::out_of_range("no icon");
  }
  // Returns false when the click does not get through, which is what the tutorial test checks for.
  bool Tap(int32_t id) { return f.Click(kIcons + std::to_string(id) + "/MasterIconBtn"); }
  MasteryLevelUpPopup* Popup() const { return MasteryLevelUpPopup::GetPopup(); }
  // Whether the requests of `id` sent so far number `expected`: a marker request goes after the
  // action, and once it is there a request of the action would have arrived before it.
  bool SentOnly(uint16_t id, size_t expected) {
    const uint16_t marker = MessageId<NT::C2S_User_Emoticon_Load>();
    // Counted before the marker is sent, so that earlier requests of the same kind cannot satisfy
    // the wait. With none sent so far, the wait is for the first.
    const size_t marks = f.SentCount(marker) + 1;
    // The order of the operands matters: the count of id means something only once the marker has
    // arrived.
    return NetworkManager::Instance()->SendEmoticonLoad() && f.WaitSent(marker, marks) && f.SentCount(id) == expected;
  }
  UserInfoManager& User() const { return *UserInfoManager::Instance(); }
};

// What `read` gives of the last request of type T.
template <typename T, typename Read>
auto LastSent(const LobbyFixture& f, Read read) {
  // Stays empty when no such request was sent, and an empty optional compares unequal to any plain
  // value, so the caller's EXPECT_EQ fails instead of reading garbage.
  std::optional<decltype(read(std::declval<const T&>()))> last;
  // The frames live only as long as this call, so read should return a value such as a number, not
  // a pointer or view into the message.
  const auto frames = f.server.Received();
  for (const auto& frame : frames)
    if (frame.id == MessageId<T>()) last = read(*flatbuffers::GetRoot<T>(frame.payload.data()));
  return last;
}

TEST(Mastery, TheScreenShowsTheAvatarAndTheIconsByState) {
  MasteryPage page;
  ASSERT_TRUE(page.Open(Player()));
  Mastery& screen = *page.Screen();
  EXPECT_EQ(screen.Level->GetText(), "2");
  EXPECT_EQ(screen.Exp->GetText(), "50/200");
  EXPECT_FLOAT_EQ(screen.ExpGauge->FillAmount(), 0.25f);
  EXPECT_EQ(screen.MasteryPoint->GetText(), "10");
  EXPECT_FALSE(LobbyScreens::Instance().LobbyUICanvas()->GetObject().ActiveSelf());
  // Being visible is not enough: the UI manager must also take the mastery canvas as the current
  // one.
  EXPECT_EQ(UIManager::Instance()->NowUICanvas.get(), LobbyScreens::Instance().MasteryUICanvas.get());

  MasteryIcon& closed = page.Icon(kSkill);
  EXPECT_TRUE(closed.OFF_Obj->ActiveSelf());
  EXPECT_FALSE(closed.ON_Obj->ActiveSelf());
  EXPECT_EQ(closed.OFF_Image->sprite, "ImageResource/Mastery/skill_off");
  // A one-level mastery keeps only its middle star frame.
  EXPECT_FALSE(closed.BG_StarList[0]->ActiveSelf());
  EXPECT_TRUE(closed.BG_StarList[1]->ActiveSelf());
  EXPECT_FALSE(closed.BG_StarList[2]->ActiveSelf());
  MasteryIcon& armour = page.Icon(kArmour);
  EXPECT_TRUE(armour.ON_Obj->ActiveSelf());
  std::vector<bool> stars;
  for (auto& star : armour.StarList) stars.push_back(star->ActiveSelf());
  // Armour level 2 of 5 lights the first two stars and leaves three dark.
  EXPECT_EQ(stars, (std::vector<bool>{true, true, false, false, false}));
  EXPECT_TRUE(screen.ResetBtn->GetObject().ActiveSelf());
}

// Covers the lower edge of a level, where the experience within it is 100 - 100 = 0. The item list
// is replaced whole, so this player has no mastery points or cash entry.
TEST(Mastery, TheExpGaugeIsEmptyAtTheStartOfALevel) {
  MasteryPage page;
  loopback::UserLoadDescription load = Player();
  load.items = {{kExpItem, 100}};  // level 2 starts at 100
  ASSERT_TRUE(page.Open(load));
  EXPECT_EQ(page.Screen()->Exp->GetText(), "0/200");
  EXPECT_FLOAT_EQ(page.Screen()->ExpGauge->FillAmount(), 0);
}

// The popup previews the level to be bought: at armour level 2 it shows LV 3 with a value of 6, of
// which 2 is new. At the top level, 5, there is nothing left to buy, so it shows the current
// value, 10, without an increase or a button.
TEST(Mastery, ThePopupShowsTheNextLevelWithItsIncreaseAndTheLastWithout) {
  struct Case {
    Record record;
    int32_t points;
    const char* level;
    const char* dec;
    bool button;
  };
  for (const Case& c : std::initializer_list<Case>{
           {{NT::MasterySlotState_Get, kArmour, 2}, 10, "LV 3",
            "캐릭터 카드의 방어력이 <color=#FFC600>6</color> <color=#B4EF00>(+2)</color> 증가합니다.", true},
           {{NT::MasterySlotState_Get, kArmour, 5}, 10, "LV 5", "캐릭터 카드의 방어력이 <color=#FFC600>10</color> 증가합니다.",
            false},
           {{NT::MasterySlotState_Open, kHp, 0}, 10, "LV 1",
            "캐릭터 카드의 체력이 <color=#FFC600>0.05%</color> <color=#B4EF00>(+0.05%)</color>% 증가합니다.", true},
           // Level 3 of the armour costs 2 points.
           {{NT::MasterySlotState_Get, kArmour, 2}, 1, "LV 3", nullptr, false},
           // Closed: no button whatever the points.
           {{NT::MasterySlotState_Close, kSkill, 0}, 10, "LV 1", nullptr, false},
       }) {
    SCOPED_TRACE(c.level);
    // Points and records arrive with the load, so each case starts from a new page.
    MasteryPage page;
    ASSERT_TRUE(page.Open(Player(c.points), {c.record}));
    ASSERT_TRUE(page.Tap(c.record.id));
    MasteryLevelUpPopup* popup = page.Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Level->GetText(), c.level);
    // A null text marks the cases that are only about the button.
    if (c.dec) {
      EXPECT_EQ(popup->Dec->GetText(), c.dec);
    }
    EXPECT_EQ(popup->useBtn->GetObject().ActiveSelf(), c.button);
    // The lit sprite is expected even for the closed mastery, whose own icon shows its unlit
    // image.
    EXPECT_EQ(popup->IconImage->sprite, page.Icon(c.record.id).ON_Image->sprite);
  }
}

// The same useBtn sends a different request depending on the mastery: Get for one at level 0,
// LevelUP for one already learned. The Get reply carries a list of records, the LevelUP reply a
// single one, and both must be merged into the list on the screen.
TEST(Mastery, LearningAndLevellingSendTheIdAndApplyTheReply) {
  MasteryPage page;
  page.deck.Answer<NT::C2S_User_Mastery_Get>(loopback::FrameOf(BuildMessage<NT::S2C_User_Mastery_Get>([](FB& b) {
    return NT::CreateS2C_User_Mastery_Get(b, 0, Infos(b, {{NT::MasterySlotState_Get, kHp, 1}}),
                                          Items(b, {{kMasteryPointItem, -1}}));
  })));
  page.deck.Answer<NT::C2S_User_Mastery_LevelUP>(
      loopback::FrameOf(BuildMessage<NT::S2C_User_Mastery_LevelUP>([](FB& b) {
        return NT::CreateS2C_User_Mastery_LevelUP(b, 0, Info(b, {NT::MasterySlotState_Get, kArmour, 3}),
                                                  Items(b, {{kMasteryPointItem, -2}}));
      })));
  ASSERT_TRUE(page.Open(Player()));

  ASSERT_TRUE(page.Tap(kHp));
  ASSERT_TRUE(page.deck.ClickAndWait(MasteryPage::kPopup + "useBtn", MessageId<NT::S2C_User_Mastery_Get>()));
  EXPECT_EQ(LastSent<NT::C2S_User_Mastery_Get>(page.f, [](auto& m) { return m.NMasteryID(); }), kHp);
  EXPECT_EQ(page.Popup(), nullptr);
  EXPECT_EQ(page.Screen()->Find(kHp)->level, 1);
  EXPECT_TRUE(page.Icon(kHp).StarList[0]->ActiveSelf());
  // 10 - 1 = 9 for learning; the later level-up takes 2 more and leaves 7.
  EXPECT_EQ(page.User().m_iMasteryPoint, 9);
  EXPECT_EQ(page.Screen()->MasteryPoint->GetText(), "9");

  ASSERT_TRUE(page.Tap(kArmour));
  ASSERT_TRUE(page.deck.ClickAndWait(MasteryPage::kPopup + "useBtn", MessageId<NT::S2C_User_Mastery_LevelUP>()));
  EXPECT_EQ(LastSent<NT::C2S_User_Mastery_LevelUP>(page.f, [](auto& m) { return m.NMasteryID(); }), kArmour);
  EXPECT_EQ(page.Screen()->Find(kArmour)->level, 3);
  EXPECT_TRUE(page.Icon(kArmour).StarList[2]->ActiveSelf());
  EXPECT_EQ(page.User().m_iMasteryPoint, 7);
}

// The refused replies still carry the data a success would apply, such as level 1 and one point
// less. Unchanged values therefore show that the handler looks at the result before it touches
// anything.
TEST(Mastery, ARefusedReplyShowsItsResultAndChangesNothing) {
  struct Case {
    const char* text;
    std::vector<uint8_t> reply;
    uint16_t id;
  };
  const std::vector<Case> cases = {
      {"OnUserMasteryGet error result Num : 5",
       loopback::FrameOf(BuildMessage<NT::S2C_User_Mastery_Get>([](FB& b) {
         return NT::CreateS2C_User_Mastery_Get(b, 5, Infos(b, {{NT::MasterySlotState_Get, kHp, 1}}),
                                               Items(b, {{kMasteryPointItem, -1}}));
       })),
       MessageId<NT::S2C_User_Mastery_Get>()},
      {"OnUserMasteryLevelUp error result Num : 2",
       loopback::FrameOf(BuildMessage<NT::S2C_User_Mastery_LevelUP>([](FB& b) {
         return NT::CreateS2C_User_Mastery_LevelUP(b, 2, Info(b, {NT::MasterySlotState_Get, kArmour, 3}),
                                                   Items(b, {{kMasteryPointItem, -2}}));
       })),
       MessageId<NT::S2C_User_Mastery_LevelUP>()},
      {"OnUserMasteryRefresh error result Num : 1",
       loopback::FrameOf(BuildMessage<NT::S2C_User_Mastery_Refresh>([](FB& b) {
         return NT::CreateS2C_User_Mastery_Refresh(b, 1, Infos(b, {}), Items(b, {{kCash, -100}}));
       })),
       MessageId<NT::S2C_User_Mastery_Refresh>()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MasteryPage page;
    ASSERT_TRUE(page.Open(Player()));
    // Pushed without a request, since only the handling of the reply is tested here.
    page.f.server.Push(c.reply);
    ASSERT_TRUE(page.f.WaitHandled(c.id));
    EXPECT_TRUE(page.f.Shows(c.text));
    EXPECT_EQ(page.Screen()->Find(kHp)->level, 0);
    EXPECT_EQ(page.Screen()->Find(kArmour)->level, 2);
    // The refused refresh holds an empty list, so three records left means the old list was not
    // replaced.
    EXPECT_EQ(page.Screen()->MasteryInfoList.size(), 3u);
    EXPECT_EQ(page.User().m_iMasteryPoint, 10);
    EXPECT_EQ(page.User().m_iJewel, 500);
  }
}

TEST(Mastery, TheResetIsOfferedOnlyForLearnedMasteriesAndSentOnlyWithItsCost) {
  {
    MasteryPage page;
    ASSERT_TRUE(page.Open(Player(), {{NT::MasterySlotState_Open, kHp, 0}, {NT::MasterySlotState_Open, kArmour, 0}}));
    EXPECT_FALSE(page.Screen()->ResetBtn->GetObject().ActiveSelf());
  }
  // The two sides of the limit: 99 cannot pay the cost of 100, while 100 pays it exactly and
  // leaves 0.
  for (int32_t cash : {99, 100}) {
    SCOPED_TRACE(cash);
    MasteryPage page;
    page.deck.Answer<NT::C2S_User_Mastery_Refresh>(
        loopback::FrameOf(BuildMessage<NT::S2C_User_Mastery_Refresh>([](FB& b) {
          return NT::CreateS2C_User_Mastery_Refresh(
              b, 0, Infos(b, {{NT::MasterySlotState_Open, kHp, 0}, {NT::MasterySlotState_Open, kArmour, 0}}),
              Items(b, {{kCash, -100}, {kMasteryPointItem, 2}}));
        })));
    ASSERT_TRUE(page.Open(Player(10, cash)));
    ASSERT_TRUE(page.f.Click("MasteryUI/ResetBtn"));
    // The cost of the game constants, 100 cash.
    EXPECT_TRUE(page.f.Shows("100 사용"));
    ASSERT_TRUE(page.f.Click(MasteryPage::kReset + "ResetBtn"));
    if (cash < 100) {
      // Nothing sent means there is no reply to wait for, hence the marker request instead of
      // WaitHandled.
      EXPECT_TRUE(page.SentOnly(MessageId<NT::C2S_User_Mastery_Refresh>(), 0));
      EXPECT_TRUE(page.Screen()->ResetBtn->GetObject().ActiveSelf());
    } else {
      ASSERT_TRUE(page.f.WaitHandled(MessageId<NT::S2C_User_Mastery_Refresh>()));
      // The reply's list replaces the old one instead of being merged: three records become the
      // two it names. Both are unlearned, so the reset button goes too.
      EXPECT_EQ(page.Screen()->MasteryInfoList.size(), 2u);
      EXPECT_FALSE(page.Screen()->ResetBtn->GetObject().ActiveSelf());
      EXPECT_EQ(page.User().m_iJewel, 0);
      EXPECT_EQ(page.User().m_iMasteryPoint, 12);
    }
    EXPECT_FALSE(page.f.Shows("100 사용"));  // closed either way
  }
}

TEST(Mastery, TheLobbyButtonReturnsToTheLobby) {
  MasteryPage page;
  ASSERT_TRUE(page.Open(Player()));
  ASSERT_TRUE(page.f.Click("MasteryUI/CloseBtn"));
  page.f.world.Advance(1);
  EXPECT_TRUE(LobbyScreens::Instance().LobbyUICanvas()->GetObject().ActiveSelf());
  EXPECT_FALSE(LobbyScreens::Instance().MasteryUICanvas->Enabled());
  EXPECT_EQ(UIManager::Instance()->NowUICanvas.get(), LobbyScreens::Instance().LobbyUICanvas());
  // Made once, shown again on the next load.
  Mastery* first = page.Screen();
  page.deck.Answer<NT::C2S_User_Mastery_Load>(LoadReply(kStart));
  // The count covers the whole test, so 2 waits for the second load reply; 1 would be met at once
  // by the reply from opening the page.
  ASSERT_TRUE(page.deck.ClickAndWait(DeckPage::kCards + "/MasteryBtn", MessageId<NT::S2C_User_Mastery_Load>(), 2));
  page.f.world.Advance(1);
  EXPECT_EQ(page.Screen(), first);
  EXPECT_TRUE(LobbyScreens::Instance().MasteryUICanvas->Enabled());
}

// Repeats the steps of MasteryPage::Open by hand, because the tutorial flag has to be set after
// the deck page is open and before the click that loads the masteries.
TEST(Mastery, InTheTutorialTheScreenIsMadeWithoutItsInput) {
  MasteryPage page;
  page.deck.Answer<NT::C2S_User_Mastery_Load>(LoadReply(kStart));
  ASSERT_TRUE(page.deck.Open(Player()));
  UIManager::Instance()->IsTutorial = true;
  ASSERT_TRUE(page.deck.ClickAndWait(DeckPage::kCards + "/MasteryBtn", MessageId<NT::S2C_User_Mastery_Load>()));
  page.f.world.Advance(1);
  ASSERT_NE(page.Screen(), nullptr);
  EXPECT_FALSE(page.Screen()->raycaster->Enabled());
  EXPECT_FALSE(page.Tap(kHp));
}

// Starting at 3, one level-up reaches 4 and offers nothing. Starting at 4, the first reaches 5 and
// brings the offer, and the second reaches 6 without repeating it, because accepting marked the
// questionnaire complete.
TEST(DozozLevelUp, ALevelUpShowsItsPopupAndFromLevelFiveOffersTheQuestionnaireOnce) {
  struct Case {
    int32_t from;
    std::vector<bool> offers;  // one level-up after another
  };
  for (const Case& c : std::initializer_list<Case>{{3, {false}}, {4, {true, false}}}) {
    SCOPED_TRACE(c.from);
    DeckPage deck;
    std::vector<std::string>& opened = engine::Platform::OpenedURLs();
    // The list of opened addresses is shared by the whole process, so it is emptied before the
    // case and again after it.
    opened.clear();
    loopback::UserLoadDescription load = LobbyPlayer();
    load.userLevel = static_cast<uint8_t>(c.from);
    ASSERT_TRUE(deck.Open(load));
    int32_t level = c.from;
    for (bool offer : c.offers) {
      UserInfoManager& user = *UserInfoManager::Instance();
      // The test changes the user data itself and then passes the hub the same amounts, 10, 1 and
      // 2, as the gains to announce.
      user.m_iEXP += 10;
      user.m_level += 1;
      user.m_iMasteryPoint += 2;
      deck.f.Hub()->DozozEXPUpdateAction(10, 1, 2);
      deck.f.world.Advance(2);
      DozozLevelUpPopup* popup = DozozLevelUpPopup::GetPopup();
      ASSERT_NE(popup, nullptr);
      EXPECT_EQ(popup->Level->GetText(), std::to_string(++level));
      EXPECT_EQ(popup->MasteryPointText->GetText(), "마스터리 포인트 <color=#03F4FF>2</color> 획득");
      // The level-up popup has to be closed first: the questionnaire offer is looked for only
      // after that.
      ASSERT_TRUE(deck.f.Click("LobbyUI/DozozLevelUpPopup/Window/CloseBtn"));
      EXPECT_EQ(DozozLevelUpPopup::GetPopup(), nullptr);
      EXPECT_EQ(deck.f.Shows("축하합니다!"), offer);
      if (offer) {
        ASSERT_TRUE(deck.f.Click(LobbyFixture::CommonPopupButton("LobbyUI", "btn_2_ok")));
      }
    }
    const bool offered = c.offers.front();
    EXPECT_EQ(UserInfoManager::Instance()->CheckTutorial(TutorialID::QuestionnaireComplete), offered);
    if (offered) {
      ASSERT_TRUE(deck.f.WaitSent(MessageId<NT::C2S_User_Tutorial_Update>()));
      EXPECT_EQ(LastSent<NT::C2S_User_Tutorial_Update>(deck.f, [](auto& m) { return m.NTutorial(); }), 1 | 64 | 128);
      EXPECT_EQ(opened, std::vector<std::string>{TavorilApp::questionnaireAddress});
    } else {
      EXPECT_TRUE(opened.empty());
    }
    opened.clear();
  }
}

}  // namespace
}  // namespace tavoril
