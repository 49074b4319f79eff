// Entering, re-entering and leaving a battle zone, a friendly room's information, and the battle
// messages applied at once: win poses, the wait skip and emoticons.
#include "battle/flow/battle_room_handlers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/pool/object_pool_manager.h"
#include "app/services/analytics_event_manager.h"
#include "battle/field/battle_character.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_zone_handlers.h"
#include "data/tbl.h"
#include "protocol/message_builder.h"
#include "scene/scene_change_manager.h"
#include "testing/recording_battle_ui.h"
#include "tests/net/net_fixture.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;

// The client's own account id and that of the other participant; handlers tell the two sides apart
// by comparing with the id set in SetUp.
constexpr int32_t kMe = 7, kOther = 9;

// A received message as the dispatch hands it to its handler.
template <typename T, typename Build>
ReceivedMessage Received(Build&& build) {
  // The message is encoded and then opened again from its id and payload, so a handler reads the
  // wire form and not the values the test wrote.
  OutgoingMessage out = BuildMessage<T>(std::forward<Build>(build));
  return *ReceivedMessage::Open(out.id, out.payload);
}

// Builds a participant whose deck has one entry with a count of 3 for each card. Everything but
// the id, name and cards is fixed, including the Red team and South side, which Enter's own Blue
// and North deliberately differ from.
flatbuffers::Offset<NT::BattleZoneUserInfo> User(FB& b, int32_t uaid, const char* name, std::vector<int32_t> cards) {
  std::vector<flatbuffers::Offset<NT::st_battle_deck_info>> deck;
  for (int32_t card : cards) deck.push_back(NT::Createst_battle_deck_info(b, 1, card, 3));
  return NT::CreateBattleZoneUserInfoDirect(b, uaid, name, 1000, 900, NT::BattleTeamType_Red,
                                            NT::BattleLocationType_South, 4, 5, &deck);
}

// The defaults describe an accepted entry into a PvP match on map 1, so a case names only what
// differs: {3} is a refusal with code 3, and {0, type, 9} an accepted reply for a map without a
// row.
struct Zone {
  int32_t result = 0;
  NT::BattleZoneType type = NT::BattleZoneType_PVP_Matching;
  int32_t mapId = 1;
};

// An entry reply for zone 11 with both participants and a ticket whose count is 4. The
// participants and the ticket are complete before the reply's own table starts, as flatbuffers
// requires.
ReceivedMessage Enter(Zone zone) {
  return Received<NT::S2C_Battle_Zone_Enter>([&](FB& b) {
    std::vector users{User(b, kMe, "나", {1001000, 1002000}), User(b, kOther, "상대", {2001000})};
    return NT::CreateS2C_Battle_Zone_EnterDirect(b, zone.result, 11, zone.mapId, zone.type, NT::BattleTeamType_Blue,
                                                 NT::BattleLocationType_North, NT::CreateTicketInfo(b, 201, 4, 5),
                                                 &users);
  });
}

// Differs from Enter in its zone id 12, in carrying no ticket and in listing only the own player,
// so a test can tell which reply was applied.
ReceivedMessage ReEnter(Zone zone) {
  return Received<NT::S2C_Battle_Zone_ReEnter>([&](FB& b) {
    std::vector users{User(b, kMe, "나", {1001000})};
    return NT::CreateS2C_Battle_Zone_ReEnterDirect(b, zone.result, 12, zone.mapId, zone.type, NT::BattleTeamType_Red,
                                                   NT::BattleLocationType_South, &users);
  });
}

// A client whose scene changes run: every scene load is noted in `loaded`.
struct BattleRoomTest : ::testing::Test {
  NetClient client;
  std::vector<std::string> loaded;

  void SetUp() override {
    // Scene changes unload what belongs to the old scene; the client's root must survive them for
    // the checks that follow.
    client.world.DontDestroyOnLoad(&client.root->GetObject());
    client.network->SetUAID(kMe);
    TBL::LOADINGTIPDATA_TABLE::LoadFromJson("[]");
    // One map each for PvP, maze and co-op. The two tables below lead to them by CommonID and
    // CoopThemeID: maze 301 to map 2, co-op map 401 to map 3.
    TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([
      {"ID": 1, "BattleMapSceneName": "PVPMap_01", "RowCount": 8, "ColumnCount": 5},
      {"ID": 2, "BattleMapSceneName": "MazeMap_01", "RowCount": 8, "ColumnCount": 5},
      {"ID": 3, "BattleMapSceneName": "CoopMap_01", "RowCount": 8, "ColumnCount": 5}])");
    TBL::MAZEMAPDATA_TABLE::LoadFromJson(R"([{"MazeID": 301, "CommonID": 2, "MaxRound": 5}])");
    TBL::COOPMAPDATA_TABLE::LoadFromJson(R"([{"CoopMapID": 401, "CoopThemeID": 3, "MaxRound": 5}])");
    TBL::ITEMDATA_TABLE::LoadFromJson(R"([{"ItemID": 201, "ItemType": 201}])");
    auto* ui = UIManager::Instance();
    ui->InitManager();
    ui->LoadingUI_Init();
    // The name is captured by value because the callback runs long after the loop has ended.
    for (const char* name : {"scene_empty", "LobbyScene", "BattleScene", "PVPMap_01", "MazeMap_01", "CoopMap_01"})
      client.world.RegisterScene(name, [this, name](engine::Scene&) { loaded.push_back(name); });
  }
  void TearDown() override {
    // The hook is static and the tests store lambdas in it that refer to their own locals, so it
    // must not outlive the test.
    BattleZoneHandlers::CloseMatchingWait = nullptr;
    // Held messages are static state too; one left over would be handed to a later test's battle
    // manager.
    BattleZoneHandlers::DiscardHeld();
    SceneChangeManager::Reset();
    ObjectPoolManager::Reset();
    UserInfoManager::Reset();
    AnalyticsEventManager::Reset();
    UIManager::Reset();
    for (auto* clear : {&TBL::LOADINGTIPDATA_TABLE::Clear, &TBL::BATTLEMAPCOMMONDATA_TABLE::Clear,
                        &TBL::MAZEMAPDATA_TABLE::Clear, &TBL::COOPMAPDATA_TABLE::Clear, &TBL::ITEMDATA_TABLE::Clear})
      clear();
  }

  // Asks whether the manager is there before touching it, so Instance() is not called when no
  // scene change has been begun.
  bool Loading() const { return SceneChangeManager::IsInstancing() && SceneChangeManager::Instance()->IsLoading(); }
  // Runs the scene change the handler began; the scenes it loaded, in order.
  std::vector<std::string> RunChange() {
    EXPECT_TRUE(client.world.RunUntil([&] { return !Loading(); }, 20));
    // Empties the list while returning it, so a second change in the same test reports its own
    // scenes alone.
    return std::exchange(loaded, {});
  }
  // Starts the scripted server and pumps until the login attempt has ended. The callback says that
  // it ended, not how. A failed ASSERT returns from this method only, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  void Connect(loopback::GameServer& server) {
    server.Start();
    bool ended = false;
    client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { ended = true; });
    ASSERT_TRUE(client.Pump([&] { return ended; }));
  }
};

TEST_F(BattleRoomTest, RefusedEntriesShowTheirTextWithTheCodeAndLeaveTheZoneAsItWas) {
  struct Case {
    bool reEnter;
    Zone zone;
    const char* text;
  };
  for (auto [reEnter, zone, text] : std::initializer_list<Case>{
           {false, {3}, "Battle Zone Enter Fail - [3]"},
           {true, {-2}, "Battle Zone ReEnter Fail - [-2]"},
           // No battle map row: a zone that cannot be shown is refused with the local code.
           {false, {0, NT::BattleZoneType_PVP_Matching, 9}, "Battle Zone Enter Fail - [-1001]"},
           {true, {0, NT::BattleZoneType_PVE, 9}, "Battle Zone ReEnter Fail - [-1001]"},
       }) {
    SCOPED_TRACE(text);
    // Without this, a popup from an earlier case could satisfy the text check.
    PopupManager::Instance().Clear();
    // A non-zero id, so that the check below can show a refusal leaves it alone; an accepted entry
    // sets it to 0.
    client.network->SetBattleMatchingID(5);
    if (reEnter)
      BattleRoomHandlers::OnBattleZoneReEnter(ReEnter(zone));
    else
      BattleRoomHandlers::OnBattleZoneEnter(Enter(zone));
    client.world.Step();
    EXPECT_TRUE(client.Shows(text)) << client.Screen();
    EXPECT_FALSE(Loading());
    // Still 0 although the replies carry 11 and 12: even when only the map row is missing, nothing
    // of the reply may be recorded.
    EXPECT_EQ(client.network->UniqueMapID, 0);
    EXPECT_EQ(client.network->BattleZoneType, NT::BattleZoneType_None);
    EXPECT_EQ(client.network->BattleMatchingID, 5);
    EXPECT_FALSE(client.network->BattleZoneReEnter);
    EXPECT_TRUE(client.network->BattleGameUserInfos.empty());
  }
  EXPECT_EQ(BattleRoomHandlers::kNoBattleMapResult, -1001);
}

TEST_F(BattleRoomTest, AnEntryRecordsTheZoneTheTicketAndTheParticipantsAndReportsTheFirstPlay) {
  auto* user = UserInfoManager::Instance();
  user->AddUserTicketItemInfo(201, 1, 5, 0);
  user->SetTutorialStep(static_cast<int32_t>(TutorialID::SkipTutorial));
  ASSERT_TRUE(user->NeedSendFirstBattleModeInfo);
  client.network->SetBattleMatchingID(5);
  // The matching wait is closed when the reply arrives in the lobby; the re-entry test sets the
  // battle screen instead and expects no call.
  UIManager::Instance()->SetCurrentUI(CurrentUIType::Lobby);
  int closed = 0;
  BattleZoneHandlers::CloseMatchingWait = [&] { ++closed; };
  // A participant known before the reply is updated, not added again.
  FB known;
  // The other participant is known under an older name and with no deck. After the reply there
  // must still be two participants, with the new name in place.
  known.Finish(User(known, kOther, "예전", {}));
  client.network->AddBattleGameUserInfo(flatbuffers::GetRoot<NT::BattleZoneUserInfo>(known.GetBufferPointer()));

  BattleRoomHandlers::OnBattleZoneEnter(Enter({}));

  NetworkManager& net = *client.network;
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(net.UniqueMapID, 11);
  EXPECT_EQ(net.BattleMapID, 1);
  EXPECT_EQ(net.BattleZoneType, NT::BattleZoneType_PVP_Matching);
  EXPECT_EQ(net.BattleTeamType, NT::BattleTeamType_Blue);
  EXPECT_EQ(net.BattleLocationType, NT::BattleLocationType_North);
  EXPECT_EQ(net.BattleMatchingID, 0);
  EXPECT_FALSE(net.BattleZoneReEnter);
  // The count is the 4 from the reply's ticket information.
  EXPECT_EQ(user->GetUserTicketItemCount(UserItemType::PVPTicket), 4);
  ASSERT_EQ(net.BattleGameUserInfos.size(), 2u);
  EXPECT_EQ(net.GetBattleGameUserInfo(kOther)->NickName, "상대");
  // The decks of all participants are joined in the order of the reply, the own two cards first.
  EXPECT_EQ(user->BattleMatchCardList, (std::vector<int32_t>{1001000, 1002000, 2001000}));
  auto& events = AnalyticsEventManager::Instance()->SentEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.back().name, AnalyticsEvent::FIRSTPLAY_BATTLEMODE);
  // Gives a visible marker for a missing key, so that it is not mistaken for a parameter sent with
  // an empty value.
  auto param = [&](std::string_view key) {
    for (auto& [k, v] : events.back().parameters)
      if (k == key) return v;
    return std::string("(absent)");
  };
  EXPECT_EQ(param("SKIPTUTORIAL"), "True");
  EXPECT_EQ(param("BATTLEZONE"), "PVP_Matching");
  EXPECT_EQ(param("SOCIALTYPE"), "None");

  EXPECT_TRUE(Loading());
  // An empty scene comes first, then the battle scene, and the map's scene last.
  EXPECT_EQ(RunChange(), (std::vector<std::string>{"scene_empty", "BattleScene", "PVPMap_01"}));
}

TEST_F(BattleRoomTest, AReEntrySetsItsFlagAndNeitherTouchesTicketsNorReportsTheFirstPlay) {
  auto* user = UserInfoManager::Instance();
  user->SetTutorialStep(static_cast<int32_t>(TutorialID::EndTutorial));
  // An old list that the reply has to replace; if it were appended to, the result would be {5,
  // 1001000}.
  user->BattleMatchCardList = {5};
  UIManager::Instance()->SetCurrentUI(CurrentUIType::Battle);
  int closed = 0;
  BattleZoneHandlers::CloseMatchingWait = [&] { ++closed; };

  BattleRoomHandlers::OnBattleZoneReEnter(ReEnter({}));

  EXPECT_EQ(closed, 0);  // not in the lobby
  EXPECT_TRUE(client.network->BattleZoneReEnter);
  EXPECT_EQ(client.network->UniqueMapID, 12);
  EXPECT_EQ(user->BattleMatchCardList, (std::vector<int32_t>{1001000}));
  EXPECT_TRUE(AnalyticsEventManager::Instance()->SentEvents().empty());
  EXPECT_EQ(RunChange(), (std::vector<std::string>{"scene_empty", "BattleScene", "PVPMap_01"}));
}

TEST_F(BattleRoomTest, TheMapSceneComesFromTheMazeOrCoopMapOrTheMapIdItself) {
  struct Case {
    NT::BattleZoneType type;
    int32_t mapId;
    const char* scene;
  };
  // The map id is looked up in the table its zone type calls for, and used as it stands when there
  // is no row. PVE 301 leads to map 2 and so to MazeMap_01, while PVE 3 has no maze row and is map
  // 3 itself, CoopMap_01.
  for (auto [type, mapId, scene] : std::initializer_list<Case>{
           {NT::BattleZoneType_PVE, 301, "MazeMap_01"},
           {NT::BattleZoneType_PVE, 3, "CoopMap_01"},  // no maze row: the map id itself
           {NT::BattleZoneType_Coop_Friendly, 401, "CoopMap_01"},
           {NT::BattleZoneType_Coop_Matching, 401, "CoopMap_01"},
           {NT::BattleZoneType_Coop_Matching, 2, "MazeMap_01"},  // no co-op row
           {NT::BattleZoneType_PVP_Friendly, 2, "MazeMap_01"},
           {NT::BattleZoneType_PVP_Matching, 301, nullptr},  // a maze id is no battle map elsewhere
       }) {
    SCOPED_TRACE(testing::Message() << type << " " << mapId);
    BattleRoomHandlers::OnBattleZoneEnter(Enter({0, type, mapId}));
    // A null scene means the entry is refused and no change begins, so there is nothing to run.
    if (!scene) {
      EXPECT_FALSE(Loading());
      continue;
    }
    // Runs each change to its end before the next case, which would otherwise arrive during a
    // load.
    EXPECT_EQ(RunChange(), (std::vector<std::string>{"scene_empty", "BattleScene", scene}));
  }
}

TEST_F(BattleRoomTest, AFriendlyRoomIsEnteredAndItsReplyLoadsTheBattleOverTheServer) {
  loopback::GameServer server;
  // The script in order: after connecting, the server sends the room's information, the client
  // must answer with an entry request carrying that zone id and key, and the entry reply then
  // starts the battle. The test itself never calls a handler.
  server.ExpectConnect()
      .Reply<NT::S2C_Battle_Zone_Get_Room_Info>(
          [](FB& b) { return NT::CreateS2C_Battle_Zone_Get_Room_Info(b, 0, 11, 1, 22); })
      .Expect<NT::C2S_Battle_Zone_Enter>([](const NT::C2S_Battle_Zone_Enter& m) {
        EXPECT_EQ(m.UniqueMapID(), 11);
        EXPECT_EQ(m.KeyNumber(), 22);
      })
      .Reply<NT::S2C_Battle_Zone_Enter>([](FB& b) {
        std::vector users{User(b, kMe, "나", {1001000})};
        return NT::CreateS2C_Battle_Zone_EnterDirect(b, 0, 11, 301, NT::BattleZoneType_PVE, NT::BattleTeamType_Red,
                                                     NT::BattleLocationType_South, 0, &users);
      });
  ASSERT_NO_FATAL_FAILURE(Connect(server));
  // Both conditions are needed: the server can have finished its script before the client has
  // handled the last reply.
  ASSERT_TRUE(client.Pump([&] { return server.Done() && Loading(); }));
  EXPECT_TRUE(server.Failures().empty());
  EXPECT_EQ(client.network->BattleZoneKeyNumber, 22);
  EXPECT_EQ(client.network->BattleZoneType, NT::BattleZoneType_PVE);
  EXPECT_EQ(RunChange(), (std::vector<std::string>{"scene_empty", "BattleScene", "MazeMap_01"}));
}

TEST_F(BattleRoomTest, ARefusedRoomInformationIsIgnored) {
  // The same zone id 11 and key 22 as in the accepted case, so the zeros below show that result 1
  // alone stops them.
  BattleRoomHandlers::OnRecvRequestFriendlyBattleZoneInfo(Received<NT::S2C_Battle_Zone_Get_Room_Info>(
      [](FB& b) { return NT::CreateS2C_Battle_Zone_Get_Room_Info(b, 1, 11, 1, 22); }));
  EXPECT_EQ(client.network->UniqueMapID, 0);
  EXPECT_EQ(client.network->BattleZoneKeyNumber, 0);
}

TEST_F(BattleRoomTest, OnlyAnAcceptedExitReturnsToTheLobby) {
  auto exit = [](int32_t result) {
    return Received<NT::S2C_Battle_Zone_Exit>([&](FB& b) { return NT::CreateS2C_Battle_Zone_Exit(b, result); });
  };
  // The refusal goes first, while no change is running; after the accepted exit, the loading check
  // could not tell them apart.
  BattleRoomHandlers::OnBattleZoneExit(exit(1));
  EXPECT_FALSE(Loading());
  BattleRoomHandlers::OnBattleZoneExit(exit(0));
  EXPECT_EQ(RunChange(), (std::vector<std::string>{"scene_empty", "LobbyScene"}));
}

// ---- messages applied to the running battle

struct BattleMessagesTest : BattleRoomTest {
  // The world's objects own both components; these are plain pointers for the tests' convenience
  // and do not keep them alive.
  RecordingBattleUI* ui = nullptr;
  BattleManager* bm = nullptr;

  void SetUp() override {
    BattleRoomTest::SetUp();
    client.network->SetBattleZoneType(NT::BattleZoneType_PVP_Matching);
    ui = engine::Object::Create("BattleUI")->AddComponent<RecordingBattleUI>();
    bm = BattleManager::Instance();
    // The manager reaches the screen through a handle, so the recorder stands in for the real
    // battle UI and notes each call the handlers cause.
    bm->battleUI = ui->GetHandle<BattleUI>();
  }
};

TEST_F(BattleMessagesTest, TheWaitSkipMarksTheOwnButtonOnARefusalAndWarnsOfTheOtherSide) {
  struct Case {
    const char* name;
    int32_t result, uaid;
    bool wantSkip;
    NT::BattleZoneType zone;
    bool askedToSkip;
    std::vector<std::string> calls;  // "name(args)"
  };
  const auto pvp = NT::BattleZoneType_PVP_Matching;
  // A refusal matters only for the own request. An accepted answer matters only when it comes from
  // the other side, in a PvP zone, and while the own player has not asked to skip; the gauge type
  // then follows the other's wish, 1 for wanting it and 0 for not.
  for (const auto& c : std::vector<Case>{
           {"own refusal", 4, kMe, true, pvp, false, {"SetSkipButtonInfo(true)"}},
           {"other's refusal", 4, kOther, true, pvp, false, {}},
           {"other wants to skip", 0, kOther, true, pvp, false, {"RefreshTimerGaugeType(1)"}},
           {"other no longer", 0, kOther, false, pvp, false, {"RefreshTimerGaugeType(0)"}},
           {"own answer", 0, kMe, true, pvp, false, {}},
           {"already asked", 0, kOther, true, pvp, true, {}},
           {"maze", 0, kOther, true, NT::BattleZoneType_PVE, false, {}},
       }) {
    SCOPED_TRACE(c.name);
    client.network->SetBattleZoneType(c.zone);
    ui->m_bWantSkip = c.askedToSkip;
    ui->ClearCalls();
    BattleRoomHandlers::OnRecvBattleSkipWaitTime(Received<NT::S2C_Battle_Zone_Skip_Waittime>(
        [&](FB& b) { return NT::CreateS2C_Battle_Zone_Skip_Waittime(b, c.result, c.uaid, c.wantSkip); }));
    std::vector<std::string> calls;
    // The whole call list is compared, so an unexpected extra call fails a case just as a missing
    // one does.
    for (const auto& call : ui->Calls()) calls.push_back(call.name + "(" + call.args + ")");
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(BattleMessagesTest, AnEmoticonPlaysOnItsSideWhileEnabledAndAnswersTheOwnRequest) {
  const PacketId request = MessageTraits<NT::C2S_Battle_Zone_Emoticon_Use>::id;
  const auto main = static_cast<uint8_t>(MainOf(request)), sub = static_cast<uint8_t>(SubOf(request));
  struct Case {
    int32_t uaid;
    bool enabled;
    const char* played;  // PlayEmoticon's arguments, or null
    bool answered;
  };
  // Playing and answering are independent: with emoticons disabled the own message plays nothing
  // but still settles the request, while the other's message plays and leaves the own request
  // open.
  for (auto [uaid, enabled, played, answered] : std::initializer_list<Case>{
           {kMe, true, "3,true", true},
           {kOther, true, "3,false", false},
           {kMe, false, nullptr, true},
       }) {
    SCOPED_TRACE(testing::Message() << uaid << " " << enabled);
    // Marks the emoticon request as unanswered, so the client may not send it again. A handled
    // answer to the own request lifts that.
    client.network->SetPacketResponseInfo(main, sub, false);
    ui->UseEmoticon = enabled;
    ui->ClearCalls();
    BattleRoomHandlers::OnRecvBattleZoneEmoticonUse(Received<NT::S2C_Battle_Zone_Emoticon_Use>(
        [&](FB& b) { return NT::CreateS2C_Battle_Zone_Emoticon_Use(b, uaid, 3); }));
    auto plays = ui->CallsOf("PlayEmoticon");
    // An ASSERT because the next check indexes the list.
    ASSERT_EQ(plays.size(), played ? 1u : 0u);
    if (played) {
      EXPECT_EQ(plays[0].args, played);
    }
    EXPECT_EQ(client.network->IsEnableSendPacket(main, sub), answered);
  }
}

TEST_F(BattleMessagesTest, WinPosesGoToTheCharactersThatAreThere) {
  std::vector<BattleCharacter*> characters;
  for (int32_t id : {1, 2}) {
    auto* c = engine::Object::Create("Character" + std::to_string(id))->AddComponent<BattleCharacter>();
    c->CharacterID = id;
    bm->m_listCharacterInfo.push_back(c->GetHandle<BattleCharacter>());
    characters.push_back(c);
  }
  // Character 99 does not exist and sits between the two that do, so the handler has to skip it
  // and go on to character 2. A losing pose puts that one in the DIE state and clears its Live
  // flag.
  BattleRoomHandlers::OnRecvBattleCharacterWinPose(Received<NT::S2C_Battle_Zone_Character_WinPose>([](FB& b) {
    std::vector poses{NT::CreateWinPoseCharacterInfo(b, 1, 3, NT::BattleResultPoseType_Win),
                      NT::CreateWinPoseCharacterInfo(b, 99, 4, NT::BattleResultPoseType_Win),
                      NT::CreateWinPoseCharacterInfo(b, 2, 5, NT::BattleResultPoseType_Lose)};
    return NT::CreateS2C_Battle_Zone_Character_WinPoseDirect(b, &poses);
  }));
  EXPECT_EQ(characters[0]->State, CharacterState::WIN);
  EXPECT_EQ(characters[1]->State, CharacterState::DIE);
  EXPECT_FALSE(characters[1]->Live);
}

TEST_F(BattleMessagesTest, WhileTheBattleSceneLoadsTheyWaitForItsManagerInOrder) {
  client.world.Destroy(&bm->GetObject());
  // The destroyed manager is gone only after a step, and the messages are held only while none
  // exists.
  client.world.Step();
  ASSERT_FALSE(BattleManager::Exists());
  ui->UseEmoticon = true;
  BattleZoneHandlers::ExpectBattleScene();  // as the zone's enter does when it loads the scene
  for (int32_t emoticon : {4, 5})
    BattleRoomHandlers::OnRecvBattleZoneEmoticonUse(Received<NT::S2C_Battle_Zone_Emoticon_Use>(
        [&](FB& b) { return NT::CreateS2C_Battle_Zone_Emoticon_Use(b, kOther, emoticon); }));
  EXPECT_EQ(BattleZoneHandlers::HeldCount(), 2u);
  // The battle scene comes: its manager, wired to the screen, takes what was held once it has set up.
  client.world.BeginBuild();
  // The screen is linked inside the build, before the manager's first step, because the held
  // emoticons are played through it. The bm member still points to the destroyed manager and must
  // not be used from here on.
  engine::Object::Create("BattleManager")->AddComponent<BattleManager>()->battleUI = ui->GetHandle<BattleUI>();
  client.world.EndBuild();
  // Ending the build releases nothing yet; the messages go out in the step that follows, and in
  // the order they arrived, 4 before 5.
  EXPECT_EQ(BattleZoneHandlers::HeldCount(), 2u);
  client.world.Step();
  EXPECT_EQ(BattleZoneHandlers::HeldCount(), 0u);
  auto plays = ui->CallsOf("PlayEmoticon");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].args, "4,false");
  EXPECT_EQ(plays[1].args, "5,false");
}

}  // namespace
}  // namespace tavoril
