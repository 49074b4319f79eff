// The battle simulator's own scene on the sample tables, with a game server connected: the round
// runs to its outcome, nothing reaches the server, and the transcript follows the seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../net/net_fixture.h"
#include "app/address_config.h"
#include "app/pool/object_pool_manager.h"
#include "devtools/simulate_manager.h"
#include "devtools/simulate_round.h"
#include "engine/core/random.h"
#include "testing/process_state.h"
#include "testing/sample_data.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;

class SimulatedSampleRound : public ::testing::Test {
 protected:
  void SetUp() override {
    process_state::Forget();
    saved_ = AddressConfig::builtinFolder;
  }
  void TearDown() override {
    AddressConfig::builtinFolder = saved_;
    ObjectPoolManager::Reset();
    process_state::Forget();
  }

  static SimulateRoundReport Round(engine::TestWorld& world, uint64_t seed) {
    engine::Random::Seed(seed);
    EXPECT_TRUE(world.LoadScene(std::string(SimulateManager::kSceneName)));
    world.Step();
    return SimulateRound::Run(world);
  }

  std::filesystem::path saved_;
};

TEST_F(SimulatedSampleRound, SendsNothingToTheConnectedServerAndRepeatsWithItsSeed) {
  NetClient client;
  SimulateRound::UseSampleTexts(sample::SourceDir() / "sample", client.world.DataFolder() / "texts");
  loopback::GameServer server;
  // The first frame after the connection must be the one the test sends once the rounds are over.
  server.ExpectConnect().Expect<NT::C2S_Battle_Zone_DrawCard_Effect_Complete>();
  server.Start();
  bool ended = false;
  client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { ended = true; });
  ASSERT_TRUE(client.Pump([&] { return ended; }));

  const SimulateRoundReport first = Round(client.world, 42);
  ASSERT_FALSE(first.timedOut) << first.lines.back();
  EXPECT_FALSE(first.outcome.empty());
  EXPECT_GT(first.lines.size(), 8u);
  const SimulateRoundReport again = Round(client.world, 42);
  EXPECT_EQ(again.lines, first.lines);
  // The ids follow the seed: the opening lines (the teams) differ for another one.
  bool otherIds = false;
  for (uint64_t seed : {7u, 8u, 9u}) {
    const SimulateRoundReport other = Round(client.world, seed);
    otherIds |= std::vector<std::string>(other.lines.begin(), other.lines.begin() + 4) !=
                std::vector<std::string>(first.lines.begin(), first.lines.begin() + 4);
  }
  EXPECT_TRUE(otherIds);

  ASSERT_TRUE(client.Login().IsSessionConnected());
  client.network->SendBattleZoneDrawCardEffectComplete();
  EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
}

}  // namespace
}  // namespace tavoril
