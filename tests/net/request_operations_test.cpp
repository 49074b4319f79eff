// The request operations against the loopback server: every operation's message and fields as the
// server decodes them from the frame it received, the registry's list of built requests, and the
// request guard of the guarded ones.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/core/log.h"
#include "net_fixture.h"
#include "protocol/message_text.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;

// These are stored in the manager before the sends. Requests that take no such argument fill it in
// from there: ExitBattleZone() carries UniqueMapID 901 and SendBattleMatchingExit() carries NID
// 55.
constexpr int32_t kAccount = 77;
constexpr int32_t kStoredMap = 901;
constexpr int32_t kStoredMatching = 55;

// One row serves several tests: it is sent and compared as decoded, looked for in the log when
// there is no connection, and tried twice if it is guarded. `call` and `fields` are views, so they
// have to point at text that outlives the table, as string literals do.
struct RequestCase {
  std::string_view call;
  std::function<bool(NetworkManager&)> send;
  std::optional<PacketId> id;  // none: nothing is sent
  std::string_view fields;     // as decoded; a field at its default is not on the wire
  bool guarded = false;
};

// clang-format off
#define REQUEST(expr, table, fields) \
  RequestCase { #expr, [](NetworkManager& n) { return n.expr; }, MessageTraits<NT::table>::id, fields }
// Marks a command that the manager blocks from its send until its reply is handled. As in REQUEST,
// the expression is pasted behind `n.` to make the call and is also kept as text, so that a
// failure names the request.
#define GUARDED(expr, table, fields) \
  RequestCase { #expr, [](NetworkManager& n) { return n.expr; }, MessageTraits<NT::table>::id, fields, true }
// clang-format on

const std::vector<RequestCase>& Cases() {
  // Several rows pass more than a byte field holds, to fix what goes out: 257 is 0x101 and becomes
  // 1, 258 becomes 2, 0x102 becomes 2, 0x1FF becomes 255, and so does -1. The tutorial field is
  // wider, so 0x1003 arrives whole as 4099. The pairs with true and false show the default rule:
  // true is written, false leaves its field out. A zone of type None is turned down by
  // CreateBattleZone before anything is sent, so its row has no id.
  static const std::vector<RequestCase> cases{
      GUARDED(CreateBattleZone(NT::BattleZoneType_PVE, 12), C2S_Battle_Zone_Create,
              "{ UAID: 77, MazeID: 12, ZoneType: PVE }"),
      RequestCase{"CreateBattleZone(None, 12)",
                  [](NetworkManager& n) { return n.CreateBattleZone(NT::BattleZoneType_None, 12); },
                  std::nullopt, ""},
      REQUEST(SendBattleZoneEnter(400, 31), C2S_Battle_Zone_Enter,
              "{ UAID: 77, UniqueMapID: 400, KeyNumber: 31 }"),
      REQUEST(SendBattleZoneLoadComplete(), C2S_Battle_Zone_Load_Complete, "{ UAID: 77 }"),
      GUARDED(ExitBattleZone(), C2S_Battle_Zone_Exit, "{ UAID: 77, UniqueMapID: 901 }"),
      REQUEST(SendBattleZoneCardSwap(NT::CardSlotType_Battle, 14, NT::CardSlotType_Deck, 3),
              C2S_Battle_Zone_Card_Swap,
              "{ UAID: 77, DestCardSlotType: Battle, DestCardSlotIndex: 14, SrcCardSlotType: Deck, "
              "SrcCardSlotIndex: 3 }"),
      REQUEST(SendBattleZoneCardAddSupport(NT::CardSlotType_Deck, 2, NT::CardSlotType_Deck, 5),
              C2S_Battle_Zone_Card_AddSupport,
              "{ UAID: 77, DestCardSlotType: Deck, DestCardSlotIndex: 2, SrcCardSlotType: Deck, "
              "SrcCardSlotIndex: 5 }"),
      REQUEST(SendBattleZoneCardCombine(NT::CardSlotType_Battle, 7, NT::CardSlotType_Deck, 1),
              C2S_Battle_Zone_Card_Combine,
              "{ UAID: 77, DestCardSlotType: Battle, DestCardSlotIndex: 7, SrcCardSlotType: Deck, "
              "SrcCardSlotIndex: 1 }"),
      REQUEST(SendBattleZoneCardDelete(NT::CardSlotType_Deck, 9), C2S_Battle_Zone_Card_Delete,
              "{ UAID: 77, DeleteCardSlotType: Deck, DeleteCardSlotIndex: 9 }"),
      REQUEST(SendBattleZoneCharacterLoadComplete(), C2S_Battle_Zone_CharacterLoad_Complete, "{ UAID: 77 }"),
      REQUEST(SendRequestFriendlyBattleZoneInfo(6001), C2S_Battle_Zone_Get_Room_Info,
              "{ UAID: 77, KeyNumber: 6001 }"),
      REQUEST(SendBattleRoundResultComplete(), C2S_Battle_Zone_Round_Result_Complete, "{ UAID: 77 }"),
      REQUEST(SendBattleRoundEndComplete(3), C2S_Battle_Zone_Round_End_Complete, "{ UAID: 77 }"),
      REQUEST(SendBattleRoundEndComplete(4), C2S_Battle_Zone_Round_End_Complete, "{ UAID: 77 }"),
      REQUEST(SendBattleZoneSkipWaitTime(true), C2S_Battle_Zone_Skip_Waittime,
              "{ UAID: 77, WantSkip: true }"),
      REQUEST(SendBattleZoneSkipWaitTime(false), C2S_Battle_Zone_Skip_Waittime, "{ UAID: 77 }"),
      REQUEST(SendPVEBattleRoundEndResult(NT::BattleTeamType_Blue, false, true),
              C2S_Battle_Zone_Pve_Round_End, "{ UAID: 77, WinTeam: Blue, Perfect: true }"),
      REQUEST(SendPVEBattleRoundEndResult(NT::BattleTeamType_Red, true, false), C2S_Battle_Zone_Pve_Round_End,
              "{ UAID: 77, WinTeam: Red, Draw: true }"),
      REQUEST(SendBattleZoneReEnter(402, 32), C2S_Battle_Zone_ReEnter,
              "{ UAID: 77, UniqueMapID: 402, KeyNumber: 32 }"),
      REQUEST(SendBattleZonePlacementTrap(NT::CardSlotType_Battle, 4, 17),
              C2S_Battle_Zone_Placement_BattleTrap,
              "{ UAID: 77, TrapCardSlotType: Battle, TrapCardSlotIndex: 4, TrapPositionIndex: 17 }"),
      REQUEST(SendBattleZonePlacementUtil(NT::CardSlotType_Deck, 6, 20), C2S_Battle_Zone_Placement_UtilCard,
              "{ UAID: 77, UtilCardSlotType: Deck, UtilCardSlotIndex: 6, UtilPositionIndex: 20 }"),
      REQUEST(SendBattleZoneDrawCardEffectComplete(), C2S_Battle_Zone_DrawCard_Effect_Complete,
              "{ UAID: 77 }"),
      REQUEST(SendGetUserSoulPoint(250), C2S_Battle_Zone_GetSoulPoint, "{ UAID: 77, SoulPoint: 250 }"),
      REQUEST(SendBattleZoneGiveup(), C2S_Battle_Zone_Giveup, "{}"),
      GUARDED(SendRequestCardCreate(), C2S_Battle_Zone_Card_Create, "{ UAID: 77 }"),
      GUARDED(SendBattleZoneSoulPointCharge(), C2S_Battle_Zone_SoulPoint_Charge, "{}"),
      GUARDED(SendBattleZoneEmoticonUse(8), C2S_Battle_Zone_Emoticon_Use, "{ NEmoticonID: 8 }"),

      GUARDED(SendBattleMatchingEnter(NT::BattleZoneType_Coop_Friendly, 3), C2S_Matching_Enter,
              "{ Type: 4, NID: 3 }"),
      GUARDED(SendBattleMatchingExit(), C2S_Matching_Exit, "{ NID: 55 }"),

      REQUEST(UpdateUserDeck(2, 1, 10101), C2S_User_Deck_Update,
              "{ Slot: 2, DeckIndex: 1, CardIndex: 10101 }"),
#ifdef TAVORIL_DEVELOPMENT
      REQUEST(ReqSendCommand("additem 1 100"), C2S_User_GM_Command, R"({ Command: "additem 1 100" })"),
#endif
      REQUEST(SendZoneReEnterChecker(true), C2S_User_Battle_ReEnter, "{ Reenter: 1 }"),
      REQUEST(SendZoneReEnterChecker(false), C2S_User_Battle_ReEnter, "{}"),
      REQUEST(SendMailLoad(), C2S_User_Post_Load, "{}"),
      REQUEST(SendMailRead(3003), C2S_User_Post_Read, "{ PostID: 3003 }"),
      GUARDED(GetMailItem(3004), C2S_User_Post_Get, "{ PostID: 3004 }"),
      REQUEST(SendQuestLoad(), C2S_User_Quest_Load, "{}"),
      REQUEST(SendGetCardPack(), C2S_User_Quest_GetCardPack, "{}"),
      REQUEST(SendGetDailyReward(1), C2S_User_Quest_GetDailyReward, "{ NSlot: 1 }"),
      REQUEST(SendGetChangeQuest(257), C2S_User_Quest_ChangeQuest, "{ NSlot: 1 }"),
      REQUEST(SendGetAddQuest(2), C2S_User_Quest_AddQuest, "{ NSlot: 2 }"),
      REQUEST(SendGetQuestReward(-1), C2S_User_Quest_GetQuestReward, "{ NSlot: 255 }"),
      REQUEST(SendGetUnlockSlot(3), C2S_User_Quest_UnlockSlot, "{ NSlot: 3 }"),
      GUARDED(SendOpenCardPack(258), C2S_User_CardPack_Open, "{ NSlot: 2 }"),
      GUARDED(SendCardUpgrade(10203), C2S_User_Card_Upgrade, "{ NCardID: 10203 }"),
      REQUEST(SendUserDeckChange(0x102), C2S_User_Deck_Change, "{ NDeckID: 2 }"),
      REQUEST(SendLoadMastery(), C2S_User_Mastery_Load, "{}"),
      REQUEST(SendMasteryGet(11), C2S_User_Mastery_Get, "{ NMasteryID: 11 }"),
      REQUEST(SendMasterLevelUp(12), C2S_User_Mastery_LevelUP, "{ NMasteryID: 12 }"),
      REQUEST(SendMasteryRefresh(), C2S_User_Mastery_Refresh, "{}"),
      REQUEST(SendUserPreferCardID(10305), C2S_User_PreferCard_Change, "{ NCardID: 10305 }"),
      GUARDED(SendChangeNickname("새이름"), C2S_User_Nickname_Change, R"({ SNickname: "새이름" })"),
      REQUEST(SendBattleRecordLoad(), C2S_User_BattleRecord_Load, "{}"),
      REQUEST(SendUserProfileLoad(), C2S_User_Profile_Load, "{}"),
      REQUEST(SendCollrectRewardLoad(), C2S_User_CollectReward_Load, "{ ECollectType: Trophy }"),
      GUARDED(SendCollrectRewardGet(21), C2S_User_CollectReward_Get,
              "{ ECollectType: Trophy, NCollectID: 21 }"),
      REQUEST(SendSeasonPassLoad(), C2S_User_SeasonPass_Load, "{}"),
      REQUEST(SendSeasonPassUnlock(), C2S_User_SeasonPass_Unlock, "{}"),
      REQUEST(SendSeasonPassGet(5, true, false), C2S_User_SeasonPass_Get, "{ NTier: 5, NGetFree: 1 }"),
      REQUEST(SendSeasonPassGet(6, false, true), C2S_User_SeasonPass_Get, "{ NTier: 6, NGetCharge: 1 }"),
      GUARDED(SendSeasonPassGetGold(), C2S_User_SeasonPass_GetGold, "{}"),
      REQUEST(SendReserveOpenCardPack(0x1FF), C2S_User_CardPack_ReserveOpen, "{ NSlot: 255 }"),
      REQUEST(SendEmoticonLoad(), C2S_User_Emoticon_Load, "{}"),
      REQUEST(SendEmoticonSetUse(4, 9), C2S_User_Emoticon_SetUse, "{ NSourceID: 4, NTargetID: 9 }"),
      REQUEST(SendUserTutorialUpdate(0x1003), C2S_User_Tutorial_Update, "{ NTutorial: 4099 }"),
  };
  return cases;
}

#undef REQUEST
#undef GUARDED

// The fields of a received payload, read through its table's reflection data (not the client's
// builders), with texts as they stand.
std::string FieldsOf(const loopback::ReceivedFrame& frame) {
  // An id without a table gives this text, which matches no row, so the comparison fails with
  // something readable instead of reading an empty optional.
  return MessageFields(frame.id, frame.payload).value_or("(no table)");
}

// Leaves out time syncs, which no row sends, so that position i in the result belongs to the i-th
// request that a test sent. Without the filter a sync in between would shift the frames behind it.
std::vector<loopback::ReceivedFrame> Requests(const loopback::GameServer& server) {
  std::vector<loopback::ReceivedFrame> frames;
  for (auto& f : server.Received())
    if (f.id != MessageTraits<NT::C2S_Time_Sync>::id) frames.push_back(f);
  return frames;
}

// Returns void because the ASSERT macros need that. They leave just this helper, not the test that
// calls it.
void ConnectLogin(NetClient& client, const loopback::GameServer& server) {
  bool ended = false;
  client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { ended = true; });
  ASSERT_TRUE(client.Pump([&] { return ended; }));
  // The callback also runs after a connect that timed out, so its arrival alone does not prove a
  // session.
  ASSERT_TRUE(client.Login().IsSessionConnected());
}

// Splits the id into the main and sub command that the guard is kept by. Asking does not close the
// guard, so a test can look and then send.
bool GuardOpen(NetworkManager& nm, PacketId id) {
  return nm.IsEnableSendPacket(static_cast<uint8_t>(MainOf(id)), static_cast<uint8_t>(SubOf(id)));
}

TEST(RequestOperations, EachSendsItsMessageWithItsFieldsOverTheLoginSession) {
  NetClient client;
  NetworkManager& nm = *client.network;
  nm.SetUAID(kAccount);
  nm.SetUniqueMapID(kStoredMap);
  nm.SetBattleMatchingID(kStoredMatching);
  loopback::GameServer server;
  server.ExpectConnect();
  std::vector<const RequestCase*> sent;
  // The rows are walked twice: here to tell the server which ids to expect, below to send them in
  // the same order. The pointers stay valid because the table is static and does not change.
  for (const RequestCase& c : Cases()) {
    if (!c.id) continue;
    server.Expect(*c.id);
    sent.push_back(&c);
  }
  server.Start();
  ConnectLogin(client, server);

  for (const RequestCase& c : Cases()) {
    SCOPED_TRACE(c.call);
    // The result has to match what the row promises: true if a message goes out, false for the row
    // without an id.
    EXPECT_EQ(c.send(nm), c.id.has_value());
    if (c.id) {
      // The server is given no replies to send, so a guarded command is still blocked right after
      // its send and an unguarded one is open. A guarded command can therefore have just one row,
      // as a second would be refused here.
      EXPECT_EQ(GuardOpen(nm, *c.id), !c.guarded);
    }
  }
  EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
  // The streamed front() is evaluated only when the check fails, and then the list has an element.
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
  const std::vector<loopback::ReceivedFrame> frames = Requests(server);
  // An ASSERT rather than an EXPECT, because the loop below uses one index for both lists.
  ASSERT_EQ(frames.size(), sent.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(sent[i]->call);
    EXPECT_EQ(frames[i].id, *sent[i]->id);
    EXPECT_EQ(FieldsOf(frames[i]), sent[i]->fields);
  }
}

TEST(RequestOperations, TheTableWithTheSignInAndTimeSyncRequestsCoversEveryRequestTheClientBuilds) {
  // Starts with the requests that have no row; the ids of the table join them below. A set,
  // because rows may share an id, as the two calls of SendBattleRoundEndComplete do.
  std::set<PacketId> covered{
      MessageTraits<NT::C2S_Login>::id,       MessageTraits<NT::C2S_KeyLogin>::id,
      MessageTraits<NT::C2S_CreateGuest>::id, MessageTraits<NT::C2S_AuthLogin>::id,
      MessageTraits<NT::C2S_Guest_Link>::id,  MessageTraits<NT::C2S_User_Load_Data>::id,
      MessageTraits<NT::C2S_Time_Sync>::id,
  };
  for (const RequestCase& c : Cases())
    if (c.id) covered.insert(*c.id);
  for (const CommandEntry& entry : AllPackets()) {
    // A request whose sender has no caller counts as built too, so it needs a row like those in
    // use.
    const bool built = entry.use == ClientUse::Sent || entry.use == ClientUse::SenderHasNoCaller;
#ifndef TAVORIL_DEVELOPMENT
    if (entry.id == MessageTraits<NT::C2S_User_GM_Command>::id) continue;  // a developer tool
#endif
    // erase gives 1 if the id was covered, so the comparison works both ways: it fails for a built
    // request without a row, and for a row whose command is not marked as built. Erasing along the
    // way leaves behind just the ids that the command table does not know.
    EXPECT_EQ(covered.erase(entry.id) == 1, built) << entry.member;
  }
  EXPECT_TRUE(covered.empty()) << "ids outside the command table";
}

TEST(RequestOperations, AGuardedRequestWhoseSendFailsReleasesItsGuard) {
  NetClient client;  // never connected
  NetworkManager& nm = *client.network;
  for (const RequestCase& c : Cases()) {
    if (!c.guarded) continue;
    SCOPED_TRACE(c.call);
    // No reply will ever come for this request, so the guard has to be open again when the call
    // returns. Otherwise the command would stay blocked even after a later connect.
    EXPECT_FALSE(c.send(nm));
    EXPECT_TRUE(GuardOpen(nm, *c.id));
  }
}

// Played without a server, each request still shows in the log with everything it carries.
TEST(RequestOperations, WithNoConnectionEachLogsItsMessageAndFieldsAsNotSent) {
  NetClient client;  // never connected
  NetworkManager& nm = *client.network;
  nm.SetUAID(kAccount);
  nm.SetUniqueMapID(kStoredMap);
  nm.SetBattleMatchingID(kStoredMatching);
  for (const RequestCase& c : Cases()) {
    if (!c.id) continue;
    SCOPED_TRACE(c.call);
    // A new capture for each row, so that the count of 1 is about this request alone. The two
    // calls of SendBattleRoundEndComplete give the same line and would add up to 2 in a shared
    // one.
    engine::log::Capture log;
    EXPECT_FALSE(c.send(nm));
    // The log has to show the same text as the server's decoding: the line for SendMailRead(3003)
    // ends in `{ PostID: 3003 }`, after the name of its table.
    const std::string line =
        fmt::format("not sent (no connection): {} {}", FindPacket(*c.id)->table->name, c.fields);
    EXPECT_EQ(log.Count(line), 1u) << log.All();
  }
}

TEST(RequestOperations, ASecondGuardedRequestWaitsForTheReplyWhoseHandlerReleasesIt) {
  NetClient client;
  NetworkManager& nm = *client.network;
  loopback::GameServer server;
  server.ExpectConnect();
  for (const RequestCase& c : Cases())
    if (c.guarded) server.Expect(*c.id);
  // An unguarded request last, so that a repeated guarded one would show in its place.
  server.Expect<NT::C2S_User_Post_Load>();
  // Scripted behind the mail load, so the answer follows once the guarded requests and that load
  // have arrived. It is the one reply in the script, so the other guards stay closed.
  server.Reply<NT::S2C_User_Nickname_Change>([](flatbuffers::FlatBufferBuilder& b) {
    auto name = b.CreateString("새이름");
    return NT::CreateS2C_User_Nickname_Change(b, 0, name);
  });
  // The name differs from the one in the table, so the server can tell this second request from
  // the first.
  server.Expect<NT::C2S_User_Nickname_Change>(
      [](const NT::C2S_User_Nickname_Change& m) { EXPECT_EQ(m.SNickname()->str(), "둘째이름"); });
  server.Start();
  ConnectLogin(client, server);

  for (const RequestCase& c : Cases()) {
    if (!c.guarded) continue;
    SCOPED_TRACE(c.call);
    // The first call sends and closes the guard, the second is turned down by it. The world is not
    // pumped inside this loop, so no reply can be handled in between and open a guard early.
    EXPECT_TRUE(c.send(nm));
    EXPECT_FALSE(c.send(nm));
    EXPECT_FALSE(GuardOpen(nm, *c.id));
  }
  EXPECT_TRUE(nm.SendMailLoad());
  const PacketId nickname = MessageTraits<NT::C2S_User_Nickname_Change>::id;
  // The guard opens when the handler of the nickname reply has run, which needs the world to be
  // pumped. The send after it then shows that the command really goes out again.
  ASSERT_TRUE(client.Pump([&] { return GuardOpen(nm, nickname); }));
  EXPECT_TRUE(nm.SendChangeNickname("둘째이름"));
  EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
}

TEST(RequestOperations, TheTutorialProgressGoesOutWhileTheNetworkManagerLives) {
  {
    NetClient client;
    loopback::GameServer server;
    server.ExpectConnect().Expect<NT::C2S_User_Tutorial_Update>(
        [](const NT::C2S_User_Tutorial_Update& m) { EXPECT_EQ(m.NTutorial(), 4 | 8); });
    server.Start();
    ConnectLogin(client, server);
    UserInfoManager* user = UserInfoManager::Instance();
    // The progress is a set of bits: one step is already stored, the next is added to it, and the
    // message carries the whole set, 4 | 8 = 12, rather than just the new bit.
    user->tutorialStep = static_cast<int32_t>(TutorialID::MazeEnd);
    user->SetTutorialStep(TutorialID::LobbyEnd);
    EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
    EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
    // The fixture does not reset this manager, so the steps set here would otherwise carry over
    // into later tests.
    CSingletonMono<UserInfoManager>::Reset();
  }
  // The scope above has ended the client, and its network manager with it. The sender is static,
  // so it has to be gone as well, or a later tutorial step would call into a manager that no
  // longer exists.
  EXPECT_EQ(UserInfoManager::requestSender, nullptr);
}

}  // namespace
}  // namespace tavoril
