// The bot battle played through by the autopilot, by hit test alone, against the loopback server
// that takes what the client sends and answers nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/messages.h"
#include "testing/tutorial_autopilot.h"
#include "tests/net/net_fixture.h"
#include "tests/tutorial/bot_battle_fixture.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;

// Reads the id from the message type's traits at compile time, so a check on a received frame
// names the message and not a number.
template <typename T>
constexpr uint16_t Id() {
  return MessageTraits<T>::id;
}

TEST(BotBattleAutopilot, WinsAfterRoundFiveWithTheHintsChargeAndReportsWhatTheServerWouldHear) {
  BotBattle b;
  loopback::GameServer server;
  server.SetStepTimeout(std::chrono::seconds(120));
  // The exit message ends the serving, so the later wait on server.Done() holds until the client
  // has sent it, and Received() is read only after that.
  server.ExpectConnect().ServeUntil([](const loopback::ReceivedFrame& frame, bool& done) {
    done = frame.id == Id<NT::C2S_Battle_Zone_Exit>();
    return std::vector<std::vector<uint8_t>>{};
  });
  server.Start();
  bool connected = false;
  b.client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { connected = true; });
  ASSERT_TRUE(b.client.Pump([&] { return connected; }));

  ASSERT_NO_FATAL_FAILURE(b.Load());
  auto* pilot = b.client.world.Spawn("Autopilot")->GetObject().AddComponent<TutorialAutopilot>();
  // The run goes on until the lobby scene has loaded, so the pilot has to outlive the battle scene
  // it was spawned in; its gestures are read at the end.
  b.client.world.DontDestroyOnLoad(&pilot->GetObject());
  int32_t wonAfter = 0;
  ASSERT_TRUE(b.Run(
      [&] {
        // Zero means not won yet, so the round is taken on the first frame that sees the win and
        // later frames leave it alone.
        if (!wonAfter && b.Won()) wonAfter = b.Agent().CurRound;
        return !b.scenesLoaded.empty();
      },
      900))
      << ::testing::PrintToString(pilot->gestures) << "\n"
      << b.client.Screen();
  ASSERT_TRUE(b.client.Pump([&] { return server.Done(); }));

  EXPECT_EQ(wonAfter, 5);
  EXPECT_TRUE(b.log.Contains("bot battle: soul charge, 1 charged"));
  size_t roundResults = 0, exits = 0;
  bool pvpEnd = false;
  for (const loopback::ReceivedFrame& f : server.Received()) {
    roundResults += f.id == Id<NT::C2S_Battle_Zone_Round_Result_Complete>();
    exits += f.id == Id<NT::C2S_Battle_Zone_Exit>();
    // The payload is read as a tutorial update only once the id matches. NTutorial is a bit mask,
    // so the update that carries the PVPEnd bit counts whatever other bits are set with it.
    if (f.id == Id<NT::C2S_User_Tutorial_Update>())
      pvpEnd |= (flatbuffers::GetRoot<NT::C2S_User_Tutorial_Update>(f.payload.data())->NTutorial() &
                 static_cast<int32_t>(TutorialID::PVPEnd)) != 0;
  }
  EXPECT_EQ(roundResults, 5u);
  EXPECT_TRUE(pvpEnd);
  EXPECT_EQ(exits, 1u);
  EXPECT_EQ(pilot->gestures.back(), "tap BattleResultPopup/CloseBtn");
  // The tap on the highlight shows that the charge came from following the hint.
  EXPECT_NE(std::ranges::find(pilot->gestures, "tap UITargetBtnImage"), pilot->gestures.end());
  EXPECT_EQ(b.scenesLoaded, (std::vector<std::string>{"LobbyScene"}));
}

}  // namespace
}  // namespace tavoril
