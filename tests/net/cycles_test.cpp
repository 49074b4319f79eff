// Many connect, exchange and disconnect cycles: every connection is released and the socket
// pool does not grow (the sanitizer build also checks for leaks at exit).
#include <gtest/gtest.h>

#include <fstream>

#include "net/packet_handler.h"
#include "net/session.h"
#include "protocol/field_reads.h"
#include "testing/loopback_game_server.h"
#include "testing/net_pump.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;

// Reads the thread count from Linux's process status. The prefix is eight characters long, and
// stoi skips the whitespace after it. Returns -1 when no such line can be read.
int ThreadsOfThisProcess() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  return -1;
}

TEST(Cycles, AThousandConnectionsComeAndGoWithoutGrowth) {
  constexpr int kCycles = 1000;
  engine::TestWorld world;
  auto host = world.Spawn("host");
  PacketTable table;
  int replies = 0;
  table.AddAction(NT::MAIN_COMMAND_LOGIN, NT::SUB_CMD_LOGIN_S2C_Login, [&](const ReceivedMessage& m) {
    // Counts a reply only when its UAID equals the number counted so far, so a lost, repeated or
    // reordered reply stops the count and the cycle's wait fails.
    replies += (*m.As<NT::S2C_Login>())->UAID() == replies ? 1 : 0;
  });
  table.InitHandler();
  // The receive queue is shared by the whole process and may hold messages from an earlier test.
  DiscardReceiveQueue();

  loopback::GameServer server;
  for (int i = 0; i < kCycles; ++i) {
    // The script for all cycles is written before the server starts: connect, login, reply, close
    // by the client.
    server.ExpectConnect().Expect<NT::C2S_Login>([i](const NT::C2S_Login& m) {
      EXPECT_EQ(ReadText(m.AccountID()), "user" + std::to_string(i));
    });
    server.Reply<NT::S2C_Login>([i](flatbuffers::FlatBufferBuilder& b) { return NT::CreateS2C_Login(b, 0, i); });
    server.ExpectClosedByPeer();
  }
  server.Start();

  // One session is reused throughout, so each Connect must work on what the previous Disconnect
  // left behind.
  auto session = std::make_shared<LoginSession>(&table);
  int losses = 0;
  session->OnConnectionChanged = [&](Session&, ClientConnectionEvent type) {
    if (type == ClientConnectionEvent::Disconnect) ++losses;
  };
  int threadsAfterFirst = 0;
  for (int i = 0; i < kCycles; ++i) {
    host->StartRoutine(session->Connect(server.Port(), "127.0.0.1"));
    ASSERT_TRUE(loopback::PumpUntil(world, [&] { return session->IsSessionConnected(); })) << "cycle " << i;
    ASSERT_TRUE(session->SendToServer(NT::MAIN_COMMAND_LOGIN, NT::SUB_CMD_LOGIN_C2S_Login, 0,
                                      LoginSession::GetBuffer_LoginReq("user" + std::to_string(i), "pw")));
    ASSERT_TRUE(loopback::PumpUntil(world, [&] {
      DrainReceiveQueue();
      return replies == i + 1;
    })) << "cycle " << i;
    session->Disconnect(true);
    // The baseline is taken after a full cycle, so threads started by the first connection are not
    // mistaken for growth.
    if (i == 0) threadsAfterFirst = ThreadsOfThisProcess();
  }
  EXPECT_TRUE(loopback::PumpUntil(world, [&] { return server.Done(); }));
  EXPECT_TRUE(server.Failures().empty());
  EXPECT_EQ(losses, kCycles);
  // The last completion lets go of its connection just after it has run.
  EXPECT_TRUE(loopback::PumpUntil(world, [] { return engine::net::TcpConnection::LiveCount() == 0; }));
  EXPECT_EQ(ThreadsOfThisProcess(), threadsAfterFirst);
}

}  // namespace
}  // namespace tavoril
