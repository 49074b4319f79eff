// The battle history against the loopback game server: the side menu's request, the reply's rows
// for each kind of battle, the elapsed times, a second shorter load and the way back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tbl.h"
#include "engine/ui/event_system.h"
#include "lobby/battle_record_item.h"
#include "lobby/battle_record_ui.h"
#include "lobby/lobby_screens.h"
#include "protocol/messages.h"
#include "protocol/nickname.h"
#include "testing/lobby_fixture.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;

// The records are dated relative to this instant and the fixture's clock stands at it, so the
// elapsed times come out exact however long the test runs.
constexpr int64_t kNow = 1'800'000'000;
const std::string kSideMenu = std::string(LobbyFixture::kHub) + "/SideMenu/";

// One player of a battle as the server sends it. The name is raw UTF-16, which lets a test send a
// broken one; a preferCard of 0 means that none is chosen. The levels belong to the deck's cards
// by index and may be missing.
struct Side {
  std::vector<uint16_t> name;
  int32_t preferCard;
  uint8_t level;
  std::vector<int32_t> deck;
  std::vector<int32_t> levels;
};
// One battle to send. A negative agoSeconds dates it ahead of the clock, and maze is 0 for battles
// that are not fought in a maze.
struct Record {
  int64_t agoSeconds;
  NT::BattleZoneType zone;
  bool win;
  int32_t maze;
  Side me;
  Side other;
};

// Fills in what does not differ between the tests; the -8 is the trophy change the rows show
// beside the total.
flatbuffers::Offset<NT::PlayerRecordInfo> SideOf(FB& b, const Side& s, int32_t trophy) {
  return NT::CreatePlayerRecordInfoDirect(b, 1, &s.name, s.preferCard, s.level, trophy, -8, &s.deck, &s.levels, 2);
}

std::vector<uint8_t> RecordsFrame(const std::vector<Record>& records) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_BattleRecord_Load>([&](FB& b) {
    std::vector<flatbuffers::Offset<NT::BattleRecordInfo>> list;
    // FlatBuffers cannot nest one table inside another under construction. Both sides are
    // therefore finished as arguments before the record's table starts, and the records are
    // finished before the reply that lists them.
    for (const Record& r : records)
      list.push_back(NT::CreateBattleRecordInfo(b, kNow - r.agoSeconds, r.zone, 4, r.win ? 1 : 0, r.maze,
                                                SideOf(b, r.me, 1200), SideOf(b, r.other, 900)));
    return NT::CreateS2C_User_BattleRecord_LoadDirect(b, &list);
  }));
}

// No preferred card and a full deck, so the row has to fall back to a default character and fill
// all four slots.
const Side kMe{NicknameFromUtf8("나"), 0, 3, {1001000, 1002000, 1003000, 1004000}, {2, 3, 4, 5}};
// 0xD800 opens a surrogate pair that the following 'A' does not complete, so the name is not valid
// UTF-16. The deck is short and has no levels, to exercise the empty slots.
const Side kOther{{0xD800, 'A'}, 1009000, 7, {2001000, 2002000}, {}};

struct BattleRecordTest : ::testing::Test {
  LobbyFixture f;

  void SetUp() override {
    // The clock hook is static and outlives the fixture, which is why TearDown clears it;
    // otherwise later tests would run with a frozen clock.
    SystemDef::localNow = [] { return SystemDef::ConvertFromUnixTimestamp(kNow); };
    // A maze whose end has two monsters; its theme is its id less its level.
    TBL::MAZEMAPDATA_TABLE::LoadFromJson(R"([{"MazeID": 10003, "Lv": 3, "MazeLevelImage": "ImageResource/Maze/level_3",
      "MazeName": "Maze_10001", "MazeMobID_End": [5001000, 5002000]}])");
  }
  void TearDown() override { SystemDef::localNow = nullptr; }

  // Returns the screen's whole list, hidden rows included, in display order. It is empty while the
  // screen does not exist.
  std::vector<BattleRecordItem*> Rows() const {
    std::vector<BattleRecordItem*> rows;
    if (auto* screen = LobbyScreens::Instance().battleRecordUI.get())
      for (auto& row : screen->recordList) rows.push_back(row.get());
    return rows;
  }
  // Looks at the object's own flag and not at its parents, so a part of a row can be checked while
  // the row's screen is hidden. An empty handle counts as not shown.
  static bool Shown(const engine::Handle<engine::Object>& o) { return o && o->ActiveSelf(); }
  template <typename T>
  static bool Shown(const engine::Handle<T>& c) {
    return c && c->GetObject().ActiveSelf();
  }
};

TEST_F(BattleRecordTest, TheSideMenuLoadsTheHistoryAndEachKindOfBattleShowsItsRow) {
  // Both loads are scripted before signing in, because the server answers from its script while
  // the test goes on. The first reply holds one record for each kind of row, the second holds two.
  f.Script(LobbyPlayer())
      .Expect<NT::C2S_User_BattleRecord_Load>([](const NT::C2S_User_BattleRecord_Load& m) { EXPECT_EQ(m.NDummy(), 0); })
      .Send(RecordsFrame({{45, NT::BattleZoneType_PVP_Matching, true, 0, kMe, kOther},
                          {3 * 3600 + 600, NT::BattleZoneType_Coop_Friendly, true, 0, kMe, kOther},
                          {-5, NT::BattleZoneType_PVE, false, 10003, kMe, kOther},
                          {60, NT::BattleZoneType_None, true, 0, kMe, kOther}}))
      .Expect<NT::C2S_User_BattleRecord_Load>()
      .Send(RecordsFrame({{45, NT::BattleZoneType_PVP_Friendly, false, 0, kMe, kOther},
                          {45, NT::BattleZoneType_PVP_Friendly, false, 0, kMe, kOther}}));
  ASSERT_TRUE(f.SignIn() && f.RunUntilLobby());
  ASSERT_TRUE(f.Click(kSideMenu + "MenuBtn"));
  ASSERT_TRUE(f.Click(kSideMenu + "MenuPopup/BattleRecordBtn"));
  // The screen is filled when the reply is handled, not when the button is clicked, so the test
  // waits for the reply first.
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_User_BattleRecord_Load>()));
  f.world.Advance(1.5);  // the dissolve
  auto rows = Rows();
  // Must stop the test on a mismatch, since the rows are indexed from here on.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(UIManager::Instance()->NowUICanvas.get(), LobbyScreens::Instance().battleRecordUIcanvas.get());

  const BattleRecordItem& pvp = *rows[0];
  EXPECT_EQ(pvp.BattleTypeText->GetText(), "대전");
  EXPECT_EQ(pvp.BattleResult->GetText(), "승리");
  EXPECT_TRUE(Shown(pvp.WinBG));
  EXPECT_FALSE(Shown(pvp.LossBG));
  EXPECT_TRUE(Shown(pvp.EnemyBaseBG));
  EXPECT_EQ(pvp.Round->GetText(), "4 라운드");
  EXPECT_EQ(pvp.PerfectRecordText->GetText(), "X2");
  EXPECT_EQ(pvp.BattleTime->GetText(), "45초 전");
  EXPECT_EQ(pvp.UserNicName->GetText(), "나");
  // The literal is split because A is a hex digit: written in one piece, it would be read as part
  // of the last escape.
  EXPECT_EQ(pvp.EnemyUserNicName->GetText(), "\xEF\xBF\xBD" "A");  // the lone surrogate replaced
  EXPECT_EQ(pvp.UserLevel->GetText(), "3");
  EXPECT_EQ(pvp.UserTrophy->GetText(), "1200");
  EXPECT_EQ(pvp.UserAddTrophy->GetText(), "-8");
  EXPECT_EQ(pvp.EnemyUserTrophy->GetText(), "900");
  // The side sent a 0, so the row uses character 1006000, and the image path below is built from
  // that id.
  EXPECT_EQ(pvp.RecordData.UserCharacterID, 1006000);  // none preferred
  EXPECT_EQ(pvp.UserCharacterImage->sprite, "ImageResource/Battle/1006000_1");
  EXPECT_EQ(pvp.UserLevelIcon->sprite, "ImageResource/Level/frame_3");
  // Card and level are paired by index: the fourth card is 1004000 and the fourth level 5.
  EXPECT_EQ(pvp.UserIconList[3]->ID, 1004000);
  EXPECT_EQ(pvp.UserIconList[3]->LevelText->GetText(), "Lv5");
  // The other deck has two cards and no levels: two slots without a level, two hidden.
  EXPECT_TRUE(Shown(pvp.EnemyIconList[1]));
  EXPECT_EQ(pvp.EnemyIconList[1]->ID, 2002000);
  // A card without a level keeps its icon and hides just the level text.
  EXPECT_FALSE(pvp.EnemyIconList[1]->LevelText->GetObject().ActiveSelf());
  EXPECT_FALSE(Shown(pvp.EnemyIconList[2]));
  EXPECT_FALSE(Shown(pvp.EnemyIconList[3]));

  const BattleRecordItem& coop = *rows[1];
  EXPECT_EQ(coop.BattleTypeText->GetText(), "협동전");
  // The record says the battle was won, yet a cooperative battle shows neither a result nor a win
  // or loss background; it has backgrounds of its own.
  EXPECT_EQ(coop.BattleResult->GetText(), "");
  EXPECT_FALSE(Shown(coop.WinBG));
  EXPECT_FALSE(Shown(coop.LossBG));
  EXPECT_TRUE(Shown(coop.CoopBG));
  EXPECT_TRUE(Shown(coop.EnemyCoopBG));
  // 3 * 3600 + 600 s is 3 hours and 10 minutes.
  EXPECT_EQ(coop.BattleTime->GetText(), "3시간 10분 전");

  const BattleRecordItem& maze = *rows[2];
  EXPECT_EQ(maze.BattleTypeText->GetText(), "메이즈");
  EXPECT_EQ(maze.BattleResult->GetText(), "패배");
  EXPECT_TRUE(Shown(maze.LossBG));
  EXPECT_TRUE(Shown(maze.MazeInfo));
  // A maze has no opposing player, so the maze's details stand in place of the opponent's.
  EXPECT_FALSE(Shown(maze.EnemyUserInfo));
  EXPECT_EQ(maze.MazeLevel->GetText(), "LV3");
  EXPECT_EQ(maze.MazeName->GetText(), "동굴 입구");
  // 5002 is the leading part of 5002000, the second of the maze's two end monsters.
  EXPECT_EQ(maze.MonsterImage->sprite, "ImageResource/Maze/boss_5002_s");
  EXPECT_FALSE(Shown(maze.EnemyCharacterImage));
  EXPECT_EQ(maze.MazeDifficulty->sprite, "ImageResource/Maze/level_3");
  // The end monsters fill the slots that hold the opponent's cards in other rows; with two
  // monsters the last two slots are hidden.
  EXPECT_EQ(maze.EnemyIconList[0]->ID, 5001000);
  EXPECT_EQ(maze.EnemyIconList[1]->ID, 5002000);
  EXPECT_EQ(maze.EnemyIconList[1]->iconType, IconType::Monster);
  EXPECT_FALSE(Shown(maze.EnemyIconList[2]));
  EXPECT_FALSE(Shown(maze.EnemyIconList[3]));
  EXPECT_EQ(maze.BattleTime->GetText(), "0초 전");  // dated ahead of the clock

  const BattleRecordItem& none = *rows[3];
  // A battle of no known kind still gets its row: the type and the result stay blank although the
  // record is marked as won, while the round, time and player are filled in as usual.
  EXPECT_EQ(none.BattleTypeText->GetText(), "");
  EXPECT_EQ(none.BattleResult->GetText(), "");
  EXPECT_FALSE(Shown(none.WinBG));
  EXPECT_EQ(none.Round->GetText(), "4 라운드");
  EXPECT_EQ(none.BattleTime->GetText(), "1분 전");
  EXPECT_EQ(none.UserNicName->GetText(), "나");
  EXPECT_TRUE(f.Shows("협동전"));
  EXPECT_TRUE(f.Shows("메이즈"));

  // The report popup sends nothing.
  ASSERT_TRUE(f.Click("BattleRecordUI/Screen/Content/RecordItem/ReportBtn"));
  EXPECT_TRUE(LobbyScreens::Instance().battleRecordUI->ReportPopup->ActiveSelf());
  ASSERT_TRUE(f.Click("BattleRecordUI/Screen/ReportPopup/SendBtn"));
  EXPECT_TRUE(LobbyScreens::Instance().battleRecordUI->ReportCompletePopup->ActiveSelf());
  ASSERT_TRUE(f.Click("BattleRecordUI/Screen/ReportCompletePopup/CloseBtn"));

  // Back to the lobby, and a second, shorter history: its rows are reused, the third hidden.
  ASSERT_TRUE(f.Click("BattleRecordUI/Screen/LobbyBtn"));
  f.world.Advance(1.5);
  EXPECT_FALSE(LobbyScreens::Instance().battleRecordUIcanvas->GetObject().ActiveSelf());
  EXPECT_EQ(UIManager::Instance()->NowUICanvas.get(), LobbyScreens::Instance().LobbyUICanvas());
  // The menu may still be open from the first visit, so its button is pressed only when the popup
  // is closed.
  if (!engine::ui::EventSystem::FindByPath(kSideMenu + "MenuPopup")->ActiveSelf()) {
    ASSERT_TRUE(f.Click(kSideMenu + "MenuBtn"));
  }
  ASSERT_TRUE(f.Click(kSideMenu + "MenuPopup/BattleRecordBtn"));
  // The count includes the first load's reply, so the second one has to be asked for; waiting for
  // one would return at once.
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_User_BattleRecord_Load>(), 2));
  f.world.Advance(1.5);
  auto again = Rows();
  // The list keeps its four rows although two records came; the surplus rows are hidden, not
  // removed.
  ASSERT_EQ(again.size(), 4u);
  // The same object as before: the row was filled again, so its result changes from the first
  // load's win to a loss.
  EXPECT_EQ(again[0], rows[0]);
  EXPECT_EQ(again[0]->BattleResult->GetText(), "패배");
  EXPECT_TRUE(again[1]->GetObject().ActiveSelf());
  EXPECT_FALSE(again[2]->GetObject().ActiveSelf());
  EXPECT_FALSE(again[3]->GetObject().ActiveSelf());
  // Opening the screen is what sends the request, once for each visit.
  EXPECT_EQ(f.SentCount(MessageId<NT::C2S_User_BattleRecord_Load>()), 2u);
}

// At most two neighbouring units are shown, starting from the largest that is not zero, and a zero
// second unit is dropped. So 605 s is 10 minutes without its 5 seconds, and 3 days and 600 s is
// just 3 days, because the hours are zero and the minutes are too small to show. Negative times
// count as zero.
TEST(BattleRecordItem, ElapsedTimesShowTheirLargestParts) {
  LobbyFixture f;
  struct Case {
    int64_t seconds;
    std::string text;
  };
  for (const Case& c : std::initializer_list<Case>{{45, "45초"},
                                                   {3 * 3600 + 600, "3시간 10분"},
                                                   {2 * 86400 + 3 * 3600 + 600, "2일 3시간"},
                                                   {605, "10분"},
                                                   {3 * 86400 + 600, "3일"},
                                                   {-5, "0초"}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(BattleRecordItem::TimeSTR(c.seconds), c.text);
  }
}

}  // namespace
}  // namespace tavoril
