// Sign-in against the loopback server: the development road with a redirect, the key login after
// a re-login, refusals, redirects that cannot be followed, and the lost connection.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "net/network_validator.h"
#include "net/packet_handler.h"
#include "net_fixture.h"
#include "protocol/field_reads.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using engine::ui::EventSystem;

// Builds a closure that the server's script runs later, so the arguments are captured by value.
// The address string is created before CreateS2C_Login because FlatBuffers does not allow a string
// to be built while a table is open. With the defaults (empty address, port 0) a result of 0 is an
// accepted sign-in; with an address and a valid port it is a redirect.
auto LoginReply(int32_t result, int32_t uaid, std::string ip = "", int32_t port = 0) {
  return [=](flatbuffers::FlatBufferBuilder& b) {
    auto sip = b.CreateString(ip);
    return NT::CreateS2C_Login(b, result, uaid, sip, port);
  };
}

// The host is fixed to the loopback address, so the port alone selects the listener. The client is
// expected to bring `key` back in its key login.
auto ReLogin(int32_t key, uint16_t port) {
  return [=](flatbuffers::FlatBufferBuilder& b) {
    auto ip = b.CreateString("127.0.0.1");
    return NT::CreateS2C_ReLogin(b, key, ip, port);
  };
}

// Adds one login to the script, so a redirected sign-in needs one call for each connection. The
// name is copied into the check, which runs when the message arrives, long after this call has
// returned. AuthToken has to be null, not just empty: FlatBuffers gives null for a string field
// that was left out.
void ExpectDevLogin(loopback::GameServer& server, std::string user) {
  server.Expect<NT::C2S_Login>([user](const NT::C2S_Login& m) {
    EXPECT_EQ(ReadText(m.AccountID()), user);
    EXPECT_EQ(ReadText(m.Password()), "9862");
    EXPECT_EQ(m.AuthToken(), nullptr);
  });
}

TEST(SignIn, DevelopmentSignInRedirectedToASecondListenerLoadsTheUserData) {
  NetClient client;
  loopback::GameServer server;
  const std::size_t second = server.AddListener();
  server.ExpectConnect(0);
  ExpectDevLogin(server, "dev-user");
  // The redirecting reply carries account 0; the account id comes from the second server's reply.
  // The client must also drop the first connection, or the script stalls at ExpectClosedByPeer.
  server.Reply<NT::S2C_Login>(LoginReply(0, 0, "127.0.0.1", server.Port(second))).ExpectClosedByPeer();
  server.ExpectConnect(second);
  ExpectDevLogin(server, "dev-user");
  server.Reply<NT::S2C_Login>(LoginReply(0, 4242))
      .Expect<NT::C2S_User_Load_Data>([](const NT::C2S_User_Load_Data& m) { EXPECT_EQ(m.UAID(), 4242); });
  server.Start();

  client.DevelopmentSignIn(server.Port());
  EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
  // The streamed text is evaluated only when the expectation fails, so front() is not reached
  // while the list is empty.
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
  EXPECT_EQ(client.network->AccountUID, 4242);
  EXPECT_EQ(client.network->ReLoginState(), NetworkManager::eReLoginState::None);
  EXPECT_TRUE(client.network->Validator->IsValidate(ValidateEnum::USER_LOGIN_COMPLETE));
  // Pump may stop as soon as the script is done. One more frame gives a popup queued by the closed
  // first connection the chance to appear.
  client.world.Step();
  EXPECT_FALSE(client.Shows("서버와 연결이 끊어졌습니다.")) << client.Screen();
  EXPECT_EQ(server.Accepted(), 2u);
}

// Scripts the development sign-in of account 55 on the first listener; returns a second one.
std::size_t ScriptSignIn(loopback::GameServer& server) {
  // Leaves the script open at its end: the caller appends its own steps and then calls Start.
  // Nothing in this part connects to the second listener.
  const std::size_t second = server.AddListener();
  server.ExpectConnect(0);
  ExpectDevLogin(server, "dev-user");
  server.Reply<NT::S2C_Login>(LoginReply(0, 55)).Expect<NT::C2S_User_Load_Data>();
  return second;
}

// After a re-login the client must not repeat the user name and password. It proves itself with
// the key from the message (9001) and the account id from the earlier login reply (55).
TEST(SignIn, ReLoginSendsTheKeyLoginToTheNewAddress) {
  NetClient client;
  loopback::GameServer server;
  const std::size_t second = ScriptSignIn(server);
  server.Reply<NT::S2C_ReLogin>(ReLogin(9001, server.Port(second)));
  server.ExpectClosedByPeer().ExpectConnect(second).Expect<NT::C2S_KeyLogin>([](const NT::C2S_KeyLogin& m) {
    EXPECT_EQ(m.NKey(), 9001);
    EXPECT_EQ(m.NUAID(), 55);
  });
  server.Start();

  client.DevelopmentSignIn(server.Port());
  EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
  EXPECT_EQ(client.network->ReLoginKey, 9001);
  // The script sends no answer to the key login, so the state has to return to None on sending it,
  // not on a reply.
  EXPECT_EQ(client.network->ReLoginState(), NetworkManager::eReLoginState::None);
  client.world.Step();
  EXPECT_FALSE(client.Shows("서버와 연결이 끊어졌습니다.")) << client.Screen();
}

// Each key login sent at a new address ends a row of redirects, so a long run may be moved
// between servers any number of times.
TEST(SignIn, EveryKeyLoginStartsANewRowOfRedirects) {
  NetClient client;
  loopback::GameServer server;
  const std::size_t second = ScriptSignIn(server);
  std::size_t at = 0;
  // Runs two hops past the limit, so a counter that was not reset by the key logins would refuse
  // one of them. With a limit of 3 the keys are 1 to 5.
  for (int32_t key = 1; key <= NetworkManager::kMaxRedirectsInARow + 2; ++key) {
    // Swaps between the two listeners: 0, second, 0, second. Each hop therefore leads to a port
    // other than the current one.
    const std::size_t next = at == 0 ? second : 0;
    server.Reply<NT::S2C_ReLogin>(ReLogin(key, server.Port(next)));
    server.ExpectClosedByPeer().ExpectConnect(next).Expect<NT::C2S_KeyLogin>(
        [key](const NT::C2S_KeyLogin& m) { EXPECT_EQ(m.NKey(), key); });
    at = next;
  }
  server.Start();

  client.DevelopmentSignIn(server.Port());
  EXPECT_TRUE(client.Pump([&] { return server.Done(); })) << client.Screen();
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
  // One connection for the sign-in plus one for each of the kMaxRedirectsInARow + 2 hops; with a
  // limit of 3 that is 6.
  EXPECT_EQ(server.Accepted(), static_cast<std::size_t>(NetworkManager::kMaxRedirectsInARow + 3));
  // Popups appear one per frame, so several frames are run before their absence is checked.
  for (int i = 0; i < 3; ++i) client.world.Step();
  EXPECT_FALSE(client.Shows("Login Fail")) << client.Screen();
  EXPECT_FALSE(client.Shows("서버와 연결이 끊어졌습니다.")) << client.Screen();
}

// Two re-logins drained in one frame: the first connection, replaced before it connected, is
// no loss; the second one signs in.
TEST(SignIn, TwoReLoginsInOneFrameKeyLoginAtTheSecondAddressWithoutAPopup) {
  NetClient client;
  loopback::GameServer server;
  const std::size_t first = server.AddListener();
  const std::size_t second = server.AddListener();
  // The script names only the second listener, and the key must be 2. A key login with the first
  // key would fail here.
  server.ExpectConnect(second).Expect<NT::C2S_KeyLogin>([](const NT::C2S_KeyLogin& m) { EXPECT_EQ(m.NKey(), 2); });
  server.Start();

  // The messages go straight to the packet handler, without a server sending them, so that both
  // are certain to be waiting when the next frame begins.
  for (auto [key, listener] : {std::pair{1, first}, std::pair{2, second}}) {
    const OutgoingMessage m = BuildMessage<NT::S2C_ReLogin>(ReLogin(key, server.Port(listener)));
    ASSERT_TRUE(PacketHandler::Instance().DoAction(m.id, m.payload));
  }
  client.world.Step();  // both handlers run in this frame's drain
  EXPECT_TRUE(client.Pump([&] { return server.Done(); })) << client.Screen();
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
  for (int i = 0; i < 3; ++i) client.world.Step();
  EXPECT_FALSE(client.Shows("서버와 연결이 끊어졌습니다.")) << client.Screen();
  // The end of the replaced connection must not mark the session that took its place as lost.
  EXPECT_TRUE(client.Login().IsSessionConnected());
  EXPECT_EQ(client.network->ReLoginKey, 2);
  EXPECT_EQ(client.network->ReLoginState(), NetworkManager::eReLoginState::None);
}

// One refusal code with the popup text it must show, the button that closes the popup, and the
// exact number of reboots and quits after the click.
struct RefusalCase {
  int32_t result;
  std::string_view text;
  std::string_view button;
  int reboots;
  int quits;
};

// Codes 10000 and 1000 have texts of their own, and 1000 quits where the others reboot. Code 7
// stands for a code without its own text: the number is put into the general message, giving
// "Login Fail : 7".
TEST(SignIn, RefusalsShowTheirPopupAndRebootOrQuit) {
  for (const RefusalCase& c : std::initializer_list<RefusalCase>{
           {10000, "이미 접속중인 ID 입니다.", NetClient::kSystemOk, 1, 0},
           {1000, "현재 서버 점검중입니다.", NetClient::kCommonOk, 0, 1},
           {7, "Login Fail : 7", NetClient::kSystemOk, 1, 0},
       }) {
    SCOPED_TRACE(c.result);
    NetClient client;
    loopback::GameServer server;
    server.ExpectConnect();
    ExpectDevLogin(server, "dev-user");
    server.Reply<NT::S2C_Login>(LoginReply(c.result, 0));
    server.Start();
    client.DevelopmentSignIn(server.Port());
    EXPECT_TRUE(client.Pump([&] { return client.Shows(c.text); })) << client.Screen();
    // Showing the popup must not act by itself; the reboot or quit waits for the click.
    EXPECT_EQ(client.reboots + client.quits, 0);
    client.world.Step();
    EXPECT_TRUE(EventSystem::Click(c.button)) << client.Screen();
    client.world.Step();
    EXPECT_EQ(client.reboots, c.reboots);
    EXPECT_EQ(client.quits, c.quits);
    EXPECT_EQ(client.network->AccountUID, 0);
  }
}

// The port is as wide as the message field, so that 70000 can be sent as it is. In 16 bits it
// would wrap to 4464 and look like a usable port.
struct RedirectCase {
  std::string ip;
  int32_t port;
};

// The refused cases are a host name, port 0, a port above 65535, and an address with a port inside
// it. The last case is the accepted one.
TEST(SignIn, ARedirectToAnythingButANumericAddressAndPortIsARefusal) {
  for (const RedirectCase& c : std::initializer_list<RedirectCase>{
           {"localhost", 4000}, {"127.0.0.1", 0}, {"127.0.0.1", 70000}, {"127.0.0.1:4000", 4000}, {"", 4000}}) {
    SCOPED_TRACE(c.ip + " " + std::to_string(c.port));
    NetClient client;
    loopback::GameServer server;
    server.ExpectConnect();
    ExpectDevLogin(server, "dev-user");
    // An empty address is no redirect: it signs in.
    server.Reply<NT::S2C_Login>(LoginReply(0, 31, c.ip, c.port));
    if (c.ip.empty()) server.Expect<NT::C2S_User_Load_Data>();
    server.Start();
    client.DevelopmentSignIn(server.Port());
    if (c.ip.empty()) {
      EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
      EXPECT_EQ(client.network->AccountUID, 31);
      continue;
    }
    // The server's result was 0, so the popup shows 0 although the sign-in is refused: the refusal
    // comes from the client's own check of the address.
    EXPECT_TRUE(client.Pump([&] { return client.Shows("Login Fail : 0"); })) << client.Screen();
    EXPECT_EQ(client.network->ReLoginState(), NetworkManager::eReLoginState::None);
    EXPECT_TRUE(client.Login().IsSessionConnected());  // nothing was followed
    EXPECT_EQ(server.Accepted(), 1u);
  }
}

// Four redirects are sent. The first three lead to second, 0 and second; the fourth, back to 0,
// must be refused. That makes four connections: the first one and three followed hops.
TEST(SignIn, RedirectsAreFollowedThreeTimesInARowAndNoMore) {
  NetClient client;
  loopback::GameServer server;
  const std::size_t second = server.AddListener();
  std::size_t at = 0;
  server.ExpectConnect(at);
  for (int hop = 0; hop < 4; ++hop) {
    const std::size_t next = at == 0 ? second : 0;
    ExpectDevLogin(server, "dev-user");
    server.Reply<NT::S2C_Login>(LoginReply(0, 0, "127.0.0.1", server.Port(next)));
    // After the fourth reply no close or new connection is scripted, so the script ends there.
    if (hop < 3) server.ExpectClosedByPeer().ExpectConnect(next);
    at = next;
  }
  server.Start();
  engine::log::Capture log;
  client.DevelopmentSignIn(server.Port());
  // Done says that the server has finished its script, not that the client has handled the last
  // reply, so the popup is awaited as well.
  EXPECT_TRUE(client.Pump([&] { return server.Done() && client.Shows("Login Fail : 0"); })) << client.Screen();
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
  EXPECT_EQ(server.Accepted(), 4u);
  EXPECT_TRUE(log.Contains("more than 3 redirects in a row")) << log.All();
  client.world.Step();
  EXPECT_TRUE(EventSystem::Click(NetClient::kSystemOk)) << client.Screen();
  client.world.Step();
  EXPECT_EQ(client.reboots, 1);
}

TEST(SignIn, ALostConnectionShowsOnePopupAndItsCloseReboots) {
  NetClient client;
  loopback::GameServer server;
  // The server accepts and closes at once, without a message, so the client sees a plain loss
  // outside any redirect.
  server.ExpectConnect().Close();
  server.Start();
  client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), {});
  EXPECT_TRUE(client.Pump([&] { return client.Shows("서버와 연결이 끊어졌습니다."); }));
  client.network->DisconnectLoginServer();  // the loss is already reported
  // A second popup would need a frame of its own to appear, so a single frame could miss it.
  for (int i = 0; i < 5; ++i) client.world.Step();
  EXPECT_EQ(client.CountShown("서버와 연결이 끊어졌습니다."), 1u) << client.Screen();
  EXPECT_EQ(client.reboots, 0);
  EXPECT_TRUE(EventSystem::Click(NetClient::kSystemOk));
  client.world.Step();
  EXPECT_EQ(client.reboots, 1);
  EXPECT_EQ(client.rebootNote, "Disconnect");
}

// In both states the client is between two servers, and the end of a connection belongs to the
// move. The state is set before connecting so that it already holds when the loss arrives.
TEST(SignIn, ALossDuringARedirectShowsNoPopup) {
  for (auto state : {NetworkManager::eReLoginState::KeyLogin, NetworkManager::eReLoginState::ReConnect}) {
    NetClient client;
    loopback::GameServer server;
    server.ExpectConnect().Close();
    server.Start();
    client.network->SetReLoginState(state);
    client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), {});
    // The server can be done before the client has noticed the close, so the client's own
    // connection state is awaited too.
    EXPECT_TRUE(client.Pump([&] { return server.Done() && !client.Login().IsSessionConnected() && client.Login().IsConnected == Connection::DISCONNECT; }));
    for (int i = 0; i < 3; ++i) client.world.Step();
    EXPECT_FALSE(client.Shows("서버와 연결이 끊어졌습니다."));
  }
}

TEST(SignIn, AFailedRedirectConnectIsALostConnection) {
  NetClient client;
  loopback::GameServer server;
  const std::size_t second = server.AddListener();
  // Opening a listener, reading its port and then closing it gives a valid port number on which
  // this server no longer listens.
  const uint16_t closedPort = server.Port(second);
  server.CloseListener(second);
  server.ExpectConnect(0);
  ExpectDevLogin(server, "dev-user");
  server.Reply<NT::S2C_Login>(LoginReply(0, 0, "127.0.0.1", closedPort));
  server.Start();
  client.DevelopmentSignIn(server.Port());
  EXPECT_TRUE(client.Pump([&] { return client.Shows("서버와 연결이 끊어졌습니다."); })) << client.Screen();
  // The state must be back at None: a loss during a redirect stays silent, but here there is no
  // further server to wait for and the player has to be told.
  EXPECT_EQ(client.network->ReLoginState(), NetworkManager::eReLoginState::None);
  for (int i = 0; i < 3; ++i) client.world.Step();
  EXPECT_EQ(client.CountShown("서버와 연결이 끊어졌습니다."), 1u);
}

// Each Step takes one entry from the queue. Frame one shows "first", frame two uses up the empty
// text and shows nothing new, and frame three shows "second".
TEST(SignIn, TwoPopupsQueuedInOneFrameShowOnTwoFrames) {
  NetClient client;
  SessionManager::PushPopup("first", ClientConnectionEvent::Disconnect);
  SessionManager::PushPopup("", ClientConnectionEvent::Disconnect);
  SessionManager::PushPopup("second", ClientConnectionEvent::Connect);
  client.world.Step();
  EXPECT_TRUE(client.Shows("first"));
  EXPECT_FALSE(client.Shows("second"));
  client.world.Step();  // the empty one
  EXPECT_FALSE(client.Shows("second"));
  client.world.Step();
  EXPECT_TRUE(client.Shows("second"));
}

}  // namespace
}  // namespace tavoril
