// The scripted battle server's round ends, as the client receives them: every answer verifies
// (the client admits no other), the next round's cards go into the empty hand slots, and the last
// round ends the battle.
#include <gtest/gtest.h>

#include <vector>

#include "net/net_hooks.h"
#include "testing/scripted_battle_server.h"
#include "tests/net/net_fixture.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;

template <typename T>
uint16_t IdOf() {
  return MessageTraits<T>::id;
}

TEST(ScriptedBattleServer, ARoundEndBringsTheNextRoundAndTheLastOneTheBattleResult) {
  NetClient client;
  loopback::GameServer server;
  server.ExpectConnect();
  loopback::ScriptedBattleServer scripted(server);
  scripted.mazeId = 7;
  scripted.SetRound(1, 2);
  scripted.SetHand(0, {110, 1, 1, {}});
  scripted.rounds = {{{{111, 1, 1, {}}, {112, 2, 1, {}}}, 20}};
  server.Start();
  std::vector<uint16_t> handled;
  NetHooks::Handled = [&](uint16_t id) {
    if (MainOf(id) == 5) handled.push_back(id);  // the battle's, time syncs aside
  };
  bool connected = false;
  client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { connected = true; });
  ASSERT_TRUE(client.Pump([&] { return connected; }));

  const uint16_t result = IdOf<NT::S2C_Battle_Zone_Round_Result>(), state = IdOf<NT::S2C_Battle_Zone_Change_State>(),
                 deck = IdOf<NT::S2C_Battle_Zone_Random_CardDeck>(), end = IdOf<NT::S2C_Battle_Zone_Battle_Result>();
  client.network->SendPVEBattleRoundEndResult(NT::BattleTeamType_Red, false, false);
  ASSERT_TRUE(client.Pump([&] { return handled.size() >= 4; }));
  EXPECT_EQ(handled, (std::vector<uint16_t>{result, state, state, deck}));
  EXPECT_EQ(scripted.HandAt(1).id, 111);  // slot 0 was taken
  EXPECT_EQ(scripted.HandAt(2).grade, 2);

  handled.clear();
  client.network->SendPVEBattleRoundEndResult(NT::BattleTeamType_Red, false, true);
  ASSERT_TRUE(client.Pump([&] { return server.Done(); }));
  ASSERT_TRUE(client.Pump([&] { return handled.size() >= 3; }));
  EXPECT_EQ(handled, (std::vector<uint16_t>{result, state, end}));
  EXPECT_EQ(scripted.RequestLines(), (std::vector<std::string>{"round end Red draw false perfect false",
                                                               "round end Red draw false perfect true"}));
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
  NetHooks::Handled = nullptr;
}

}  // namespace
}  // namespace tavoril
