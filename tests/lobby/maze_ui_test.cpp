// The maze screen against the loopback game server: the mode panel's road to it, its stages, the
// unfolding and scrolling of the list, the guarded enter request and the way back.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/sound/sound_manager.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "lobby/cooperation/cooperation_ui.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/maze/maze.h"
#include "lobby/maze/maze_item.h"
#include "net/network_manager.h"
#include "protocol/messages.h"
#include "testing/lobby_fixture.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using loopback::UserLoadDescription;
using Kind = engine::anim::AudioSource::Record::Kind;

const std::string kPage2 = std::string(LobbyFixture::kHub) + "/Pages/Viewport/Content/Page2";
const std::string kMode = std::string(LobbyFixture::kHub) + "/ModeUI/";
const std::string kWarningYes = LobbyFixture::CommonPopupButton("LobbyUI", "btn_2_ok");

// Rows are named after their maze id, not their place in the list, so Entry(10001) and Item(0) are
// the same stage and Entry(10002) is Item(1).
std::string Entry(int mazeId) {
  return "MazeUI/ScrollView/Viewport/Content/MazeItem" + std::to_string(mazeId);
}

// Theme 10000 of the sample: stage 10001 (cleared here) and stage 10002.
UserLoadDescription MazePlayer() {
  UserLoadDescription d = LobbyPlayer();
  d.mazeThemeID = 10000;
  // One stage is cleared and 10002 is left open, so a single list shows both looks of a row.
  d.clearedMazes = {10001};
  d.tickets = {{202, 3, 5, 0}, {203, 2, 3, 0}};
  return d;
}

// Searches the scenes themselves instead of asking LobbyScreens, so a second Maze that the
// registry does not hold would still be counted.
template <typename T>
size_t CountOf() {
  size_t n = 0;
  for (auto* scene : engine::World::Current().LoadedScenes(true))
    for (auto* root : scene->Roots()) n += root->GetComponentsInChildren<T>(true).size();
  return n;
}

// Injecting the key is not enough on its own: the step gives the world a frame in which to react
// to it.
void PressBack(LobbyFixture& f) {
  engine::ui::Input::InjectKeyDown(engine::ui::KeyCode::Escape);
  f.world.Step();
}

// gtest builds a new fixture for each test, so each one signs in to its own lobby. The sound
// manager is a shared instance and has to be set up and reset around it.
struct MazeTest : ::testing::Test {
  LobbyFixture f;

  void SetUp() override {
    // Clips without their audio assets, named after their paths.
    SoundManager::Instance()->ClipLoader = [](const std::string& path) {
      // The path is kept as the clip's name because ToggleSounds finds its clip by comparing that
      // name.
      return std::make_shared<engine::anim::AudioClip>(engine::anim::AudioClip{path, 0});
    };
    // Comes after the loader is set, so that loads from here on already go through it.
    SoundManager::Instance()->InitSoundManager();
  }
  // ToggleSounds reads the manager's history, so entries left over from one test would upset the
  // counts of the next.
  void TearDown() override { SoundManager::Reset(); }

  // The mode panel's maze button, then the dissolve.
  bool OpenMaze() {
    // The order matters: MazeBtn brings up the mode panel that holds MazeModeButton. The second
    // click is not tried when the first one fails.
    if (!f.Click(kPage2 + "/MazeBtn") || !f.Click(kMode + "MazeModeButton")) return false;
    f.world.Advance(1.5);
    // Proves an opening only the first time. Once the screen exists the pointer stays set, and a
    // true result then means just that both clicks landed.
    return Screen() != nullptr;
  }
  // Null until the maze has been opened. LobbyScreens holds the screen; callers get a plain
  // pointer to it.
  static Maze* Screen() { return LobbyScreens::Instance().MazeUI.get(); }
  // An index past the list throws through at(), but the screen itself is not checked, so call this
  // after OpenMaze has succeeded.
  static MazeItem& Item(size_t i) { return *Screen()->list.at(i); }
  static float Height(const MazeItem& item) { return item.heightRectTransform->sizeDelta.y; }
  static float SubY(const MazeItem& item) {
    return item.MoveSubImage->GetObject().GetTransform().localPosition.y;
  }
  // Gives the times instead of a count, so that a test can also tell whether two toggles sounded
  // at the same moment.
  static std::vector<double> ToggleSounds() {
    std::vector<double> times;
    for (const auto& r : SoundManager::Instance()->UIAudioSource->HistoryOf(Kind::OneShot))
      if (r.clip == "Sound/UI/maze_toggle") times.push_back(r.time);
    return times;
  }
  static bool LobbyShown() {
    auto* lobby = LobbyScreens::Instance().LobbyUICanvas();
    // A missing canvas counts as not shown.
    return lobby && lobby->GetObject().ActiveSelf();
  }
};

TEST_F(MazeTest, TheMazeButtonShowsTheThemesStagesOverTheHiddenLobbyAndASecondOpeningReusesIt) {
  ASSERT_TRUE(f.SignInToLobby(MazePlayer()));
  ASSERT_TRUE(OpenMaze());
  LobbyScreens& screens = LobbyScreens::Instance();
  EXPECT_EQ(UIManager::Instance()->NowUICanvas.get(), screens.MazeUICanvas.get());
  EXPECT_FALSE(LobbyShown());
  EXPECT_FALSE(f.Hub()->ModeUI->ActiveSelf());
  EXPECT_TRUE(f.Shows("고블린 동굴"));
  EXPECT_EQ(Screen()->Banner->sprite, "ImageResource/Maze/banner_1");
  EXPECT_EQ(Screen()->info->string_ID, "MazeTheme_10000_Tip");
  ASSERT_EQ(Screen()->list.size(), 2u);

  const MazeItem& cleared = Item(0);
  EXPECT_EQ(cleared.Level->GetText(), "LV 1");
  EXPECT_EQ(cleared.MazeName->GetText(), "동굴 입구");
  EXPECT_EQ(cleared.MazeDec->GetText(), "슬라임이 길을 막고 있습니다.");
  EXPECT_EQ(cleared.BossMonsterImage->sprite, "ImageResource/Maze/on_1");
  EXPECT_EQ(cleared.BossMonsterImage->color, engine::Color::White());
  EXPECT_TRUE(cleared.MazeCleared->GetObject().ActiveSelf());
  EXPECT_EQ(cleared.MazeDifficultyImage->sprite, "ImageResource/Maze/level_1");
  EXPECT_EQ(cleared.RewardIcon->ID, 1);

  const MazeItem& open = Item(1);
  EXPECT_EQ(open.index, 1);
  EXPECT_EQ(open.BossMonsterImage->sprite, "ImageResource/Maze/off_2");
  // A stage not yet cleared has its boss tinted, blue at 145/255 or about 0.57, where the cleared
  // one above is plain white.
  EXPECT_NEAR(open.BossMonsterImage->color.b, 145.0f / 255, 1e-6);
  EXPECT_FALSE(open.MazeCleared->GetObject().ActiveSelf());
  EXPECT_EQ(open.monsterLayout->GetObject().ChildCount(), 2u);
  EXPECT_EQ(open.RewardIcon->ID, 60000);

  Maze* first = Screen();
  // Asks for the screen directly, past the mode panel, while it is already open.
  screens.SetMazeUI();
  f.world.Step();
  EXPECT_EQ(Screen(), first);
  // The same pointer could hide a stray second screen, so the scenes are counted too. The list
  // size below shows that the two rows were not added again, which would give four.
  EXPECT_EQ(CountOf<Maze>(), 1u);
  EXPECT_EQ(Screen()->list.size(), 2u);
  EXPECT_FALSE(LobbyShown());
}

TEST_F(MazeTest, UnfoldingASecondStageFoldsTheFirstEachOverItsOwnMotionWithItsSound) {
  ASSERT_TRUE(f.SignInToLobby(MazePlayer()));
  ASSERT_TRUE(OpenMaze());
  MazeItem& first = Item(0);
  MazeItem& second = Item(1);
  ASSERT_TRUE(f.Click(Entry(10001)));
  EXPECT_TRUE(first.toggle->IsOn());
  EXPECT_EQ(ToggleSounds().size(), 1u);
  // The motion is still under way at 0.25 s and over by 0.35 s, as the second half of this test
  // checks, so the row has its final height here.
  f.world.Advance(0.35);
  EXPECT_FLOAT_EQ(Height(first), MazeItem::kOnHeight);
  EXPECT_FLOAT_EQ(SubY(first), MazeItem::kOnSubY);

  ASSERT_TRUE(f.Click(Entry(10002)));
  EXPECT_FALSE(first.toggle->IsOn());
  EXPECT_TRUE(second.toggle->IsOn());
  const std::vector<double> played = ToggleSounds();
  // One sound from the first unfolding, then two from this tap: the first row folding and the
  // second unfolding. The pair is therefore at indexes 1 and 2.
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[1], played[2]);  // the fold and the unfold sound together
  // Caught in mid-motion: the first row is not yet down to its folded height and the second lies
  // strictly between the two heights.
  f.world.Advance(0.25);
  EXPECT_GT(Height(first), MazeItem::kOffHeight);
  EXPECT_LT(Height(second), MazeItem::kOnHeight);
  EXPECT_GT(Height(second), MazeItem::kOffHeight);
  // 0.25 + 0.1 = 0.35 s after the tap, when both motions have ended.
  f.world.Advance(0.1);
  EXPECT_FLOAT_EQ(Height(first), MazeItem::kOffHeight);
  EXPECT_FLOAT_EQ(SubY(first), MazeItem::kOffSubY);
  EXPECT_FLOAT_EQ(Height(second), MazeItem::kOnHeight);
  EXPECT_FLOAT_EQ(SubY(second), MazeItem::kOnSubY);
}

// An endY equal to contentY marks a case in which the list must not move.
struct TapCase {
  int mazeId;
  float contentY;  // the list's position when the stage is tapped
  float endY;
};

// Stage 10001 belongs at 0. From 0.5 it is within one unit and stays; from 1.5 it is not, and the
// list goes to 0. Stage 10002 takes the list from 300 to 230.
TEST_F(MazeTest, ATapScrollsItsStageToTheTopOfTheListUnlessItStandsWithinOneOfIt) {
  ASSERT_TRUE(f.SignInToLobby(MazePlayer()));
  ASSERT_TRUE(OpenMaze());
  engine::ui::ScrollRect& scroll = *Screen()->scrollView;
  engine::ui::RectTransform& content = *scroll.content;
  for (const TapCase& c :
       std::initializer_list<TapCase>{{10001, 0.5f, 0.5f}, {10001, 1.5f, 0}, {10002, 300, 230}}) {
    SCOPED_TRACE(c.contentY);
    // The cases share one screen, and 10001 is tapped in two of them running, so the list is
    // refreshed and left to settle before the next tap.
    Screen()->Refresh();
    f.world.Advance(0.4);
    // Set after the wait, so that no motion still running can move the list away from the case's
    // starting point.
    content.SetAnchoredPosition({0, c.contentY});
    ASSERT_TRUE(f.Click(Entry(c.mazeId)));
    f.world.Advance(0.15);
    // Both moving cases run downwards, 1.5 to 0 and 300 to 230, which is why the position must lie
    // below contentY and above endY.
    if (c.endY != c.contentY) {
      EXPECT_FALSE(scroll.Enabled());  // held still while it moves
      EXPECT_LT(content.AnchoredPosition().y, c.contentY);
      EXPECT_GT(content.AnchoredPosition().y, c.endY);
    }
    f.world.Advance(0.3);
    EXPECT_FLOAT_EQ(content.AnchoredPosition().y, c.endY);
    // Checked for the unmoved case as well: the list must be left scrollable whether or not the
    // tap moved it.
    EXPECT_TRUE(scroll.Enabled());
  }
}

TEST_F(MazeTest, EnterPressedTwiceSendsOneCreateRequestAndItsReplyReleasesItEvenARefusal) {
  const uint16_t create = MessageId<NT::C2S_Battle_Zone_Create>();
  std::atomic<int> creates{0};
  // The handler returns no frames, so a create request stays unanswered until the test pushes a
  // reply itself. Serving is done once a second create has been counted.
  f.Script(MazePlayer()).ServeUntil([&](const loopback::ReceivedFrame& frame, bool& done) {
    if (frame.id == create && ++creates == 2) done = true;
    return std::vector<std::vector<uint8_t>>{};
  });
  ASSERT_TRUE(f.SignIn() && f.RunUntilLobby());
  ASSERT_TRUE(OpenMaze());
  ASSERT_TRUE(f.Click(Entry(10002)));
  // The enter button sits in the part that the unfolding moves, so the motion is allowed to finish
  // before the button is pressed.
  f.world.Advance(0.4);
  const std::string enter = Entry(10002) + "/MoveSubImage/EnterBtn";
  ASSERT_TRUE(f.Click(enter));
  // The click still lands on the button and returns true; what must not follow is a second
  // request.
  ASSERT_TRUE(f.Click(enter));
  // Unguarded, after both presses: a second create would have arrived before it.
  NetworkManager::Instance()->SendMailLoad();
  ASSERT_TRUE(f.WaitSent(MessageId<NT::C2S_User_Post_Load>()));
  ASSERT_EQ(f.SentCount(create), 1u);
  for (const auto& frame : f.server.Received()) {
    if (frame.id != create) continue;
    const auto* m = flatbuffers::GetRoot<NT::C2S_Battle_Zone_Create>(frame.payload.data());
    EXPECT_EQ(m->ZoneType(), NT::BattleZoneType_PVE);
    EXPECT_EQ(m->MazeID(), 10002);
  }

  // A result of 7 is a refusal, and the message repeats the number in its brackets.
  f.server.Push(loopback::FrameOf(BuildMessage<NT::S2C_Battle_Zone_Create>(
      [](flatbuffers::FlatBufferBuilder& b) { return NT::CreateS2C_Battle_Zone_Create(b, 7); })));
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Battle_Zone_Create>()));
  f.world.Advance(0.5);
  EXPECT_TRUE(f.Shows("Battle Zone Create Fail - [7]"));
  PressBack(f);  // the message goes
  // The same press that was swallowed before must send again now, which shows that even a refusal
  // ends the wait for a reply.
  ASSERT_TRUE(f.Click(enter));
  // The 2 counts from the start of the test: the first request and this one.
  EXPECT_TRUE(f.WaitSent(create, 2));
  EXPECT_TRUE(f.Pump([&] { return f.server.Done(); }));
  // gtest evaluates the streamed part only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(f.server.Failures().empty()) << f.server.Failures().front();
  EXPECT_TRUE(f.scenesLoaded.empty());
}

TEST_F(MazeTest, DuringADragTheMazeButtonDoesNothingAndTheCooperationButtonOpensItsScreen) {
  ASSERT_TRUE(f.SignInToLobby(MazePlayer()));
  ASSERT_TRUE(f.Click(kPage2 + "/MazeBtn"));
  // Set after the panel is open, so that the drag affects the mode buttons and not the way to
  // them.
  f.Hub()->isDrag = true;
  ASSERT_TRUE(f.Click(kMode + "MazeModeButton"));
  f.world.Advance(1.5);
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_TRUE(LobbyShown());
  // The drag flag is still set here, so this press shows that it holds back the maze button and
  // not this one.
  ASSERT_TRUE(f.Click(kMode + "CoopModeButton"));
  f.world.Advance(1.5);
  EXPECT_NE(LobbyScreens::Instance().CooperationModeUI.get(), nullptr);
  EXPECT_FALSE(LobbyShown());
}

TEST_F(MazeTest, WithFourBoxesTheMazeButtonWarnsFirst) {
  UserLoadDescription d = MazePlayer();
  // Fills slots 0 to 3, one box in each.
  for (uint8_t slot = 0; slot < 4; ++slot) d.boxes.push_back({slot, 60000, 1, 0, 0, 0});
  ASSERT_TRUE(f.SignInToLobby(d));
  ASSERT_TRUE(f.Click(kPage2 + "/MazeBtn"));
  ASSERT_TRUE(f.Click(kMode + "MazeModeButton"));
  f.world.Advance(1);
  EXPECT_TRUE(f.Shows("경고"));
  // The warning comes in place of the screen, which is not created until the answer is yes.
  EXPECT_EQ(Screen(), nullptr);
  ASSERT_TRUE(f.Click(kWarningYes));
  f.world.Advance(1.5);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_EQ(Screen()->list.size(), 2u);
}

TEST_F(MazeTest, TheBackKeyFoldsTheStagesAndReturnsToTheLobby) {
  ASSERT_TRUE(f.SignInToLobby(MazePlayer()));
  ASSERT_TRUE(OpenMaze());
  ASSERT_TRUE(f.Click(Entry(10002)));
  f.world.Advance(0.4);
  // Moves the list off 0, so that finding it at 0 afterwards proves that leaving the screen reset
  // it.
  Screen()->scrollView->content->SetAnchoredPosition({0, 100});
  PressBack(f);
  f.world.Advance(1.5);
  LobbyScreens& screens = LobbyScreens::Instance();
  EXPECT_TRUE(LobbyShown());
  EXPECT_EQ(UIManager::Instance()->NowUICanvas.get(), screens.LobbyUICanvas());
  // The canvas is switched off, not destroyed, so the rows can still be read below.
  EXPECT_FALSE(screens.MazeUICanvas->GetObject().ActiveSelf());
  EXPECT_FALSE(Item(1).toggle->IsOn());
  EXPECT_FLOAT_EQ(Height(Item(1)), MazeItem::kOffHeight);
  EXPECT_FLOAT_EQ(Screen()->scrollView->content->AnchoredPosition().y, 0);  // at the list's end
  // Shown again, the same screen comes back over the lobby.
  ASSERT_TRUE(OpenMaze());
  // Screen() was set before this opening, so OpenMaze's result alone would not show that the maze
  // is back; these two checks do.
  EXPECT_FALSE(LobbyShown());
  EXPECT_TRUE(screens.MazeUICanvas->GetObject().ActiveSelf());
}

}  // namespace
}  // namespace tavoril
