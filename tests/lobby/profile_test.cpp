// The profile: the request of the hub's button, the reply's record as the popup shows it, the
// season switch and the maze rows, against the loopback server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "box_lobby.h"
#include "lobby/lobby_screens.h"
#include "lobby/profile/profile_data_info.h"
#include "lobby/profile/profile_popup.h"
#include "testing/lobby_fixture.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using Builder = flatbuffers::FlatBufferBuilder;
using loopback::UserLoadDescription;

const std::string kProfileButton = std::string(LobbyFixture::kHub) + "/MatchingEffectPanel_Top2/FeatureButtons/ProfileBtn";
const std::string kWindow = "LobbyUI/ProfilePopup/Window/";

// Serves for the player-versus-player record as well, which has the same three numbers.
struct Season {
  int32_t trophy = 0, battles = 0, wins = 0;
};

// With everything left at its default, this is the record of a player who has never played.
struct Reply {
  int64_t created = 0;
  Season current, previous, pvp;
  std::vector<std::pair<int32_t, int32_t>> mazes;  // theme, play count
};

// 2023-05-17 00:00 in 100-nanosecond ticks since 0001-01-01.
constexpr int64_t kMay17 = 638'198'784'000'000'000;

std::vector<uint8_t> ProfileFrame(const Reply& r) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_Profile_Load>([&](Builder& b) {
    auto current = NT::CreateUserSeasonInfo(b, 0, r.current.trophy, r.current.battles, r.current.wins);
    auto previous = NT::CreateUserSeasonInfo(b, 0, r.previous.trophy, r.previous.battles, r.previous.wins);
    auto pvp = NT::CreateUserPVPInfo(b, r.pvp.trophy, r.pvp.battles, r.pvp.wins);
    std::vector<flatbuffers::Offset<NT::UserMazeInfo>> mazes;
    // Several entries may name the same theme, as the first test uses to check the sum.
    for (auto [theme, count] : r.mazes) mazes.push_back(NT::CreateUserMazeInfo(b, theme, theme + 1, count, 1));
    return NT::CreateS2C_User_Profile_Load(b, r.created, current, previous, pvp, b.CreateVector(mazes));
  }));
}

std::string TextAt(const std::string& path) {
  auto* o = engine::ui::EventSystem::FindByPath(kWindow + path);
  auto* text = o ? o->GetComponent<engine::ui::Text>() : nullptr;
  return text ? text->GetText() : "<none>";
}

// Asks for the whole chain of parents, so an object that is active inside a hidden panel counts as
// not shown. TextAt has no such condition and also reads hidden labels.
bool ShownAt(const std::string& path) {
  auto* o = engine::ui::EventSystem::FindByPath(kWindow + path);
  return o && o->ActiveInHierarchy();
}

class Profile : public ::testing::Test {
 protected:
  box_test::BoxLobby lobby;
  LobbyFixture& f = lobby.f;

  // Signs in with `load`, presses the profile button and waits for the popup of `reply`.
  bool Open(const Reply& reply, UserLoadDescription load = LobbyPlayer()) {
    lobby.Answer(MessageId<NT::C2S_User_Profile_Load>(), ProfileFrame(reply));
    if (!lobby.Enter(load) || !f.Click(kProfileButton)) return false;
    if (!f.WaitHandled(MessageId<NT::S2C_User_Profile_Load>())) return false;
    f.world.Step();
    return LobbyScreens::Instance().UserProfilePopup.get() != nullptr;
  }
};

TEST_F(Profile, TheButtonAsksForTheRecordAndThePopupShowsIt) {
  UserLoadDescription load = LobbyPlayer();
  // The last number is the count: 3 + 1200 + 0 = 1203 cards. The third card has none, so the
  // collection is 2.
  load.cards = {{1001000, 1, 3}, {1002000, 1, 1200}, {1006000, 1, 0}};
  load.items = {{21, 4100}};
  Reply reply;
  reply.created = kMay17;
  // Trophies differ between the two seasons, the PVP record and the player's items, so a value
  // taken from the wrong place would show.
  reply.current = {4200, 1234, 1000};
  reply.previous = {3000, 2500, 1200};
  reply.pvp = {5000, 3, 2};
  reply.mazes = {{10000, 3}, {10000, 1200}};
  ASSERT_TRUE(Open(reply, load));
  EXPECT_EQ(f.SentCount(MessageId<NT::C2S_User_Profile_Load>()), 1u);

  EXPECT_EQ(TextAt("User/NicName"), "Tester");
  EXPECT_EQ(TextAt("User/UID"), "uid-1");
  EXPECT_EQ(TextAt("Record/PlayDate"), "17");
  EXPECT_EQ(TextAt("Record/PVPWin"), "2");
  // 2 wins in 3 battles, 66.66667 per cent.
  EXPECT_EQ(TextAt("Record/PVPWinRate"), "66.66667%");
  EXPECT_EQ(TextAt("Record/TrophyCount"), "5,000");
  EXPECT_EQ(TextAt("Record/CardCount"), "1,203");
  EXPECT_EQ(TextAt("Record/CollectionCount"), "2");
  EXPECT_TRUE(ShownAt("Season/SeasonPossible"));  // 4100 trophies
  EXPECT_FALSE(ShownAt("Season/SeasonImpossible"));

  // The current season opens with separators; after a switch and back they are gone.
  EXPECT_EQ(TextAt("Season/SeasonPossible/SeasonData/SeasonPlay"), "1,234");
  EXPECT_EQ(TextAt("Season/SeasonPossible/SeasonData/SeasonWin"), "1,000");
  // The switch is made by pressing the button of the season now on show: CurSeasonBtn leads to the
  // previous season and PrevSeasonBtn back.
  ASSERT_TRUE(f.Click(kWindow + "Season/CurSeasonBtn"));
  EXPECT_TRUE(ShownAt("Season/PrevSeasonBtn/PrevSeasonOn"));
  EXPECT_FALSE(ShownAt("Season/CurSeasonBtn/CurSeasonOn"));
  // Still filled in although its panel is hidden, as the next check shows.
  EXPECT_EQ(TextAt("Season/SeasonPossible/SeasonData/SeasonPlay"), "2500");
  EXPECT_FALSE(ShownAt("Season/SeasonPossible/SeasonData"));  // 3000 trophies last season
  ASSERT_TRUE(f.Click(kWindow + "Season/PrevSeasonBtn"));
  EXPECT_TRUE(ShownAt("Season/SeasonPossible/SeasonData"));
  EXPECT_EQ(TextAt("Season/SeasonPossible/SeasonData/SeasonPlay"), "1234");
  EXPECT_EQ(TextAt("Season/SeasonPossible/SeasonData/SeasonWin"), "1000");

  // The one theme of the sample sums its entries; the rows past it are empty.
  EXPECT_EQ(TextAt("Maze/MazeTheme0/Name"), "고블린 동굴");
  // Both entries belong to theme 10000: 3 + 1200 = 1,203.
  EXPECT_EQ(TextAt("Maze/MazeTheme0/Count"), "1,203");
  EXPECT_EQ(TextAt("Maze/MazeTheme3/Name"), "");
  EXPECT_EQ(TextAt("Maze/MazeTheme3/Count"), "0");
}

TEST_F(Profile, NoWinsGiveZeroWithoutDividingAndOneProfileOpensAtATime) {
  Reply reply;
  reply.current = {0, 0, 0};
  // The two seasons reach a rate of zero differently: this one has 7 battles and no wins, the
  // current one has no battles, where a division would be 0 / 0.
  reply.previous = {0, 7, 0};
  ASSERT_TRUE(Open(reply));
  const ProfilePopup& popup = *LobbyScreens::Instance().UserProfilePopup;
  EXPECT_EQ(popup.infoData.CurSeasonWinRate, 0);
  EXPECT_EQ(popup.infoData.PrevSeasonWinRate, 0);
  EXPECT_EQ(TextAt("Record/PVPWin"), "0");
  EXPECT_EQ(TextAt("Record/PVPWinRate"), "0%");
  EXPECT_EQ(TextAt("Season/SeasonPossible/SeasonData/SeasonWin"), "0");
  EXPECT_FALSE(ShownAt("Season/SeasonPossible"));
  EXPECT_TRUE(ShownAt("Season/SeasonImpossible"));

  // A second reply while the profile is open leaves it as it is.
  ProfileDataInfo other;
  // Nine wins against the zero on show, so an update of the open popup could not go unnoticed.
  other.PvpWinCount = 9;
  LobbyScreens::Instance().ShowUserProfilePopup(other);
  EXPECT_EQ(TextAt("Record/PVPWin"), "0");
  ASSERT_TRUE(f.Click(kWindow + "CloseBtn"));
  // Closing empties the slot that kept the second profile out.
  EXPECT_FALSE(LobbyScreens::Instance().UserProfilePopup);
}

TEST(ProfileDate, CreationTicksGiveTheDayOfTheMonthAndNoDateOutsideTheYears1To9999) {
  struct Case {
    int64_t ticks;
    std::optional<int> day;
  };
  // The accepted ticks run from 0, the first of January of year 1, to the last tick of 31 December
  // 9999; one step beyond either end gives no date. The last tick of 17 May must not round up to
  // the 18th.
  for (const Case& c : std::initializer_list<Case>{{0, 1},
                                                  {kMay17, 17},
                                                  {kMay17 + 863'999'999'999, 17},  // the day's last tick
                                                  {3'155'378'975'999'999'999, 31},
                                                  {3'155'378'976'000'000'000, std::nullopt},
                                                  {-1, std::nullopt}}) {
    SCOPED_TRACE(c.ticks);
    auto date = DateTimeFromTicks(c.ticks);
    // Asserted, so that the day below is read only when the case has one.
    ASSERT_EQ(date.has_value(), c.day.has_value());
    if (date) {
      EXPECT_EQ(date->Day(), *c.day);
    }
  }
}

}  // namespace
}  // namespace tavoril
