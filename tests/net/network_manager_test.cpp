// The network manager's state, request guard and connect routines, and the handlers that only
// touch state.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/sound/bgm_sound.h"
#include "engine/core/log.h"
#include "net/network_validator.h"
#include "net/session_counter.h"
#include "protocol/field_reads.h"
#include "ui/screen/ui_manager.h"
#include "net_fixture.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;

// Turns a built message into a received one, so that a handler can be called directly, with no
// server or queue in between. The tests use the result within the same expression that builds the
// message, while the temporary payload still exists.
ReceivedMessage Open(const OutgoingMessage& m) {
  auto opened = ReceivedMessage::Open(m.id, m.payload);
  EXPECT_TRUE(opened);
  return *opened;
}

// The guard is kept per pair of main and sub command: blocking (4, 1) leaves (4, 3) open.
// ResetBattleInfo opens it again although no reply has come.
TEST(NetworkManager, RequestGuardHoldsUntilReleasedOrReset) {
  NetClient client;
  NetworkManager& nm = *client.network;
  EXPECT_TRUE(nm.IsEnableSendPacket(4, 1));
  nm.SetPacketResponseInfo(4, 1, false);
  EXPECT_FALSE(nm.IsEnableSendPacket(4, 1));
  EXPECT_TRUE(nm.IsEnableSendPacket(4, 3));
  nm.ResetBattleInfo();
  EXPECT_TRUE(nm.IsEnableSendPacket(4, 1));
}

// A request that never left gets no reply, and it is the reply's handler that normally opens the
// guard. SendToServer therefore has to open it itself on failure, or the command would stay
// blocked.
TEST(NetworkManager, AGuardedRequestWhoseSendFailsIsReleasedAtOnce) {
  NetClient client;
  NetworkManager& nm = *client.network;
  nm.SetPacketResponseInfo(4, 1, false);
  const std::vector<uint8_t> payload{1, 2, 3};
  EXPECT_FALSE(nm.SendToServer(client.Login(), 4, 1, payload));  // never connected
  EXPECT_TRUE(nm.IsEnableSendPacket(4, 1));
  EXPECT_FALSE(nm.LoadUserData());
}

TEST(NetworkManager, AConnectWhileConnectingOrConnectedNeitherConnectsNorCallsBack) {
  NetClient client;
  loopback::GameServer server;
  server.ExpectConnect();
  server.Start();
  int first = 0, second = 0, third = 0;
  client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { ++first; });
  // Comes while the first connect is still under way, as nothing has pumped the world since. The
  // third call below covers the other case, a session that is already connected.
  client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { ++second; });
  ASSERT_TRUE(client.Pump([&] { return first == 1; }));
  client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { ++third; });
  // Waits 50 ms, so that a connect started by mistake has time to show as a second accept or a
  // late callback before the counts are read.
  client.Pump([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(second + third, 0);
  EXPECT_EQ(server.Accepted(), 1u);
}

TEST(NetworkManager, AConnectThatTimesOutStillCallsBackAndItsRequestGoesNowhere) {
  NetClient client;
  // This connector never reports an end, so the connect stays pending until the timeout finishes
  // it.
  client.Login().connector = [](engine::net::TcpConnection&, std::string_view, uint16_t,
                                std::function<void(std::error_code)>) {};
  // Starts as true, so that false at the end can only come from the login request made inside the
  // callback.
  bool sent = true;
  int calls = 0;
  client.network->ReqConnect_ToLoginServer("127.0.0.1", 4000, [&] {
    ++calls;
    sent = client.network->ReqLogin_ToLoginServer("dev-user");
  });
  // The clock is moved by hand to either side of the limit: at 4.9 s the connect is still pending,
  // at 5.1 s it has timed out and called back once.
  client.world.Advance(4.9);
  EXPECT_EQ(calls, 0);
  client.world.Advance(0.2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(sent);
}

TEST(NetworkManager, BattleStateAndParticipants) {
  NetClient client;
  NetworkManager& nm = *client.network;
  // Gives back an owned copy of the finished buffer, as the builder dies with the call. GetRoot
  // only points into those bytes, so the vectors have to stay alive while the entries are being
  // added.
  auto user = [](int32_t uaid, const char* name, int32_t level) {
    flatbuffers::FlatBufferBuilder b(1);
    auto n = b.CreateString(name);
    b.Finish(NT::CreateBattleZoneUserInfo(b, uaid, n, 0, 0, NT::BattleTeamType_Red, NT::BattleLocationType_South, 0, level));
    return std::vector<uint8_t>(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize());
  };
  const auto a = user(7, "a", 1), a2 = user(7, "a", 9), b = user(8, "b", 2);
  // Of these four calls two leave an entry of their own: the null is skipped, and the last, again
  // with uaid 7, takes the place of the first, raising its Level from 1 to 9 with the size still
  // 2.
  nm.AddBattleGameUserInfo(nullptr);
  nm.AddBattleGameUserInfo(flatbuffers::GetRoot<NT::BattleZoneUserInfo>(a.data()));
  nm.AddBattleGameUserInfo(flatbuffers::GetRoot<NT::BattleZoneUserInfo>(b.data()));
  nm.AddBattleGameUserInfo(flatbuffers::GetRoot<NT::BattleZoneUserInfo>(a2.data()));
  ASSERT_EQ(nm.BattleGameUserInfos.size(), 2u);
  EXPECT_EQ(nm.GetBattleGameUserInfo(7)->Level, 9);
  EXPECT_EQ(nm.GetBattleGameUserInfo(9), nullptr);

  nm.SetUniqueMapID(3);
  nm.SetBattleZoneKeyNumber(11);
  nm.SetBattleZoneType(NT::BattleZoneType_PVE);
  nm.SetLocationType(NT::BattleLocationType_North);
  nm.SetBattleMatchingID(12);
  nm.SetBattleMapID(13);
  nm.SetBattleZoneReEnter(true);
  EXPECT_EQ(BGMSound::CurrentBattleZoneType(), NT::BattleZoneType_PVE);
  // The reset is partial. Both map ids, the zone type, the re-entry flag and the participants
  // return to their empty values, while the key number, the location and the matching id survive
  // it.
  nm.ResetBattleInfo();
  EXPECT_EQ(nm.UniqueMapID, 0);
  EXPECT_EQ(nm.BattleZoneType, NT::BattleZoneType_None);
  EXPECT_EQ(nm.BattleMapID, 0);
  EXPECT_FALSE(nm.BattleZoneReEnter);
  EXPECT_TRUE(nm.BattleGameUserInfos.empty());
  EXPECT_EQ(nm.BattleZoneKeyNumber, 11);
  EXPECT_EQ(nm.BattleLocationType, NT::BattleLocationType_North);
  EXPECT_EQ(nm.BattleMatchingID, 12);
}

TEST(NetworkManager, TheRequestedSignInBecomesTheCurrentOne) {
  NetClient client;
  NetworkManager& nm = *client.network;
  nm.RequestSocialAuthType = NT::AuthType_Google;
  nm.RequestSocialAuthToken = "id-token";
  // The pending pair is moved rather than copied: once it is current, the requested type is None
  // and the requested token empty, so it cannot be applied a second time.
  nm.UpdateLoginSocialAuthInfo();
  EXPECT_EQ(nm.SocialAuthType, NT::AuthType_Google);
  EXPECT_EQ(nm.SocialAuthToken, "id-token");
  EXPECT_EQ(nm.RequestSocialAuthType, NT::AuthType_None);
  EXPECT_TRUE(nm.RequestSocialAuthToken.empty());
}

TEST(NetworkManager, SocialSignInSendsTheRequestedTokenAndNeverLogsIt) {
  NetClient client;
  // Captures from before the sign-in until its end. Both tokens contain "secret", so the one
  // search at the end covers the two of them.
  engine::log::Capture log;
  DeviceConfigManager::Instance().SetString(DeviceConfigKey::SubToken, "sub-secret");
  loopback::GameServer server;
  // The two tokens come from different places: the main one from the pending request, the sub
  // token from the device config set above.
  server.ExpectConnect().Expect<NT::C2S_AuthLogin>([](const NT::C2S_AuthLogin& m) {
    EXPECT_EQ(m.EAuthType(), NT::AuthType_Guest);
    EXPECT_EQ(m.EProtocolVersion(), NT::ProtocolVersion_Current);
    EXPECT_EQ(ReadText(m.SAuthToken()), "guest-secret");
    EXPECT_EQ(ReadText(m.SSubAuthToken()), "sub-secret");
  });
  server.Start();
  NetworkManager& nm = *client.network;
  // StartSocialLogin takes no address and connects to the stored one, so the address and the
  // pending sign-in have to be in place before the call.
  nm.ServerIP = "127.0.0.1";
  nm.ServerPort = server.Port();
  nm.RequestSocialAuthType = NT::AuthType_Guest;
  nm.RequestSocialAuthToken = "guest-secret";
  nm.StartSocialLogin();
  EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
  EXPECT_TRUE(server.Failures().empty());
  EXPECT_FALSE(log.Contains("secret")) << log.All();
}

TEST(NetworkManager, NicknameChangeInTheLobbyAppliesNameAndItemsAndTellsThePopup) {
  NetClient client;
  std::string name;
  std::vector<ChangedItem> items;
  std::vector<int32_t> results;
  NetHooks::SetUserName = [&](std::string_view n) { name = n; };
  NetHooks::AddUserItemInfo = [&](const std::vector<ChangedItem>& i) { items = i; };
  NetHooks::RecvNickNameChangeResult = [&](int32_t r) { results.push_back(r); };
  auto reply = [](int32_t result) {
    return BuildMessage<NT::S2C_User_Nickname_Change>([&](flatbuffers::FlatBufferBuilder& b) {
      // Strings and vectors have to be finished before the table that refers to them is started,
      // since FlatBuffers does not allow one to be built inside the other.
      auto nick = b.CreateString("새이름");
      std::vector<flatbuffers::Offset<NT::ItemInfo>> list{NT::CreateItemInfo(b, 3, -100)};
      auto v = b.CreateVector(list);
      return NT::CreateS2C_User_Nickname_Change(b, result, nick, v);
    });
  };
  client.network->SetPacketResponseInfo(NT::MAIN_COMMAND_USER, NT::SUB_CMD_USER_C2S_USER_NICKNAME_CHANGE, false);
  // A refusal, here 5, still opens the guard and tells the popup, but leaves name and items alone.
  // Result 0 applies both; the item count is a signed change, so -100 arrives with its sign.
  PacketHandler::OnNicknameChange(Open(reply(5)));
  EXPECT_TRUE(client.network->IsEnableSendPacket(NT::MAIN_COMMAND_USER, NT::SUB_CMD_USER_C2S_USER_NICKNAME_CHANGE));
  EXPECT_TRUE(name.empty());
  EXPECT_TRUE(items.empty());
  PacketHandler::OnNicknameChange(Open(reply(0)));
  EXPECT_EQ(name, "새이름");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].itemId, 3);
  EXPECT_EQ(items[0].count, -100);
  EXPECT_EQ(results, (std::vector<int32_t>{5, 0}));
  // The hooks are static and refer to locals of this test, so they have to be cleared before it
  // returns. The fixture's destructor clears just the reboot and quit hooks.
  NetHooks::SetUserName = nullptr;
  NetHooks::AddUserItemInfo = nullptr;
  NetHooks::RecvNickNameChangeResult = nullptr;
}

TEST(NetworkManager, ANicknameAnsweredDuringSignInOnlyTellsTheCreationPopup) {
  NetClient client;
  // The handler picks whom to tell by the current UI. With Login set, a result goes to the
  // creation hooks, 0 as completed and 4 as failed, and the hook of the lobby's popup stays
  // silent.
  UIManager::Instance()->SetCurrentUI(CurrentUIType::Login);
  int completed = 0, failed = 0, told = 0;
  std::string name;
  NetHooks::CreateCompleteNickName = [&] { ++completed; };
  NetHooks::CreateFail = [&] { ++failed; };
  NetHooks::RecvNickNameChangeResult = [&](int32_t) { ++told; };
  NetHooks::SetUserName = [&](std::string_view n) { name = n; };
  for (int32_t result : {4, 0}) {
    PacketHandler::OnNicknameChange(Open(BuildMessage<NT::S2C_User_Nickname_Change>([&](flatbuffers::FlatBufferBuilder& b) {
      auto nick = b.CreateString("첫이름");
      return NT::CreateS2C_User_Nickname_Change(b, result, nick);
    })));
  }
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(told, 0);
  EXPECT_EQ(name, "첫이름");
  NetHooks::CreateCompleteNickName = nullptr;
  NetHooks::CreateFail = nullptr;
  NetHooks::RecvNickNameChangeResult = nullptr;
  NetHooks::SetUserName = nullptr;
  // The fixture does not reset the UI manager, so the Login state would carry over and change how
  // later tests see nickname replies.
  CSingletonMono<UIManager>::Reset();
}

TEST(NetworkManager, AGuestLinkDropsTheGuestTokensOnlyOnSuccess) {
  NetClient client;
  std::vector<int32_t> shown;
  NetHooks::OnRecvGuestLinkResult = [&](int32_t r) { shown.push_back(r); };
  auto& config = DeviceConfigManager::Instance();
  auto reply = [](int32_t result) {
    return BuildMessage<NT::S2C_Guest_Link>(
        [&](flatbuffers::FlatBufferBuilder& b) { return NT::CreateS2C_Guest_Link(b, result); });
  };
  config.SetString(DeviceConfigKey::GuestToken, "g");
  config.SetString(DeviceConfigKey::SubToken, "s");
  // Set once for both replies: the refused one leaves it pending, so that the later success can
  // still make it the current type.
  client.network->RequestSocialAuthType = NT::AuthType_Facebook;
  // Result 3 keeps the guest token and the current type None. Result 0 deletes both tokens and
  // switches the type, and the hook hears of the two results alike.
  PacketHandler::OnGuestLinkResult(Open(reply(3)));
  EXPECT_TRUE(config.HasKey(DeviceConfigKey::GuestToken));
  EXPECT_EQ(client.network->SocialAuthType, NT::AuthType_None);
  PacketHandler::OnGuestLinkResult(Open(reply(0)));
  EXPECT_FALSE(config.HasKey(DeviceConfigKey::GuestToken));
  EXPECT_FALSE(config.HasKey(DeviceConfigKey::SubToken));
  EXPECT_EQ(client.network->SocialAuthType, NT::AuthType_Facebook);
  EXPECT_EQ(shown, (std::vector<int32_t>{3, 0}));
  NetHooks::OnRecvGuestLinkResult = nullptr;
}

TEST(NetworkManager, AResetRunsNoHandlerOfFramesQueuedBeforeIt) {
  NetClient client;
  int ran = 0;
  PacketHandler::Instance().AddAction(NT::MAIN_COMMAND_USER, NT::SUB_CMD_USER_S2C_TIME_SYNC,
                                      [&](const ReceivedMessage&) { ++ran; });
  const OutgoingMessage sync = BuildMessage<NT::S2C_Time_Sync>(
      [](flatbuffers::FlatBufferBuilder& b) { return NT::CreateS2C_Time_Sync(b, 0, 0, 0); });
  // This queues the frame without running its handler, which would have its turn in a later step
  // of the world. The reset falls into that gap.
  ASSERT_TRUE(PacketHandler::Instance().DoAction(sync.id, sync.payload));
  ResetNetworkManagers();
  client.world.Step();
  EXPECT_EQ(ReceiveQueue().size_approx(), 0u);
  EXPECT_EQ(ran, 0);
  // The reset drops the registered handlers as well as the queue, so a handler added before it has
  // to be added again.
  EXPECT_FALSE(PacketHandler::Instance().FindAction(sync.id));
}

TEST(NetworkManager, ValidatorAndCounterRunOnTheServerClock) {
  NetClient client;
  NetworkValidator& v = *client.network->Validator;
  EXPECT_FALSE(v.IsValidateAll());
  v.ValidateSign(ValidateEnum::USER_LOAD_DATA);
  EXPECT_TRUE(v.IsValidate(ValidateEnum::USER_LOAD_DATA));
  // Right after signing the value is small, so it is an age and not a time of day. A kind that was
  // never signed gives 0, which IsValidate tells apart from one signed just now.
  EXPECT_LT(v.GetTimeStamp(ValidateEnum::USER_LOAD_DATA), 1000);
  EXPECT_EQ(v.GetTimeStamp(ValidateEnum::TIME_SYNC), 0);
  v.InitFlags();
  EXPECT_FALSE(v.IsValidate(ValidateEnum::USER_LOAD_DATA));

  // Without a connection the server clock is the device's, which the test cannot move; a wait of
  // zero is due at the timer's first round.
  int fired = 0;
  // The zero wait fires and leaves the list, the hour stays, and the wait without a callback is
  // not kept at all, which makes one entry in the end.
  client.network->TimeCounter->WaitSecond(0, [&] { ++fired; }, "now");
  client.network->TimeCounter->WaitSecond(3600, [&] { ++fired; }, "later");
  client.network->TimeCounter->WaitSecond(1, nullptr, "none");
  client.world.Advance(0.1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(client.network->TimeCounter->waitDatas.size(), 1u);
}

}  // namespace
}  // namespace tavoril

namespace tavoril {
namespace {

TEST(ConnectionCheck, AnAnsweringAddressGivesTheLatencyAndARefusingOneThePopupAfterTenSeconds) {
  NetClient client;
  loopback::GameServer server;
  server.ExpectConnect();
  server.Start();
  // The test address is static, so it is saved here and put back at the end for the tests that
  // follow.
  const std::string ip = SessionManager::TestConnectionIP;
  const int32_t port = SessionManager::TestConnectionPort;
  SessionManager::TestConnectionIP = "127.0.0.1";
  SessionManager::TestConnectionPort = server.Port();
  // Set to -1 so that the pump can tell a new result from none, as 0 is a valid latency.
  client.sessions->Latency = -1;
  client.sessions->TestConnection();
  EXPECT_TRUE(client.Pump([&] { return client.sessions->Latency >= 0; }));
  EXPECT_EQ(client.sessions->Latency, 0);  // the clock stood still meanwhile
  // One more step, so that a popup raised by the answer would have its chance to appear before it
  // is ruled out.
  client.world.Step();
  EXPECT_FALSE(client.Shows("인터넷 상태가 불안정 합니다."));

  // A port held by a socket that never listens refuses connects, and no other test running
  // meanwhile can take it, as it could a listener's port once closed.
  const int held = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(held, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in the address is still 0, so the system picks a free one; getsockname reads it back,
  // in network byte order.
  ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&address), &length), 0);
  SessionManager::TestConnectionPort = ntohs(address.sin_port);
  client.sessions->TestConnection();
  // The refusal comes at once; the popup only once the 10 s have passed, as for a ping unanswered.
  EXPECT_FALSE(client.Pump([&] { return client.Shows("인터넷 상태가 불안정 합니다."); },
                           std::chrono::milliseconds(300)));
  // Pumping takes real time and leaves the world's clock alone, so the wait is counted from here:
  // 9.8 s is short of the limit, and 9.8 + 0.3 = 10.1 s is past it.
  client.world.Advance(9.8);
  EXPECT_FALSE(client.Shows("인터넷 상태가 불안정 합니다."));
  client.world.Advance(0.3);
  EXPECT_TRUE(client.Shows("인터넷 상태가 불안정 합니다.")) << client.Screen();
  ::close(held);
  SessionManager::TestConnectionIP = ip;
  SessionManager::TestConnectionPort = port;
}

}  // namespace
}  // namespace tavoril
