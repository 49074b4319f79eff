/*
 * Drives the account load that follows sign-in, and the account messages after it, through a
 * scripted server and the real scene and popup flow. The usual path is to describe a load, script
 * what the server expects and replies, sign in, advance the world, then read the singletons, the
 * visible texts and the frames the server received. Replies queued behind an expected request go
 * out only once the client has sent it, which is how a test places a message inside a battle or in
 * the lobby. Goods won in a battle are held in a list and applied when the lobby returns, while
 * goods that arrive in the lobby apply at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/tbl.h"
#include "engine/core/world.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "net/network_manager.h"
#include "protocol/messages.h"
#include "scene/scene_change_manager.h"
#include "testing/lobby_fixture.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using loopback::UserLoadDescription;

// Views into `frames`, which must outlive them.
template <typename T>
std::vector<const T*> SentOf(const std::vector<loopback::ReceivedFrame>& frames) {
  std::vector<const T*> out;
  // GetRoot interprets the bytes in place and does not verify them, so the id match is what makes
  // reading a payload as T valid. The result keeps the order of the frames.
  for (const auto& f : frames)
    if (f.id == MessageId<T>()) out.push_back(flatbuffers::GetRoot<T>(f.payload.data()));
  return out;
}

// The key is always 9 so that the resume tests can recognise it later, both in NetworkManager and
// in the re-enter message.
UserLoadDescription WithTutorial(int32_t bits, int32_t uniqueMapID = 0) {
  UserLoadDescription d;
  d.tutorial = bits;
  d.uniqueMapID = uniqueMapID;
  d.keyNumber = 9;
  return d;
}

// Gives up with false at the limit of 20. The condition also holds when no load has begun, so the
// caller first advances the world to let the route start its load.
bool RunUntilSettled(LobbyFixture& f) {
  return f.world.RunUntil([] { return !SceneChangeManager::Instance()->IsLoading(); }, 20);
}

// One row of the routing table: the first two fields go into the load, the others are the outcome
// expected from it.
struct RouteCase {
  int32_t tutorial;
  int32_t uniqueMapID;
  // Compared whole and in order with the scenes the fixture recorded. Empty does not mean that no
  // scene changed, since the rows that end in the lobby expect it empty too.
  std::vector<std::string> battleScenes;
  bool lobby;
  bool nickname;
  bool resume;
  bool isTutorial;
};

TEST(UserDataLoad, RoutesByTutorialProgressAndRunningBattle) {
  // Tutorial 0 asks for a nickname, and 1 alone starts the tutorial battle. Adding bit 2 or bit 4
  // (values 3 and 5) leads to the lobby with IsTutorial still true, and 64 leads there with it
  // false. A map id of 77 beside 64 offers the running battle instead of opening the lobby.
  for (const RouteCase& c : std::initializer_list<RouteCase>{
           {0, 0, {}, false, true, false, true},
           {1, 0, {"BattleScene", "MazeMap_01"}, false, false, false, true},
           {1 | 4, 0, {}, true, false, false, true},
           {1 | 2, 0, {}, true, false, false, true},
           {64, 0, {}, true, false, false, false},
           {64, 77, {}, false, false, true, false},
       }) {
    // Both inputs are traced because two rows share tutorial 64 and differ only in the map id.
    SCOPED_TRACE(c.tutorial);
    SCOPED_TRACE(c.uniqueMapID);
    LobbyFixture f;
    int nicknames = 0;
    // The hook takes the popup's place, so the test counts requests for it and a route that asked
    // twice would fail as well.
    LobbyScreens::Instance().showCreateNicknamePopup = [&] { ++nicknames; };
    f.Script(WithTutorial(c.tutorial, c.uniqueMapID));
    ASSERT_TRUE(f.SignIn());
    f.world.Advance(1);
    ASSERT_TRUE(RunUntilSettled(f));
    EXPECT_EQ(f.scenesLoaded, c.battleScenes);
    EXPECT_EQ(UIManager::Instance()->currentUI == CurrentUIType::Lobby, c.lobby);
    EXPECT_EQ(nicknames, c.nickname ? 1 : 0);
    EXPECT_EQ(f.Shows("이어할 수 있는 게임이 있어요."), c.resume);
    EXPECT_EQ(UIManager::Instance()->IsTutorial, c.isTutorial);
  }
}

TEST(UserDataLoad, ResumeConfirmSendsTheCheckerThenTheReEnterWithTheReplysValues) {
  LobbyFixture f;
  // The server wants the two requests in this order and answers neither, so whatever the client
  // does after the click rests on values it kept from the load.
  f.Script(WithTutorial(64, 77)).Expect<NT::C2S_User_Battle_ReEnter>().Expect<NT::C2S_Battle_Zone_ReEnter>();
  ASSERT_TRUE(f.SignIn());
  f.world.Advance(1);
  // The reply's payload has long been released when the player answers.
  ASSERT_TRUE(f.Shows("이어하기"));
  // The key is stored as soon as the load is handled, before the player has chosen anything.
  EXPECT_EQ(NetworkManager::Instance()->BattleZoneKeyNumber, 9);
  ASSERT_TRUE(f.Click(LobbyFixture::CommonPopupButton("LoginCanvas", "btn_2_ok")));
  ASSERT_TRUE(f.WaitSent(MessageId<NT::C2S_Battle_Zone_ReEnter>()));
  // Held in a local because the pointers collected below look into its payloads.
  const auto frames = f.server.Received();
  const auto checker = SentOf<NT::C2S_User_Battle_ReEnter>(frames);
  const auto reEnter = SentOf<NT::C2S_Battle_Zone_ReEnter>(frames);
  ASSERT_EQ(checker.size(), 1u);
  ASSERT_EQ(reEnter.size(), 1u);
  EXPECT_EQ(checker[0]->Reenter(), 1);
  EXPECT_EQ(reEnter[0]->UniqueMapID(), 77);
  EXPECT_EQ(reEnter[0]->KeyNumber(), 9);
  // Both addresses point into the same vector, so the lower one arrived first. The size checks
  // above guarantee that each search finds a frame, without which the end iterator would be
  // dereferenced.
  EXPECT_LT(&*std::find_if(frames.begin(), frames.end(),
                           [](auto& fr) { return fr.id == MessageId<NT::C2S_User_Battle_ReEnter>(); }),
            &*std::find_if(frames.begin(), frames.end(),
                           [](auto& fr) { return fr.id == MessageId<NT::C2S_Battle_Zone_ReEnter>(); }));
  // Confirming only sends the requests. With no reply scripted to the re-enter, no battle scene
  // may have loaded.
  EXPECT_TRUE(f.scenesLoaded.empty());
}

TEST(UserDataLoad, ResumeDeclineSendsTheCheckerWithZeroAndOpensTheLobby) {
  LobbyFixture f;
  f.Script(WithTutorial(64, 77)).Expect<NT::C2S_User_Battle_ReEnter>();
  ASSERT_TRUE(f.SignIn());
  f.world.Advance(1);
  ASSERT_TRUE(f.Click(LobbyFixture::CommonPopupButton("LoginCanvas", "btn_2_cancel")));
  ASSERT_TRUE(f.WaitSent(MessageId<NT::C2S_User_Battle_ReEnter>()));
  const auto frames = f.server.Received();
  const auto checker = SentOf<NT::C2S_User_Battle_ReEnter>(frames);
  ASSERT_EQ(checker.size(), 1u);
  // The same message serves both answers: 1 for resuming, 0 for declining.
  EXPECT_EQ(checker[0]->Reenter(), 0);
  ASSERT_TRUE(f.RunUntilLobby());
  EXPECT_TRUE(f.world.GetScene("LobbyScene"));
  // Counted only after the lobby has opened, which leaves time for a stray re-enter request to
  // show up.
  EXPECT_EQ(f.SentCount(MessageId<NT::C2S_Battle_Zone_ReEnter>()), 0u);
}

TEST(UserDataLoad, BuildsTheCollectionDecksPreferredCardAndBoxSlots) {
  LobbyFixture f;
  UserLoadDescription d = WithTutorial(64);
  // One id that must stay out of the collection, one card sent at level 1 although its row starts
  // at 2, and one ordinary card at level 3.
  d.cards = {{5001000, 1, 3}, {2002000, 1, 2}, {1001000, 3, 5}};
  const std::vector<int32_t> first = {1001000, 1002000, 1003000, 1004000, 1006000, 1009000, 1014000, 1021000};
  const std::vector<int32_t> third = {2001000, 2002000, 2003000, 2004000, 1001000, 1002000, 1003000, 1004000};
  // The middle deck has seven cards instead of eight and is dropped, so the third deck moves up to
  // index 1.
  d.decks = {first, {1001000, 1002000, 1003000, 1004000, 1006000, 1009000, 1014000}, third};
  d.useDeckID = 2;  // past the two decks kept
  d.preferCardID = 0;
  // The slots come out of order as 2, 0 and 9, and 9 lies beyond the four slots there are.
  d.boxes = {{2, 60000, 1, 100, 200, 0}, {0, 60000, 2, 300, 400, 0}, {9, 60000, 1, 0, 0, 0}};
  ASSERT_TRUE(f.SignInToLobby(d));

  UserInfoManager& user = *UserInfoManager::Instance();
  EXPECT_FALSE(user.CardDataDic.contains(5001000));
  EXPECT_FALSE(user.CardDataDic.contains(5002000));
  EXPECT_FALSE(user.CardDataDic.contains(4009000));  // the maze tutorial's monster
  // Every card of the tables but the monsters, owned or not.
  const auto cards = std::count_if(TBL::CARDDATA_TABLE::RowsRef().begin(), TBL::CARDDATA_TABLE::RowsRef().end(),
                                   [](const auto& row) { return row->CardType != TBL::E_CARDTYPE::Monster; });
  // The expected size is counted from the tables, so adding a card row does not break the test.
  EXPECT_EQ(user.CardDataDic.size(), static_cast<size_t>(cards));
  ASSERT_TRUE(user.CardDataDic.contains(2001000));
  // A card the player does not own is present with a count of 0, so finding an id in the
  // dictionary does not mean it is owned.
  EXPECT_EQ(user.CardDataDic[2001000]->CardCount, 0);
  EXPECT_EQ(user.CardDataDic[2002000]->Level, 2);  // raised to the row's start level
  EXPECT_EQ(user.CardDataDic[2002000]->CardCount, 2);
  EXPECT_EQ(user.CardDataDic[1001000]->Level, 3);
  // Equals the number of cards in the load, although 5001000 did not enter the dictionary.
  EXPECT_EQ(user.UseCardCount, 3);

  ASSERT_EQ(user.UserDeckCard.size(), 2u);
  for (size_t i = 0; i < 8; ++i) {
    ASSERT_TRUE(user.UserDeckCard[0][i]);
    ASSERT_TRUE(user.UserDeckCard[1][i]);
    EXPECT_EQ(user.UserDeckCard[0][i]->CardID, first[i]);
    EXPECT_EQ(user.UserDeckCard[1][i]->CardID, third[i]);
  }
  // The index sent, 2, does not exist among the two kept decks and falls back to 0.
  EXPECT_EQ(user.CurDeckCardIndex, 0);
  // The load named no card (0), and the one chosen instead belongs to the first deck, which is the
  // current one.
  EXPECT_EQ(user.PreferCardID, 1006000);

  // The list is indexed by slot, not by order of arrival: the box sent second has slot 0 and sits
  // first, with open time 300. Slots 1 and 3 got no box and hold entries with Id 0, which the
  // valid count leaves out, giving 2.
  ASSERT_EQ(user.CardPackInfoList.size(), 4u);
  EXPECT_EQ(user.CardPackInfoList[0].SlotId, 0);
  EXPECT_EQ(user.CardPackInfoList[0].LOpenTime, 300);
  EXPECT_EQ(user.CardPackInfoList[0].Class, 2);
  EXPECT_EQ(user.CardPackInfoList[1].Id, 0);
  EXPECT_EQ(user.CardPackInfoList[2].SlotId, 2);
  EXPECT_EQ(user.CardPackInfoList[2].LOpenTime, 100);
  EXPECT_EQ(user.CardPackInfoList[3].Id, 0);
  EXPECT_EQ(user.GetValidCardPackCount(), 2);
}

TEST(UserDataLoad, ARefusedLoadShowsItsCodeAndGoesNowhere) {
  LobbyFixture f;
  UserLoadDescription d;
  d.result = 5;
  f.Script(d);
  // Signing in still succeeds. The refusal comes only with the result of the load that follows.
  ASSERT_TRUE(f.SignIn());
  f.world.Advance(1);
  EXPECT_TRUE(f.Shows("Login Fail : 5"));
  EXPECT_TRUE(f.scenesLoaded.empty());
  EXPECT_FALSE(SceneChangeManager::Instance()->IsLoading());
}

TEST(KickOut, ShowsItsTextAndTheButtonReboots) {
  struct Case {
    int32_t reason;
    const char* text;
  };
  // Reason 0 has a text of its own, about the same ID signing in elsewhere, while 7 shows the
  // general text with the number filled in.
  for (const Case& c :
       {Case{0, "같은 ID로 접속 시도하여 강제로 종료합니다."}, Case{7, "Recv Kick Out - [7]"}}) {
    SCOPED_TRACE(c.reason);
    LobbyFixture f;
    // The new player's nickname popup, on the screen manager's overlay, would cover the notice.
    LobbyScreens::Instance().showCreateNicknamePopup = [] {};
    // Capturing the case by reference works because the list behind the loop lives until the loop
    // ends.
    f.Script(WithTutorial(0)).Reply<NT::S2C_User_Kick_Out>([&c](flatbuffers::FlatBufferBuilder& b) {
      return NT::CreateS2C_User_Kick_Out(b, c.reason);
    });
    ASSERT_TRUE(f.SignIn());
    ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_User_Kick_Out>()));
    f.world.Advance(1);
    EXPECT_TRUE(f.Shows("접속종료"));
    EXPECT_TRUE(f.Shows(c.text));
    // The notice alone must not reboot; that waits for the button.
    EXPECT_EQ(f.reboots, 0);
    ASSERT_TRUE(f.Click(LobbyFixture::CommonPopupButton("LoginCanvas", "btn_1_ok")));
    EXPECT_EQ(f.reboots, 1);
  }
}

// Builds a change message with one item, where id 1 is gold and the amount is a gain, not a new
// total. The 0 before the items is the class, which leaves the player's class alone. Items and
// vector are finished before the table starts, as FlatBuffers does not allow nested building.
flatbuffers::Offset<NT::S2C_User_Data_Changed> GoldChanged(flatbuffers::FlatBufferBuilder& b, int32_t gold) {
  std::vector<flatbuffers::Offset<NT::ItemInfo>> items{NT::CreateItemInfo(b, 1, gold)};
  return NT::CreateS2C_User_Data_Changed(b, 0, b.CreateVector(items));
}

TEST(UserDataChanged, GoldWonInABattleFliesFromTheButtonOfItsKindOnceTheLobbyIsBack) {
  struct Case {
    PlayGameType kind;
    // A pointer to member, because the hub whose button is measured exists only after the lobby
    // has been loaded again.
    engine::Handle<engine::Object> LobbyPanelHolder::*button;
  };
  for (const Case& c : {Case{PlayGameType::MAZE, &LobbyPanelHolder::MazeBtn},
                        Case{PlayGameType::PVP, &LobbyPanelHolder::PVPBtn}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    LobbyFixture f;
    UserLoadDescription d = WithTutorial(64);
    d.items = {{1, 1000}};
    // Both gains are scripted behind the load-complete request, so they arrive while the battle is
    // on screen.
    f.Script(d)
        .Expect<NT::C2S_Battle_Zone_Load_Complete>()
        .Reply<NT::S2C_User_Data_Changed>(
            [](flatbuffers::FlatBufferBuilder& b) { return GoldChanged(b, 300); })
        .Reply<NT::S2C_User_Data_Changed>(
            [](flatbuffers::FlatBufferBuilder& b) { return GoldChanged(b, 200); });
    ASSERT_TRUE(f.SignIn());
    ASSERT_TRUE(f.RunUntilLobby());

    UIManager& ui = *UIManager::Instance();
    // Set by hand, as both cases load the same battle scene and only this value tells the lobby
    // which button the coins start from.
    ui.prevGameType = c.kind;
    SceneChangeManager::Instance()->LoadScene("BattleScene", "MazeMap_01");
    ASSERT_TRUE(f.world.RunUntil(
        [&] { return ui.currentUI == CurrentUIType::Battle && !SceneChangeManager::Instance()->IsLoading(); },
        20));
    NetworkManager::Instance()->SendBattleZoneLoadComplete();
    // Waits for the second message, since the list must hold both before it is counted.
    ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_User_Data_Changed>(), 2));
    UserInfoManager& user = *UserInfoManager::Instance();
    EXPECT_EQ(user.m_iGold, 1000);  // kept for the lobby
    ASSERT_TRUE(LobbyScreens::Instance().itemList);
    // One entry for each message, not one merged sum.
    EXPECT_EQ(LobbyScreens::Instance().itemList->size(), 2u);

    SceneChangeManager::Instance()->LoadScene("LobbyScene");
    ASSERT_TRUE(f.RunUntilLobby());
    // 1000 from the load plus the held 300 and 200. The list is then released, so a later return
    // to the lobby cannot add them again.
    EXPECT_EQ(user.m_iGold, 1500);
    EXPECT_FALSE(LobbyScreens::Instance().itemList);
    const engine::Vec3 from = (f.Hub()->*c.button)->Position();
    std::vector<engine::Object*> coins;
    for (auto* r : f.world.ActiveScene()->Roots())
      if (r->Name() == "UI_CoinAction_01") coins.push_back(r);
    // One coin effect for each held message. The positions are read before the world advances,
    // while the coins are still at their starting button.
    ASSERT_EQ(coins.size(), 2u);
    for (auto* coin : coins) {
      EXPECT_NEAR(coin->Position().x, from.x, 1);
      EXPECT_NEAR(coin->Position().y, from.y, 1);
    }
    // Gives the coins time to arrive before the top bar is read; the stored gold was already 1500
    // before that.
    f.world.Advance(2);
    const std::string dump = f.Screen();
    EXPECT_NE(dump.find("text goldText \"1,500\""), std::string::npos) << dump;
  }
}

// The server's next load already counts what a battle won: a reboot between must not add it again.
TEST(UserDataChanged, GoldKeptThroughABattleGoesWithTheRebootsClear) {
  LobbyFixture f;
  UserLoadDescription d = WithTutorial(64);
  d.items = {{1, 1000}};
  f.Script(d)
      .Expect<NT::C2S_Battle_Zone_Load_Complete>()
      .Reply<NT::S2C_User_Data_Changed>([](flatbuffers::FlatBufferBuilder& b) { return GoldChanged(b, 300); });
  ASSERT_TRUE(f.SignIn());
  ASSERT_TRUE(f.RunUntilLobby());
  UIManager& ui = *UIManager::Instance();
  SceneChangeManager::Instance()->LoadScene("BattleScene", "MazeMap_01");
  ASSERT_TRUE(f.world.RunUntil(
      [&] { return ui.currentUI == CurrentUIType::Battle && !SceneChangeManager::Instance()->IsLoading(); }, 20));
  NetworkManager::Instance()->SendBattleZoneLoadComplete();
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_User_Data_Changed>()));
  // Proves that a gain really was held; otherwise the checks after the clear would pass without
  // testing anything.
  ASSERT_TRUE(LobbyScreens::Instance().itemList);

  ui.Clear();  // the reboot's step
  EXPECT_FALSE(LobbyScreens::Instance().itemList);
  SceneChangeManager::Instance()->LoadScene("LobbyScene");
  ASSERT_TRUE(f.RunUntilLobby());
  // Still the 1000 of the load and not 1300, because the clear dropped the held gain.
  EXPECT_EQ(UserInfoManager::Instance()->m_iGold, 1000);
  for (auto* r : f.world.ActiveScene()->Roots()) EXPECT_NE(r->Name(), "UI_CoinAction_01");
}

TEST(UserDataChanged, EveryKindWonInABattleReachesThePlayerOnceTheLobbyIsBack) {
  LobbyFixture f;
  UserLoadDescription d = WithTutorial(64);
  // The starting amounts all differ, so points credited to the wrong kind would show up in the
  // sums below.
  d.items = {{1, 1000}, {15, 20}, {11, 5}, {14, 1}, {12, 7}};
  d.questCardPackID = 60000;
  // Chosen so that the 20 quest points reached after the battle fill exactly half of the gauge.
  d.questNeedPoint = 40;
  f.Script(d)
      .Expect<NT::C2S_Battle_Zone_Load_Complete>()
      .Reply<NT::S2C_User_Data_Changed>([](flatbuffers::FlatBufferBuilder& b) {
        // EXP, quest, mastery and honor points beside the gold; an item without its row is skipped.
        std::vector<flatbuffers::Offset<NT::ItemInfo>> items{
            NT::CreateItemInfo(b, 1, 100), NT::CreateItemInfo(b, 15, 30), NT::CreateItemInfo(b, 11, 15),
            NT::CreateItemInfo(b, 14, 2),  NT::CreateItemInfo(b, 12, 3),   NT::CreateItemInfo(b, 777, 9)};
        return NT::CreateS2C_User_Data_Changed(b, 0, b.CreateVector(items));
      });
  ASSERT_TRUE(f.SignIn());
  ASSERT_TRUE(f.RunUntilLobby());
  UIManager& ui = *UIManager::Instance();
  SceneChangeManager::Instance()->LoadScene("BattleScene", "MazeMap_01");
  ASSERT_TRUE(f.world.RunUntil(
      [&] { return ui.currentUI == CurrentUIType::Battle && !SceneChangeManager::Instance()->IsLoading(); }, 20));
  NetworkManager::Instance()->SendBattleZoneLoadComplete();
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_User_Data_Changed>()));
  UserInfoManager& user = *UserInfoManager::Instance();
  EXPECT_EQ(user.m_iEXP, 20);  // kept for the lobby

  SceneChangeManager::Instance()->LoadScene("LobbyScene");
  ASSERT_TRUE(f.RunUntilLobby());
  // Each sum is the load's amount plus the gain: gold 1000 + 100, EXP 20 + 30, quest 5 + 15,
  // mastery 1 + 2, honor 7 + 3. The unknown item 777 must not stop the others from being applied.
  EXPECT_EQ(user.m_iGold, 1100);
  EXPECT_EQ(user.m_iEXP, 50);
  EXPECT_EQ(user.m_iQuestPoint, 20);
  EXPECT_EQ(user.m_iMasteryPoint, 3);
  EXPECT_EQ(user.m_iHonorPoint, 10);
  f.world.Advance(2);
  // The level bar and the quest box show them once the coins are in.
  EXPECT_EQ(f.Hub()->expText->GetText(), "50/100");
  EXPECT_FLOAT_EQ(f.Hub()->questGauge->FillAmount(), 0.5f);
  EXPECT_EQ(f.Hub()->goldText->GetText(), "1,100");
}

}  // namespace
}  // namespace tavoril

namespace tavoril {
namespace {

TEST(UserDataChanged, InTheLobbyGoodsAndClassApplyAtOnceAndTheTopBarRedraws) {
  LobbyFixture f;
  UserLoadDescription d = LobbyPlayer();
  d.items = {{1, 1000}};
  d.userClass = 2;
  // The quest request serves only as a trigger, so the changes reach a client that is already in
  // the lobby.
  f.Script(d)
      .Expect<NT::C2S_User_Quest_Load>()
      .Reply<NT::S2C_User_Data_Changed>([](flatbuffers::FlatBufferBuilder& b) {
        std::vector<flatbuffers::Offset<NT::ItemInfo>> items{NT::CreateItemInfo(b, 1, 250)};
        std::vector<flatbuffers::Offset<NT::st_card_info>> cards{NT::Createst_card_info(b, 1001000, 0, 2),
                                                                 NT::Createst_card_info(b, 5001000, 0, 2)};
        std::vector<flatbuffers::Offset<NT::st_cardpack_info>> boxes{
            NT::Createst_cardpack_info(b, 3, 60000, 1, 0, 0, 0),
            NT::Createst_cardpack_info(b, 7, 60000, 1, 0, 0, 0)};
        // The class is a gain like the items: this 1 on top of the load's 2 gives the 3 checked
        // below.
        return NT::CreateS2C_User_Data_Changed(b, 1, b.CreateVector(items), b.CreateVector(cards),
                                               b.CreateVector(boxes));
      })
      .Reply<NT::S2C_User_Data_Changed>(
          [](flatbuffers::FlatBufferBuilder& b) { return NT::CreateS2C_User_Data_Changed(b, 0); });
  ASSERT_TRUE(f.SignIn());
  ASSERT_TRUE(f.RunUntilLobby());
  f.Hub()->OnClickQuest();
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_User_Data_Changed>(), 2));
  UserInfoManager& user = *UserInfoManager::Instance();
  EXPECT_EQ(user.m_iGold, 1250);
  EXPECT_EQ(user.m_iClass, 3);  // the second message's class of 0 changes nothing
  EXPECT_EQ(user.CardDataDic[1001000]->CardCount, 2);
  EXPECT_FALSE(user.CardDataDic.contains(5001000));
  EXPECT_EQ(user.CardPackInfoList.size(), 4u);  // slot 7 lies outside and is skipped
  EXPECT_EQ(user.CardPackInfoList[3].Id, 60000);
  // Nothing was held back, as the list is meant for gains that arrive during a battle.
  EXPECT_FALSE(LobbyScreens::Instance().itemList);
  EXPECT_EQ(f.Hub()->goldText->GetText(), "1,250");
  EXPECT_EQ(f.Hub()->classText->GetText(), "3");
}

TEST(AccountMessages, TicketsAreStoredAndANoticeWithTextShows) {
  LobbyFixture f;
  f.Script(LobbyPlayer())
      .Expect<NT::C2S_User_Quest_Load>()
      .Reply<NT::S2C_User_Ticket_Update>([](flatbuffers::FlatBufferBuilder& b) {
        std::vector<flatbuffers::Offset<NT::TicketInfo>> tickets{NT::CreateTicketInfo(b, 202, 4, 5, 0)};
        return NT::CreateS2C_User_Ticket_Update(b, b.CreateVector(tickets));
      })
      .Reply<NT::S2C_User_GM_Notice>([](flatbuffers::FlatBufferBuilder& b) {
        return NT::CreateS2C_User_GM_Notice(b, NT::GMNoticeType_None, 0, b.CreateString("점검 안내"));
      })
      .Expect<NT::C2S_User_Post_Load>()
      .Reply<NT::S2C_User_GM_Notice>([](flatbuffers::FlatBufferBuilder& b) {
        return NT::CreateS2C_User_GM_Notice(b, NT::GMNoticeType_None, 0, b.CreateString(""),
                                            b.CreateString("둘째"));
      });
  ASSERT_TRUE(f.SignIn());
  ASSERT_TRUE(f.RunUntilLobby());
  f.Hub()->OnClickQuest();
  // Waiting for the notice covers the tickets too, because their message is scripted before it and
  // messages are handled in order.
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_User_GM_Notice>()));
  EXPECT_EQ(UserInfoManager::Instance()->GetUserTicketItemCount(UserItemType::PVETicket), 4);
  ASSERT_TRUE(UIManager::Instance()->ServerMSG);
  EXPECT_EQ(UIManager::Instance()->ServerMSG->GetText(), "점검 안내");
  f.Hub()->OnClickMail();
  // The count of 2 matters: the label already shows the expected text, so checking before the
  // second notice was handled would prove nothing.
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_User_GM_Notice>(), 2));
  EXPECT_EQ(UIManager::Instance()->ServerMSG->GetText(), "점검 안내");
}

}  // namespace
}  // namespace tavoril
