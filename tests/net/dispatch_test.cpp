// The handler table, the receive queue and the drain.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "net/packet_handler.h"
#include "protocol/message_builder.h"
#include "tests/net/net_fixture.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;

// The stamp lands in the field that handlers read back as Oldtimestamp, which lets a test tell its
// messages apart.
std::vector<uint8_t> TimeSyncPayload(int64_t stamp) {
  return BuildMessage<NT::S2C_Time_Sync>([&](flatbuffers::FlatBufferBuilder& b) {
           return NT::CreateS2C_Time_Sync(b, 0, stamp, 0);
         })
      .payload;
}
constexpr PacketId kTimeSync = MessageTraits<NT::S2C_Time_Sync>::id;
constexpr PacketId kSwap = MessageTraits<NT::S2C_Battle_Zone_Card_Swap>::id;

// The receive queue belongs to no table, so it is emptied on both sides of a test to keep messages
// from leaking between tests.
struct DispatchFixture : ::testing::Test {
  PacketTable table;
  void SetUp() override { DiscardReceiveQueue(); }
  void TearDown() override { DiscardReceiveQueue(); }
};

TEST_F(DispatchFixture, InitHandlerRegistersEveryHandledReplyAndNothingElse) {
  PacketHandler::Reset();
  PacketHandler& handler = PacketHandler::Instance();
  handler.InitHandler();
  // The expected set comes from the command list, independently of the registration being checked.
  // The fixed 108 also catches a change that alters both alike.
  std::set<PacketId> expected;
  for (const CommandEntry& e : AllPackets())
    if (e.direction == Direction::ServerToClient && e.ClientHandles()) expected.insert(e.id);
  EXPECT_EQ(expected.size(), 108u);
  std::set<PacketId> registered;
  for (const auto& [id, info] : handler.PacketInfoMap) {
    registered.insert(static_cast<PacketId>(id));
    EXPECT_EQ(MakePacketId(info.m_byteMainCMD, info.m_byteSubCMD), static_cast<PacketId>(id));
  }
  EXPECT_EQ(registered, expected);
  EXPECT_EQ(handler.ActionCount(), expected.size());
  // These two come from the server as well, but have no registered handler.
  EXPECT_FALSE(handler.FindAction(MessageTraits<NT::S2C_KeyLogin>::id));
  EXPECT_FALSE(handler.FindAction(MessageTraits<NT::S2C_KeepAlive>::id));
  EXPECT_EQ(handler.GetPacketMainCMD(static_cast<int16_t>(kSwap)), NT::MAIN_COMMAND_BATTLE);
  EXPECT_EQ(handler.GetPacketSubCMD(static_cast<int16_t>(kSwap)), SubOf(kSwap));
  // An id that is not in the map gives 0 instead of failing.
  EXPECT_EQ(handler.GetPacketMainCMD(0x7F7F), 0);

  handler.RemoveAllAction();
  // The payload is valid, so the refusal is due to the emptied table alone.
  EXPECT_FALSE(handler.DoAction(kTimeSync, TimeSyncPayload(1)));
  EXPECT_EQ(handler.GetPacketMainCMD(static_cast<int16_t>(kSwap)), 0);
  // Leaves a fresh singleton behind, since the one used here has lost its handlers.
  PacketHandler::Reset();
}

TEST_F(DispatchFixture, AThrowingHandlerIsLoggedAndTheRestOfTheQueueRuns) {
  std::vector<int64_t> ran;
  table.AddAction(NT::MAIN_COMMAND_USER, NT::SUB_CMD_USER_S2C_TIME_SYNC, [&](const ReceivedMessage& m) {
    const int64_t stamp = (*m.As<NT::S2C_Time_Sync>())->Oldtimestamp();
    ran.push_back(stamp);
    // Thrown after the stamp is recorded, so 2 still appears among the handlers that ran.
    if (stamp == 2) throw std::runtime_error("broken handler");
  });
  table.InitHandler();
  for (int64_t stamp : {1, 2, 3}) ASSERT_TRUE(table.DoAction(kTimeSync, TimeSyncPayload(stamp)));
  engine::log::Capture log;
  // DoAction only queues; the handlers run here. The failed one counts as drained, hence 3.
  EXPECT_EQ(DrainReceiveQueue(), 3u);
  EXPECT_EQ(ran, (std::vector<int64_t>{1, 2, 3}));
  EXPECT_TRUE(log.Contains("handler of packet 0x0803 failed: broken handler")) << log.All();
}

TEST_F(DispatchFixture, OnlyVerifiedPayloadsOfRegisteredIdsAreQueued) {
  table.AddAction(NT::MAIN_COMMAND_USER, NT::SUB_CMD_USER_S2C_TIME_SYNC, [](const ReceivedMessage&) {});
  EXPECT_FALSE(table.DoAction(kTimeSync, TimeSyncPayload(1)));  // no entry point before InitHandler
  table.InitHandler();
  engine::log::Capture log;
  EXPECT_FALSE(table.DoAction(kSwap, TimeSyncPayload(1)));       // no handler: silent
  // Seven bytes under a registered id: the message has a handler and is refused for its content
  // alone.
  EXPECT_FALSE(table.DoAction(kTimeSync, std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(log.Contains("dropped packet 0x0803: its 7 payload bytes fail verification")) << log.All();
  // Exactly one line shows that the message without a handler was dropped silently.
  EXPECT_EQ(log.Count("dropped packet"), 1u);
  EXPECT_TRUE(table.DoAction(kTimeSync, TimeSyncPayload(1)));
  EXPECT_EQ(DrainReceiveQueue(), 1u);
}

TEST_F(DispatchFixture, SetAddPacketFuncRunsBothHandlersOnceEachAndALaterPairReplacesIt) {
  std::vector<std::string> calls;
  auto own = [&](const ReceivedMessage&) { calls.push_back("battle"); };
  table.AddAction(NT::MAIN_COMMAND_USER, NT::SUB_CMD_USER_S2C_TIME_SYNC, own);
  table.InitHandler();
  // The original handler is passed again because the pair takes the place of what was registered.
  // If it were added instead, "battle" would appear twice.
  table.SetAddPacketFunc(static_cast<int16_t>(kTimeSync), own, [&](const ReceivedMessage&) { calls.push_back("setup"); });
  ASSERT_TRUE(table.DoAction(kTimeSync, TimeSyncPayload(1)));
  DrainReceiveQueue();
  EXPECT_EQ(calls, (std::vector<std::string>{"battle", "setup"}));

  calls.clear();
  table.SetAddPacketFunc(static_cast<int16_t>(kTimeSync), own, [&](const ReceivedMessage&) { calls.push_back("again"); });
  ASSERT_TRUE(table.DoAction(kTimeSync, TimeSyncPayload(1)));
  DrainReceiveQueue();
  EXPECT_EQ(calls, (std::vector<std::string>{"battle", "again"}));
}

TEST_F(DispatchFixture, ADrainGivenAReadingHoldsWhatArrivedAfterItInOrderForALaterDrain) {
  std::vector<int64_t> ran;
  table.AddAction(NT::MAIN_COMMAND_USER, NT::SUB_CMD_USER_S2C_TIME_SYNC,
                  [&](const ReceivedMessage& m) { ran.push_back((*m.As<NT::S2C_Time_Sync>())->Oldtimestamp()); });
  table.InitHandler();
  ASSERT_TRUE(table.DoAction(kTimeSync, TimeSyncPayload(1)));
  // Marks the arrivals so far. A drain given this mark runs message 1 and holds 2 and 3, even
  // though they are already queued.
  const uint64_t reading = ReceiveArrivals();
  for (int64_t stamp : {2, 3}) ASSERT_TRUE(table.DoAction(kTimeSync, TimeSyncPayload(stamp)));
  EXPECT_EQ(DrainReceiveQueue(reading), 1u);
  EXPECT_EQ(ran, (std::vector<int64_t>{1}));
  ASSERT_TRUE(table.DoAction(kTimeSync, TimeSyncPayload(4)));
  // One arrival further admits only message 2. The open drain then runs 3 and 4, with the held
  // message ahead of the newer one.
  EXPECT_EQ(DrainReceiveQueue(reading + 1), 1u);  // the held ones run as they come due
  EXPECT_EQ(DrainReceiveQueue(), 2u);
  EXPECT_EQ(ran, (std::vector<int64_t>{1, 2, 3, 4}));

  ASSERT_TRUE(table.DoAction(kTimeSync, TimeSyncPayload(5)));
  // One less than the current count leaves message 5 out, so it is held and then discarded without
  // running.
  EXPECT_EQ(DrainReceiveQueue(ReceiveArrivals() - 1), 0u);
  DiscardReceiveQueue();  // held ones too
  EXPECT_EQ(DrainReceiveQueue(), 0u);
  EXPECT_EQ(ran.size(), 4u);
}

// A message that lands while a frame runs, after the frame began (here: from an input system),
// is run by that frame's drain only when the client does not hold such arrivals.
TEST(FrameDrain, AMessageArrivingDuringAFrameWaitsForTheNextFrameWhenArrivalsAreHeld) {
  for (const bool hold : {true, false}) {
    SCOPED_TRACE(hold);
    NetClient client;
    NetworkManager::HandleOnlyArrivalsBeforeTheFrame = hold;
    std::vector<uint16_t> handled;
    NetHooks::Handled = [&](uint16_t id) { handled.push_back(id); };
    bool push = true;
    const int system = client.world.AddSystem(engine::SystemPhase::Input, [&] {
      // The system runs in each step, but exchange clears the flag on first use, so just one
      // message is pushed.
      if (std::exchange(push, false)) PacketHandler::Instance().DoAction(kTimeSync, TimeSyncPayload(1));
    });
    client.world.Step();
    EXPECT_EQ(handled.size(), hold ? 0u : 1u);
    client.world.Step();
    // Either way the message is handled exactly once; holding only moves it to the second step.
    EXPECT_EQ(handled, std::vector<uint16_t>{kTimeSync});
    // The system and the hook capture locals of this pass, and the flag is static, so all three
    // are undone before the next pass.
    client.world.RemoveSystem(system);
    NetHooks::Handled = nullptr;
    NetworkManager::HandleOnlyArrivalsBeforeTheFrame = false;
  }
}

}  // namespace
}  // namespace tavoril
