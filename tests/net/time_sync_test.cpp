// The time sync with the loopback server and the server-based clock.
#include <gtest/gtest.h>

#include "net_fixture.h"

namespace tavoril {
namespace {

using std::chrono::milliseconds;

// Both ends run in the test: the client's frames and game time come from client.world, while Pump
// lets network traffic through until a condition holds or its time runs out.
struct TimeSyncFixture : ::testing::Test {
  NetClient client;
  loopback::GameServer server;

  // Returns void because ASSERT_TRUE leaves the function with a bare return. The server starts
  // before its port is read, and waiting for both conditions means the login session and the
  // session object are ready before a test goes on.
  void Connect() {
    server.ExpectConnect();
    server.Start();
    client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), {});
    ASSERT_TRUE(client.Pump([&] { return client.Login().IsSessionConnected() && client.sessions->Connected; }));
  }
};

TEST_F(TimeSyncFixture, AReplyGivesHalfTheRoundTripAndTheServerClock) {
  // Set before connecting, so that no real reply changes the latency ahead of the hand-made one
  // below.
  server.AnswerTimeSync(false);
  Connect();
  ASSERT_TRUE(client.Pump([&] { return server.TimeSyncRequests() == 1; }));
  EXPECT_EQ(server.TimeSyncTimestamps().front(), 0);

  // The stopwatch reads 10'180 ms against an echoed 10'000: the round trip is 180 ms and the
  // latency 90, which is added to the server's second.
  client.world.Step(10.18f);
  client.sessions->TimeSync(10'000, 1'700'000'000);
  EXPECT_EQ(client.sessions->Latency, 90);
  EXPECT_EQ(client.sessions->AccessedTime.time_since_epoch(), milliseconds(1'700'000'000'090));
  // Between replies the clock runs on from AccessedTime: 090 + 500 gives 590 ms.
  client.world.Step(0.5f);
  EXPECT_EQ(client.sessions->TimeInSession().time_since_epoch(), milliseconds(1'700'000'000'590));
}

TEST_F(TimeSyncFixture, WithoutAReplyNoSecondRequestIsSent) {
  server.AnswerTimeSync(false);
  Connect();
  client.world.Advance(30.0);
  // At least one rather than exactly one, so that a surplus request fails the count below instead
  // of timing out here.
  ASSERT_TRUE(client.Pump([&] { return server.TimeSyncRequests() >= 1; }));
  // The condition is never met on purpose: this gives a wrongly sent second request 100 ms to
  // arrive.
  client.Pump([] { return false; }, milliseconds(100));
  EXPECT_EQ(server.TimeSyncRequests(), 1u);
  EXPECT_TRUE(client.sessions->TimeSyncOutstanding());
}

TEST_F(TimeSyncFixture, EachReplyLetsTheNextRequestGoThreeSecondsLater) {
  server.SetServerTime(1'800'000'000);
  Connect();
  for (std::size_t round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    // The server's count alone could be reached while its reply is still on the way, so the
    // client's flag is awaited too.
    ASSERT_TRUE(client.Pump([&] { return server.TimeSyncRequests() == round && !client.sessions->TimeSyncOutstanding(); }));
    // 2.9 s stays short of the interval, and the 0.2 s allowed below carries the round past 3 s.
    client.world.Advance(2.9);
    client.Pump([&] { return server.TimeSyncRequests() > round; }, milliseconds(50));
    EXPECT_EQ(server.TimeSyncRequests(), round);
    // Up to the frame of the next send, so that the next round counts from it.
    EXPECT_TRUE(client.world.RunUntil([&] { return client.sessions->TimeSyncOutstanding(); }, 0.2));
  }
  // The echoed readings are the stopwatch's at each send: the first frame 3 s on.
  const auto stamps = server.TimeSyncTimestamps();
  // The last round ends as a fourth request is sent, which may not have reached the server yet.
  ASSERT_GE(stamps.size(), 3u);
  EXPECT_GE(stamps[1] - stamps[0], 3000);
  EXPECT_LE(stamps[1] - stamps[0], 3017);
  const auto clock = client.sessions->TimeInSession().time_since_epoch();
  EXPECT_GE(clock, milliseconds(1'800'000'000'000));
  EXPECT_LT(clock, milliseconds(1'800'000'010'000));
}

TEST_F(TimeSyncFixture, TheThreeSecondsBetweenRequestsAreGameTime) {
  Connect();
  ASSERT_TRUE(
      client.Pump([&] { return server.TimeSyncRequests() == 1 && !client.sessions->TimeSyncOutstanding(); }));
  client.world.SetTimeScale(0.5f);
  client.world.Advance(3.1);  // 1.55 s of game time
  client.Pump([&] { return server.TimeSyncRequests() > 1; }, milliseconds(50));
  EXPECT_EQ(server.TimeSyncRequests(), 1u);
  client.world.SetTimeScale(2);  // the battle's double speed
  // 1.55 s and 1.0 s at double speed make 3.55 s of game time, past the three-second mark.
  client.world.Advance(1.0);
  EXPECT_TRUE(client.Pump([&] { return server.TimeSyncRequests() == 2; }));
  client.world.SetTimeScale(1);
}

TEST_F(TimeSyncFixture, AfterTheLossTheClockIsTheDevicesAndTheLoopEnds) {
  server.SetServerTime(100);  // far from the device's clock
  Connect();
  ASSERT_TRUE(client.Pump([&] { return !client.sessions->TimeSyncOutstanding() && server.TimeSyncRequests() == 1; }));
  EXPECT_LT(client.sessions->TimeInSession().time_since_epoch(), milliseconds(1'000'000));
  client.Login().Disconnect();
  // Read before the session's clock, so that the latter can't be earlier; the cast drops the
  // fraction of a millisecond.
  const auto device = std::chrono::system_clock::now().time_since_epoch();
  EXPECT_GE(client.sessions->TimeInSession().time_since_epoch(), std::chrono::duration_cast<milliseconds>(device));
  // The loss alone does not clear Connected; that happens once the loop's three-second wait has
  // run out.
  EXPECT_NE(client.sessions->Connected, nullptr);
  client.world.Advance(3.1);
  EXPECT_EQ(client.sessions->Connected, nullptr);
}

// sentAt is the echoed stopwatch reading in milliseconds and server is in seconds; accessedMs is
// the kept second times 1000 plus the latency.
struct LatencyCase {
  int64_t sentAt;
  int64_t server;
  int32_t latency;
  int64_t accessedMs;
};

TEST(TimeSync, RepliesFromTheServerAreKeptWithinRange) {
  NetClient client;
  client.world.Step(2.0f);  // the stopwatch stands at 0 until a loop starts
  // With the stopwatch at 0 the round trip is -sentAt. For -200'000 half of it is 100'000, cut to
  // 60'000. The server's second is held between 0 and 253'402'300'799, so that turning it into
  // milliseconds can't overflow.
  for (const LatencyCase& c : std::initializer_list<LatencyCase>{
           {0, 10, 0, 10'000},                                    // a reply at once
           {5, 10, 0, 10'000},                                    // a reading from the future
           {INT64_MIN, 10, 60'000, 70'000},                       // beyond a minute
           {-200'000, INT64_MAX, 60'000, 253'402'300'799'000 + 60'000},
           {0, INT64_MIN, 0, 0},
       }) {
    SCOPED_TRACE(c.sentAt);
    client.sessions->TimeSync(c.sentAt, c.server);
    EXPECT_EQ(client.sessions->Latency, c.latency);
    EXPECT_EQ(client.sessions->AccessedTime.time_since_epoch(), milliseconds(c.accessedMs));
  }
}

}  // namespace
}  // namespace tavoril
