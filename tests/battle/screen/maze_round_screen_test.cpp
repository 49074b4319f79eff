// A maze round fought on the client with the battle's own screen: what the screen dump shows, and
// in which order, from the zone's enter to the round's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "app/assets/prefab_const_data.h"
#include "battle/screen/battle_ui.h"
#include "engine/io/files.h"
#include "engine/ui/ui_dump.h"
#include "protocol/messages.h"
#include "testing/battle_recording.h"
#include "testing/maze_round.h"
#include "testing/sample_data.h"
#include "tests/battle/flow/lockstep_server.h"
#include "tests/net/net_fixture.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;

// The maze round with a card phase of 15 s before its fight, as the server opens each round.
replay::Recording WithCardPhase(replay::Recording r) {
  auto at = std::find_if(r.received.begin(), r.received.end(),
                         [](const replay::RecordedFrame& f) { return f.frame > replay::kMazeCreateFrame; });
  r.received.insert(at,
                    {replay::kMazeCreateFrame, BuildMessage<NT::S2C_Battle_Zone_Change_State>([](auto& b) {
                       return NT::CreateS2C_Battle_Zone_Change_State(b, NT::BattleGameState_Wait, 1, 15, 0);
                     })});
  return r;
}

TEST(MazeRoundScreen, TheDumpShowsGaugesIntroRoundTimerAndBannersInOrder) {
  replay::Recording recording = replay::AtStep(WithCardPhase(replay::MazeRound(replay::MazeLines(1))), 0.02f);
  recording.realScreen = true;
  NetClient client;
  if (auto names = engine::io::ReadFile(sample::SourceDir() / "sample/content/Table/PREFAB_CONST_DATA.json"))
    PrefabConstData::SetData(*names);
  LockstepServer lockstep(recording);
  Connect(client, lockstep.server);
  // Each mark's first frame in the dump.
  const std::vector<std::pair<std::string, std::string>> marks{
      {"soul", "text SoulInfoText \"0/5\""}, {"gauges", "text EnergyText \"1000/1000\""},
      {"boss intro", "\"BOSS ROUND\""},      {"round text", "text RoundText \"1 Round\""},
      {"round banner", "\"NORMAL ROUND\""},  {"card time", "text BattleTime \"15\""},
      {"fight intro", "\"FIGHT\""},          {"battle time", "text BattleTime \"01\""}};
  std::map<std::string, int32_t> firstSeen;
  std::string lastDump;
  {
    replay::BattleReplay battle(client.world, recording, [&](const auto& frames) { lockstep.Feed(frames); });
    while (!battle.Done()) {
      battle.Step();
      lastDump = engine::ui::DumpVisibleTree();
      for (auto& [name, text] : marks)
        if (!firstSeen.count(name) && lastDump.find(text) != std::string::npos)
          firstSeen[name] = battle.Frame();
    }
  }
  PrefabConstData::dic.clear();
  for (auto& [name, text] : marks)
    ASSERT_TRUE(firstSeen.count(name)) << name << " never showed:\n" << lastDump;
  EXPECT_LE(firstSeen["soul"], firstSeen["gauges"]);  // the energy counts up over its first steps
  EXPECT_LT(firstSeen["gauges"], firstSeen["boss intro"]);
  EXPECT_LT(firstSeen["boss intro"], firstSeen["round text"]);
  EXPECT_EQ(firstSeen["round text"], firstSeen["round banner"]);
  EXPECT_LE(firstSeen["round banner"], firstSeen["card time"]);
  EXPECT_LT(firstSeen["card time"], firstSeen["fight intro"]);
  EXPECT_LT(firstSeen["fight intro"], firstSeen["battle time"]);
}

}  // namespace
}  // namespace tavoril
