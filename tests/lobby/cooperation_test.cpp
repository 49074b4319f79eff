// The cooperation screen and the numbered room popup against the loopback game server: the
// screen's tickets, record and reward cells, its two start buttons, and the duel and cooperation
// rooms from creation or joining to the exit, the completion and a refused battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "lobby/cooperation/coop_reward_item.h"
#include "lobby/cooperation/cooperation_ui.h"
#include "lobby/cooperation/friendly_matching_popup.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "net/network_manager.h"
#include "protocol/messages.h"
#include "testing/lobby_fixture.h"
#include "ui/popup/popup_manager.h"
#include "ui/popup/ticker.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;
using loopback::UserLoadDescription;

const std::string kPage2 = std::string(LobbyFixture::kHub) + "/Pages/Viewport/Content/Page2";
const std::string kMode = std::string(LobbyFixture::kHub) + "/ModeUI/";
// Both rooms have the same inner layout under different screens, so a test can switch rooms by
// changing this prefix alone.
const std::string kDuelRoom = "LobbyUI/FriendlyMatchingPopup/Window/";
const std::string kCoopRoom = "CooperationUI/FriendlyMatchingPopup/Window/";
// Says that no more cooperation battles can be joined. The colour tags belong to the string, since
// the ticker's text is compared with its markup.
constexpr const char* kNoTickets = "<color=#FF9B3A>더이상 협동전에 참여할 수 없습니다</color>";

// Row 203 is the one the cooperation screen counts: the default gives 2 of 3, shown as "2/3".
// Passing 0 makes the player unable to start.
UserLoadDescription CoopPlayer(int32_t tickets = 2) {
  UserLoadDescription d = LobbyPlayer();
  d.tickets = {{202, 3, 5, 0}, {203, tickets, 3, 0}};
  return d;
}

// Accepts a request to enter. id becomes the client's BattleMatchingID and, for the friendly
// types, the room number shown in the popup.
std::vector<uint8_t> Entered(NT::BattleZoneType type, int32_t id) {
  return loopback::FrameOf(BuildMessage<NT::S2C_Matching_Enter>(
      [&](FB& b) { return NT::CreateS2C_Matching_Enter(b, 0, static_cast<int32_t>(type), id); }));
}
std::vector<uint8_t> Exited() {
  return loopback::FrameOf(
      BuildMessage<NT::S2C_Matching_Exit>([](FB& b) { return NT::CreateS2C_Matching_Exit(b, 0); }));
}
std::vector<uint8_t> Completed() {
  return loopback::FrameOf(BuildMessage<NT::S2C_Matching_Complete>([](FB& b) {
    // FlatBuffers cannot write a string while a table is being built, so the name is created
    // before the table that refers to it.
    auto enemy = b.CreateString("상대");
    return NT::CreateS2C_Matching_Complete(b, 0, enemy, 5, false);
  }));
}
std::vector<uint8_t> CreateRefused(int32_t result) {
  return loopback::FrameOf(BuildMessage<NT::S2C_Battle_Zone_Create>(
      [&](FB& b) { return NT::CreateS2C_Battle_Zone_Create(b, result); }));
}

// Check for a request to enter. The id is 0 when the client asks for a new room or a quick match,
// and the typed number when it joins a room. Both values are captured by copy, because the check
// runs long after this function has returned.
std::function<void(const NT::C2S_Matching_Enter&)> EnterOf(NT::BattleZoneType type, int32_t id) {
  return [type, id](const NT::C2S_Matching_Enter& m) {
    EXPECT_EQ(m.Type(), static_cast<int32_t>(type));
    EXPECT_EQ(m.NID(), id);
  };
}

// A null handle counts as inactive, so a check for false passes for a missing object too. The
// template below does the same for components by asking their object. Neither looks at the
// parents: a child of a hidden popup can still be active.
bool Active(const engine::Handle<engine::Object>& o) { return o && o->ActiveSelf(); }
template <typename T>
bool Active(const engine::Handle<T>& c) {
  return c && c->GetObject().ActiveSelf();
}

// A signed-in lobby with the ways to the two rooms.
struct CoopLobby {
  LobbyFixture f;

  // Goes through the mode panel, so it needs a player with tickets. A failed click ends it at once
  // with false; otherwise the time advanced covers the change of screen.
  bool OpenCooperation() {
    if (!f.Click(kPage2 + "/MazeBtn") || !f.Click(kMode + "CoopModeButton")) return false;
    f.world.Advance(1.5);
    return Screen() != nullptr;
  }
  // True means that the popup exists, not that it is showing: once made, the popup is kept when
  // closed.
  bool OpenDuelRoom() {
    if (!f.Click(kPage2 + "/MazeBtn") || !f.Click(kMode + "FriendlyBtn")) return false;
    f.world.Advance(0.5);
    return DuelRoom() != nullptr;
  }
  static CooperationUI* Screen() { return LobbyScreens::Instance().CooperationModeUI.get(); }
  static FriendlyMatchingPopup* DuelRoom() { return LobbyScreens::Instance().friendlyMatchingPopup.get(); }
  static bool LobbyShown() {
    auto* lobby = LobbyScreens::Instance().LobbyUICanvas();
    return lobby && lobby->GetObject().ActiveSelf();
  }
  // The unguarded mail request: a request sent before it reaches the server first.
  void Sentinel() {
    // The script is ordered, so an unwanted request sent earlier would arrive where the mail
    // request is expected and fail it. It also serves as a gate: replies scripted after the mail
    // request are held back until this is called, which lets a test act while a reply is pending.
    NetworkManager::Instance()->SendMailLoad();
    ASSERT_TRUE(f.WaitSent(MessageId<NT::C2S_User_Post_Load>()));
  }
  void ExpectScriptDone() {
    // Waits for the script to be used up before looking at its failures. The first failure is read
    // only when the list is not empty, since the message of a passing check is not evaluated.
    EXPECT_TRUE(f.Pump([&] { return f.server.Done(); }));
    EXPECT_TRUE(f.server.Failures().empty()) << f.server.Failures().front();
  }
};

// The helpers live in a plain struct so that a test with several cases can build a new lobby for
// each, as the closed room test does.
struct CoopTest : ::testing::Test, CoopLobby {};

// ---- the cooperation screen

struct RecordCase {
  // The best round cleared; 0 means no record yet and is shown as "-".
  int32_t cleared;
  std::string record;
  float fill;         // of the gauge towards round 5, the theme's last reward
  int32_t shownItem;  // the record's reward
};

TEST_F(CoopTest, TheScreenShowsTicketsBestRoundGaugeAndOneCellPerRewardOfTheTheme) {
  ASSERT_TRUE(f.SignInToLobby(CoopPlayer()));
  ASSERT_TRUE(OpenCooperation());
  CooperationUI& screen = *Screen();
  EXPECT_EQ(UIManager::Instance()->NowUICanvas.get(), LobbyScreens::Instance().CooperationUICanvas.get());
  EXPECT_FALSE(LobbyShown());
  EXPECT_EQ(screen.ChallengeCountText->GetText(), "도전횟수 <color=#FFFF00>2</color>/3");
  EXPECT_NE(screen.DozozPassInfoText->GetText().find("<color=#E77027>"), std::string::npos);
  EXPECT_EQ(screen.CooperationBannerImage->sprite, "ImageResource/Coop/banner_100");
  EXPECT_EQ(screen.CooperationInfo->string_ID, "CoopTheme_100_Tip");
  // Theme 100 rewards rounds 1, 3 and 5; the fourth cell has none.
  ASSERT_EQ(screen.RoundRewardItems.size(), 4u);
  const std::vector<std::pair<std::string, int32_t>> cells{{"1<color=#6EA5CA>R</color>", 1},
                                                           {"3<color=#6EA5CA>R</color>", 2},
                                                           {"5<color=#6EA5CA>R</color>", 60000}};
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i);
    const CoopRewardItem& cell = *screen.RoundRewardItems[i];
    EXPECT_TRUE(cell.GetObject().ActiveSelf());
    EXPECT_EQ(cell.RoundText->GetText(), cells[i].first);
    EXPECT_EQ(cell.RewardItemIcon->ID, cells[i].second);
    EXPECT_FALSE(Active(cell.Block));
    EXPECT_FALSE(Active(cell.RecvRewardCheck));
  }
  EXPECT_FALSE(screen.RoundRewardItems[3]->GetObject().ActiveSelf());

  // The gauge is cleared / 5, capped at full: 3 gives 0.6, 4 gives 0.8 and 7 gives 1. The item is
  // that of the last rewarded round reached, so 4 still shows round 3's item 2, and 7 shows round
  // 5's. With nothing cleared, the first round's item 1 is shown.
  for (const RecordCase& c : std::initializer_list<RecordCase>{
           {0, "-", 0, 1}, {3, "3", 0.6f, 2}, {4, "4", 0.8f, 2}, {7, "7", 1, 60000}}) {
    SCOPED_TRACE(c.cleared);
    UserInfoManager::Instance()->CurrentCooperationClearedRound = c.cleared;
    LobbyScreens::Instance().SetCooperationUI();  // shown again: refreshed
    EXPECT_EQ(screen.RecordRoundText->GetText(), c.record);
    EXPECT_FLOAT_EQ(screen.RoundRewardGauge->FillAmount(), c.fill);
    EXPECT_TRUE(Active(screen.RecordRoundRewardItemIcon));
    EXPECT_EQ(screen.RecordRoundRewardItemIcon->ID, c.shownItem);
  }

  engine::ui::Input::InjectKeyDown(engine::ui::KeyCode::Escape);
  f.world.Advance(1);
  EXPECT_TRUE(LobbyShown());
  EXPECT_FALSE(LobbyScreens::Instance().CooperationUICanvas->GetObject().ActiveSelf());
}

TEST_F(CoopTest, AThemeWithoutRewardsHidesTheRecordRewardAndEveryCellAndLeavesTheGaugeEmpty) {
  ASSERT_TRUE(f.SignInToLobby(CoopPlayer()));
  // Theme 999 has no rewards in the tables. It is set before the screen is opened, so the first
  // layout already has to cope with no last round to measure the gauge against. The record itself
  // does not depend on rewards and still reads "2".
  UserInfoManager::Instance()->SetCooperationThemeID(999);
  UserInfoManager::Instance()->CurrentCooperationClearedRound = 2;
  ASSERT_TRUE(OpenCooperation());
  CooperationUI& screen = *Screen();
  EXPECT_EQ(screen.RecordRoundText->GetText(), "2");
  EXPECT_FALSE(Active(screen.RecordRoundRewardItemIcon));
  for (auto& cell : screen.RoundRewardItems) EXPECT_FALSE(cell->GetObject().ActiveSelf());
  EXPECT_FLOAT_EQ(screen.RoundRewardGauge->FillAmount(), 0);
}

TEST_F(CoopTest, WithoutTicketsBothStartButtonsShowTheTickerAndSendNothing) {
  // The mail request is the only one allowed. A request to enter from either button would reach
  // the server before it and break the script.
  f.Script(CoopPlayer(0)).Expect<NT::C2S_User_Post_Load>();
  ASSERT_TRUE(f.SignIn() && f.RunUntilLobby());
  // The mode panel blocks its button without tickets; the screen is opened as the panel would.
  LobbyScreens::Instance().SetCooperationUI();
  f.world.Step();
  ASSERT_NE(Screen(), nullptr);
  ASSERT_TRUE(f.Click("CooperationUI/QuickMatchingBtn"));
  ASSERT_TRUE(f.Click("CooperationUI/JoinPlayBtn"));
  size_t tickers = 0;
  // Adds one for each ticker that is both showing and carrying the message. Two are expected,
  // because each click brings up its own and the second does not replace the first.
  for (auto& ticker : PopupManager::Instance().TickerList)
    tickers += ticker->GetObject().ActiveSelf() && ticker->text->GetText() == kNoTickets;
  EXPECT_EQ(tickers, 2u);
  EXPECT_TRUE(f.Shows(kNoTickets));
  // The second button must stop before it even creates the room popup.
  EXPECT_EQ(Screen()->CooperationFriendlyMatchingPopup.get(), nullptr);
  Sentinel();
  ExpectScriptDone();
}

// The request carries id 0 because no particular room is wanted, and the 9 in the reply is what
// the client then keeps as its matching ID. The return to the lobby comes from the reply, not from
// the click.
TEST_F(CoopTest, QuickMatchSeeksACooperationMatchAndItsReplyReturnsToTheLobbyWithTheMatchingSlide) {
  f.Script(CoopPlayer())
      .Expect<NT::C2S_Matching_Enter>(EnterOf(NT::BattleZoneType_Coop_Matching, 0))
      .Send(Entered(NT::BattleZoneType_Coop_Matching, 9));
  ASSERT_TRUE(f.SignIn() && f.RunUntilLobby());
  ASSERT_TRUE(OpenCooperation());
  ASSERT_TRUE(f.Click("CooperationUI/QuickMatchingBtn"));
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Matching_Enter>()));
  f.world.Advance(1);  // the black fade there and back
  EXPECT_TRUE(LobbyShown());
  EXPECT_EQ(UIManager::Instance()->NowUICanvas.get(), LobbyScreens::Instance().LobbyUICanvas());
  EXPECT_FALSE(LobbyScreens::Instance().CooperationUICanvas->GetObject().ActiveSelf());
  EXPECT_TRUE(f.Hub()->IsShowMatchingEffect);
  // The matching slide is flagged as soon as the lobby is back, but its waiting object is looked
  // for after another second.
  f.world.Advance(1);
  EXPECT_TRUE(f.Hub()->MatchingWaitObject);
  EXPECT_EQ(NetworkManager::Instance()->BattleMatchingID, 9);
  ExpectScriptDone();
}

// ---- the room popup

TEST(RoomNumber, OnlyDigitsFromOneToTheLargest32BitNumberAreARoom) {
  struct Case {
    const char* text;
    std::optional<int32_t> room;
  };
  // The limits are checked from both sides: 2147483647 fits and one more does not. Leading zeros
  // are accepted, so "007" is room 7. Signs, spaces and letters make the whole text invalid
  // instead of being skipped, and so do 0 and an empty field.
  for (const Case& c : std::initializer_list<Case>{{"42", 42},
                                                   {"007", 7},
                                                   {"2147483647", 2147483647},
                                                   {"2147483648", std::nullopt},
                                                   {"0", std::nullopt},
                                                   {"12a", std::nullopt},
                                                   {"-5", std::nullopt},
                                                   {"+5", std::nullopt},
                                                   {" 5", std::nullopt},
                                                   {"", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FriendlyMatchingPopup::ParseRoomNumber(c.text), c.room);
  }
}

TEST_F(CoopTest, CreateSendsOnceShowsTheNumberAndClosingFromTheRoomSendsTheExit) {
  // The reply stands after the mail request, so both clicks on the create button happen before any
  // answer. A second request to enter would take the mail request's place and fail the script.
  f.Script(CoopPlayer())
      .Expect<NT::C2S_Matching_Enter>(EnterOf(NT::BattleZoneType_PVP_Friendly, 0))
      .Expect<NT::C2S_User_Post_Load>()
      .Send(Entered(NT::BattleZoneType_PVP_Friendly, 42))
      .Expect<NT::C2S_Matching_Exit>([](const NT::C2S_Matching_Exit& m) { EXPECT_EQ(m.NID(), 42); })
      .Send(Exited());
  ASSERT_TRUE(f.SignIn() && f.RunUntilLobby());
  ASSERT_TRUE(OpenDuelRoom());
  FriendlyMatchingPopup& room = *DuelRoom();
  EXPECT_TRUE(Active(room.MatchSelect));
  ASSERT_TRUE(f.Click(kDuelRoom + "MatchSelect/CreateBtn"));
  ASSERT_TRUE(f.Click(kDuelRoom + "MatchSelect/CreateBtn"));  // waits for the first one's reply
  Sentinel();
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Matching_Enter>()));
  f.world.Advance(0.5);
  EXPECT_FALSE(Active(room.MatchSelect));
  EXPECT_TRUE(Active(room.CreateMatchRoom));
  // The number comes from the server's reply, as the request was sent with 0. The title says that
  // a friendly match is being waited for, and the waiting image stays until an opponent arrives.
  EXPECT_EQ(room.RoomNumer->GetText(), "42");
  EXPECT_EQ(room.Create_TitleText->GetText(), "친선전 매칭 대기중");
  EXPECT_TRUE(f.Shows("상대방의 참가를 기다리는 중입니다"));
  EXPECT_TRUE(Active(room.WatingImage));
  EXPECT_FALSE(Active(room.CheckImage));

  // The popup hides at once, without waiting for the server. The exit names room 42, and the
  // matching ID returns to 0 once the reply has been handled.
  ASSERT_TRUE(f.Click(kDuelRoom + "CloseBtn"));
  EXPECT_FALSE(room.GetObject().ActiveSelf());
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Matching_Exit>()));
  EXPECT_EQ(NetworkManager::Instance()->BattleMatchingID, 0);
  ExpectScriptDone();
}

TEST_F(CoopTest, TheJoinPanelSendsOnlyAWholeRoomNumberAndClosingFromItSendsNothing) {
  f.Script(CoopPlayer())
      .Expect<NT::C2S_Matching_Enter>(EnterOf(NT::BattleZoneType_PVP_Friendly, 42))
      .Expect<NT::C2S_User_Post_Load>();
  ASSERT_TRUE(f.SignIn() && f.RunUntilLobby());
  ASSERT_TRUE(OpenDuelRoom());
  FriendlyMatchingPopup& room = *DuelRoom();
  ASSERT_TRUE(f.Click(kDuelRoom + "MatchSelect/JoinBtn"));
  f.world.Advance(0.5);
  EXPECT_TRUE(Active(room.JoinMatchRoom));
  EXPECT_EQ(room.Join_TitleText->GetText(), "친선전 도전하기");
  EXPECT_EQ(room.Join_MessageText->GetText(), "도전할 방 번호를 입력하세요");
  // "12a" and "0" are refused by the popup itself, so of three clicks one request goes out, for
  // room 42. The field is emptied first so that each text is typed on its own.
  for (const char* typed : {"12a", "0", "42"}) {
    room.inputField->SetText("");
    room.inputField->TypeText(typed);
    ASSERT_TRUE(f.Click(kDuelRoom + "JoinMatchRoom/EnterBtn"));
  }
  ASSERT_TRUE(f.WaitSent(MessageId<NT::C2S_Matching_Enter>()));
  // The script never answers the join, so the popup has no room to leave when it is closed and
  // must not send an exit.
  ASSERT_TRUE(f.Click(kDuelRoom + "CloseBtn"));
  EXPECT_FALSE(room.GetObject().ActiveSelf());
  Sentinel();  // an exit request would have come before it
  ExpectScriptDone();
  EXPECT_EQ(f.SentCount(MessageId<NT::C2S_Matching_Enter>()), 1u);
}

TEST_F(CoopTest, ACompletedRoomStaysOpenUntilItsBattleIsRefusedThenClosesAndOpensAnew) {
  // The room is entered and completed without a pause, while the refusal waits for the mail
  // request. That leaves time to check the completed room before its battle fails. The last
  // expectation is a second creation, after the refusal.
  f.Script(CoopPlayer())
      .Expect<NT::C2S_Matching_Enter>(EnterOf(NT::BattleZoneType_PVP_Friendly, 0))
      .Send(Entered(NT::BattleZoneType_PVP_Friendly, 42))
      .Send(Completed())
      .Expect<NT::C2S_User_Post_Load>()
      .Send(CreateRefused(7))
      .Expect<NT::C2S_Matching_Enter>(EnterOf(NT::BattleZoneType_PVP_Friendly, 0));
  ASSERT_TRUE(f.SignIn() && f.RunUntilLobby());
  ASSERT_TRUE(OpenDuelRoom());
  FriendlyMatchingPopup& room = *DuelRoom();
  ASSERT_TRUE(f.Click(kDuelRoom + "MatchSelect/CreateBtn"));
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Matching_Complete>()));
  f.world.Advance(0.5);
  EXPECT_TRUE(room.CompleteMatch);
  EXPECT_TRUE(Active(room.CheckImage));
  EXPECT_FALSE(Active(room.WatingImage));
  EXPECT_FALSE(Active(room.CreateMatchRoomCancelBtn));
  // Once the match is complete, the close button has no effect and the cancel button is gone,
  // because the player is about to enter the battle. The refusal below is what closes the popup.
  ASSERT_TRUE(f.Click(kDuelRoom + "CloseBtn"));
  f.world.Advance(0.5);
  EXPECT_TRUE(room.GetObject().ActiveSelf());  // entering its battle

  Sentinel();
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Battle_Zone_Create>()));
  f.world.Advance(0.5);
  EXPECT_TRUE(f.Shows("Battle Zone Create Fail - [7]"));
  EXPECT_FALSE(room.GetObject().ActiveSelf());
  EXPECT_FALSE(room.CompleteMatch);
  engine::ui::Input::InjectKeyDown(engine::ui::KeyCode::Escape);  // the message goes
  f.world.Step();

  // The mode panel is still open behind the popup, so the page button is not needed this time.
  ASSERT_TRUE(f.Click(kMode + "FriendlyBtn"));
  f.world.Advance(0.5);
  // It is the same popup object, not a new one, so everything the completed match changed has to
  // be reset: the first panel is back and the cancel button is visible again.
  EXPECT_EQ(DuelRoom(), &room);
  EXPECT_TRUE(Active(room.MatchSelect));
  EXPECT_FALSE(Active(room.CreateMatchRoom));
  EXPECT_TRUE(Active(room.CreateMatchRoomCancelBtn));
  // The request must go out again, which shows that the earlier creation no longer blocks the
  // button. The script ends with it and gives no reply.
  ASSERT_TRUE(f.Click(kDuelRoom + "MatchSelect/CreateBtn"));
  ASSERT_TRUE(f.Click(kDuelRoom + "CloseBtn"));
  EXPECT_FALSE(room.GetObject().ActiveSelf());
  ExpectScriptDone();
}

TEST_F(CoopTest, TheCooperationRoomWorksTheSameThroughTheScreensRelays) {
  // The exit reply is held behind the mail request to observe the room while its cancellation is
  // pending. After it, a second room, 78, is made and completed in the same popup.
  f.Script(CoopPlayer())
      .Expect<NT::C2S_Matching_Enter>(EnterOf(NT::BattleZoneType_Coop_Friendly, 0))
      .Send(Entered(NT::BattleZoneType_Coop_Friendly, 77))
      .Expect<NT::C2S_Matching_Exit>([](const NT::C2S_Matching_Exit& m) { EXPECT_EQ(m.NID(), 77); })
      .Expect<NT::C2S_User_Post_Load>()
      .Send(Exited())
      .Expect<NT::C2S_Matching_Enter>(EnterOf(NT::BattleZoneType_Coop_Friendly, 0))
      .Send(Entered(NT::BattleZoneType_Coop_Friendly, 78))
      .Send(Completed());
  ASSERT_TRUE(f.SignIn() && f.RunUntilLobby());
  ASSERT_TRUE(OpenCooperation());
  ASSERT_TRUE(f.Click("CooperationUI/JoinPlayBtn"));
  f.world.Advance(0.5);
  FriendlyMatchingPopup* room = Screen()->CooperationFriendlyMatchingPopup.get();
  ASSERT_NE(room, nullptr);
  // The cooperation screen has its own popup, separate from the duel one, so a reply must reach
  // this one through the screen.
  EXPECT_NE(room, DuelRoom());
  ASSERT_TRUE(f.Click(kCoopRoom + "MatchSelect/CreateBtn"));
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Matching_Enter>()));
  f.world.Advance(0.5);
  EXPECT_EQ(room->RoomNumer->GetText(), "77");
  EXPECT_EQ(room->Create_TitleText->GetText(), "협동전 매칭 대기중");
  EXPECT_EQ(room->Create_MessageText->GetText(), "함께 할 멤버를 기다리는 중입니다\n방 번호를 알려주세요");

  // Cancel differs from the close button: it asks to leave room 77 but keeps the popup open, and
  // the room panel gives way to the first panel only when the server's reply arrives.
  ASSERT_TRUE(f.Click(kCoopRoom + "CreateMatchRoom/CancelBtn"));
  f.world.Advance(0.5);
  EXPECT_TRUE(Active(room->CreateMatchRoom));  // until the server confirms
  Sentinel();
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Matching_Exit>()));
  f.world.Advance(0.5);
  EXPECT_FALSE(Active(room->CreateMatchRoom));
  EXPECT_TRUE(Active(room->MatchSelect));

  ASSERT_TRUE(f.Click(kCoopRoom + "MatchSelect/CreateBtn"));
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Matching_Complete>()));
  f.world.Advance(0.5);
  EXPECT_EQ(room->RoomNumer->GetText(), "78");
  EXPECT_TRUE(room->CompleteMatch);
  EXPECT_TRUE(Active(room->CheckImage));
  ExpectScriptDone();
}

// The duel room from the mode panel, the cooperation room from its screen.
struct ClosedRoomCase {
  NT::BattleZoneType type;
  int32_t id;
  bool cooperation;
};

TEST(FriendlyRoom, ARoomMadeAfterItsPopupClosedIsLeft) {
  for (const ClosedRoomCase& c : {ClosedRoomCase{NT::BattleZoneType_PVP_Friendly, 42, false},
                                  ClosedRoomCase{NT::BattleZoneType_Coop_Friendly, 77, true}}) {
    SCOPED_TRACE(c.id);
    CoopLobby t;
    // The popup is closed before the server has given the room a number, so no exit can be sent
    // yet. When the late reply brings the number, the client has to leave that room by itself.
    // Otherwise the player would remain in a room that is no longer shown.
    t.f.Script(CoopPlayer())
        .Expect<NT::C2S_Matching_Enter>(EnterOf(c.type, 0))
        .Expect<NT::C2S_User_Post_Load>()
        .Send(Entered(c.type, c.id))
        .Expect<NT::C2S_Matching_Exit>([&](const NT::C2S_Matching_Exit& m) { EXPECT_EQ(m.NID(), c.id); })
        .Send(Exited());
    ASSERT_TRUE(t.f.SignIn() && t.f.RunUntilLobby());
    std::string room = kDuelRoom;
    if (c.cooperation) {
      ASSERT_TRUE(t.OpenCooperation());
      ASSERT_TRUE(t.f.Click("CooperationUI/JoinPlayBtn"));
      t.f.world.Advance(0.5);
      room = kCoopRoom;
    } else {
      ASSERT_TRUE(t.OpenDuelRoom());
    }
    // Both clicks come before the mail request, which is what releases the reply.
    ASSERT_TRUE(t.f.Click(room + "MatchSelect/CreateBtn"));
    ASSERT_TRUE(t.f.Click(room + "CloseBtn"));
    t.f.world.Advance(0.5);
    t.Sentinel();
    ASSERT_TRUE(t.f.WaitHandled(MessageId<NT::S2C_Matching_Exit>()));
    EXPECT_EQ(NetworkManager::Instance()->BattleMatchingID, 0);
    t.ExpectScriptDone();
  }
}

// The join panel is opened while the creation is unanswered, and nothing stops that. When room 42
// arrives, the popup must hide the join panel as well as show the room, or both would be active
// together.
TEST_F(CoopTest, TheRoomMadeReplacesAJoinPanelOpenedWhileItCame) {
  f.Script(CoopPlayer())
      .Expect<NT::C2S_Matching_Enter>(EnterOf(NT::BattleZoneType_PVP_Friendly, 0))
      .Expect<NT::C2S_User_Post_Load>()
      .Send(Entered(NT::BattleZoneType_PVP_Friendly, 42));
  ASSERT_TRUE(f.SignIn() && f.RunUntilLobby());
  ASSERT_TRUE(OpenDuelRoom());
  FriendlyMatchingPopup& room = *DuelRoom();
  ASSERT_TRUE(f.Click(kDuelRoom + "MatchSelect/CreateBtn"));
  ASSERT_TRUE(f.Click(kDuelRoom + "MatchSelect/JoinBtn"));
  // Lets the join panel finish appearing, so that the reply meets a settled panel and not one in
  // motion.
  f.world.Advance(1);
  ASSERT_TRUE(Active(room.JoinMatchRoom));
  Sentinel();
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Matching_Enter>()));
  f.world.Advance(1);
  EXPECT_TRUE(Active(room.CreateMatchRoom));
  EXPECT_FALSE(Active(room.JoinMatchRoom));
  EXPECT_EQ(room.RoomNumer->GetText(), "42");
  ExpectScriptDone();
}

// The opposite order to a screen first opened with rewards: theme 999 has hidden the cells and the
// record's item, and the same screen is then refreshed with theme 100. A refresh that only hides
// would leave them hidden. Three cells return, and the fourth stays off because theme 100 has no
// reward for it.
TEST_F(CoopTest, RewardCellsAndTheRecordRewardHiddenByOneThemeShowAgainForTheNext) {
  ASSERT_TRUE(f.SignInToLobby(CoopPlayer()));
  UserInfoManager& user = *UserInfoManager::Instance();
  user.SetCooperationThemeID(999);
  ASSERT_TRUE(OpenCooperation());
  CooperationUI& screen = *Screen();
  ASSERT_FALSE(Active(screen.RecordRoundRewardItemIcon));
  user.SetCooperationThemeID(100);
  LobbyScreens::Instance().SetCooperationUI();
  EXPECT_TRUE(Active(screen.RecordRoundRewardItemIcon));
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(screen.RoundRewardItems[i]->GetObject().ActiveSelf()) << i;
  EXPECT_FALSE(screen.RoundRewardItems[3]->GetObject().ActiveSelf());
}

}  // namespace
}  // namespace tavoril
