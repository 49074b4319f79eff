// A whole maze round fought on the client: the zone entered over the loopback server, a monster
// created, the own fighter entered and the round played by the characters' own AI until the
// client reports the outcome to the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/flow/battle_manager.h"
#include "engine/core/random.h"
#include "testing/battle_recording.h"
#include "testing/maze_round.h"
#include "tests/battle/flow/lockstep_server.h"
#include "tests/net/net_fixture.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using replay::MazeCast;

constexpr int32_t kA = 1, kM = 51;

// Own melee A on 7, monster M on 17.
MazeCast Duel(int32_t critical = 0, std::optional<uint64_t> seed = std::nullopt) {
  MazeCast cast;
  cast.own = {{kA, 7, 200}};
  cast.monsters = {{kM, 17, 100}};
  cast.critical = critical;
  cast.seed = seed;
  return cast;
}

struct MazeRun {
  std::vector<replay::StepDigest> digests;
  std::vector<int32_t> reportFrames;
  std::vector<loopback::ReceivedFrame> serverRead;
};

MazeRun RunMaze(const MazeCast& cast, const std::function<void(replay::BattleReplay&)>& afterStep = {}) {
  MazeRun run;
  const replay::Recording recording = replay::MazeRound(cast);
  NetClient client;
  LockstepServer lockstep(recording);
  Connect(client, lockstep.server);
  {
    replay::BattleReplay battle(client.world, recording, [&](const auto& frames) { lockstep.Feed(frames); });
    while (!battle.Done()) {
      battle.Step();
      run.digests.push_back(battle.Digest());
      if (afterStep) afterStep(battle);
    }
    run.reportFrames = battle.FramesSent(MessageTraits<NT::C2S_Battle_Zone_Pve_Round_End>::id);
  }
  EXPECT_TRUE(client.Pump([&] { return lockstep.server.Done(); }));
  EXPECT_TRUE(lockstep.server.Failures().empty());
  const uint16_t report = MessageTraits<NT::C2S_Battle_Zone_Pve_Round_End>::id;
  EXPECT_TRUE(client.Pump([&] {
    for (const auto& f : lockstep.server.Received())
      if (f.id == report) return true;
    return false;
  }));
  run.serverRead = lockstep.server.Received();
  ObjectPoolManager::Reset();
  return run;
}

// By hand, with the fixed step of 0.125 s as the frame and frames counted as the harness counts
// them (the state after that many frames): the fighters' entry queues Play and the server's Play
// follows it, so Play starts on frame 125 and its fight banner holds the manager's steps to frame
// 133; 1 s after that Play the characters may act, from frame 134. Frame 135 is the AI's first
// step: M (listed first) has A two rows away, within its range 2, and starts an attack; A is out of
// its range 1 and sets off for 12. The server's Play is taken on that same step and holds the
// manager for its banner up to frame 143, while A's walk, which is the character's own, goes on: 5.25
// at one cell a second is 0.65625 a step, half-way (the cell becomes 12) on frame 139, all the way
// after 8 moves, and the arrival (within 0.2, checked before moving) on frame 143, where A starts
// its attack at once. From frame 144 both attack timers count 0.125 a step: a hit at 0.5 (4 steps),
// the next attack at 1.0 (8 steps), so both hit on frames 147, 155 and 163. Each
// such step M hits first (10), then A (40): M has 60, 20, then 0 and dies with A at 170 after 3 of
// M's hits. The next step sees the outcome and reports it; the harness records sends by the frame
// number of the step they leave in, 163.
TEST(MazeRound, TheFighterWalksUpHitsThreeTimesAndTheWinIsReported) {
  struct Seen {
    int32_t frame, aHp, aCell;
    CharacterState aState;
    int32_t mHp;
    CharacterState mState;
    bool operator==(const Seen&) const = default;
  };
  const std::vector<Seen> want{
      {134, 200, 7, CharacterState::IDLE, 100, CharacterState::IDLE},
      {135, 200, 7, CharacterState::FOLLOW, 100, CharacterState::ATTACK},
      {138, 200, 7, CharacterState::FOLLOW, 100, CharacterState::ATTACK},
      {139, 200, 12, CharacterState::FOLLOW, 100, CharacterState::ATTACK},
      {142, 200, 12, CharacterState::FOLLOW, 100, CharacterState::ATTACK},
      {143, 200, 12, CharacterState::ATTACK, 100, CharacterState::ATTACK},
      {146, 200, 12, CharacterState::ATTACK, 100, CharacterState::ATTACK},
      {147, 190, 12, CharacterState::ATTACK, 60, CharacterState::ATTACK},
      {154, 190, 12, CharacterState::ATTACK, 60, CharacterState::ATTACK},
      {155, 180, 12, CharacterState::ATTACK, 20, CharacterState::ATTACK},
      {162, 180, 12, CharacterState::ATTACK, 20, CharacterState::ATTACK},
      {163, 170, 12, CharacterState::ATTACK, 0, CharacterState::DIE},
  };
  std::vector<Seen> seen;
  MazeRun run = RunMaze(Duel(), [&](replay::BattleReplay& battle) {
    const BattleCharacter* a = battle.Character(kA);
    const BattleCharacter* m = battle.Character(kM);
    const bool watched = std::ranges::any_of(want, [&](const Seen& w) { return w.frame == battle.Frame(); });
    if (a && m && watched) seen.push_back({battle.Frame(), a->HP, a->CurrentIndex(), a->State, m->HP, m->State});
  });
  ASSERT_EQ(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].frame);
    EXPECT_EQ(seen[i], want[i]);
  }
  EXPECT_EQ(run.reportFrames, std::vector<int32_t>{163});
  int reports = 0;
  for (const loopback::ReceivedFrame& f : run.serverRead) {
    if (f.id != MessageTraits<NT::C2S_Battle_Zone_Pve_Round_End>::id) continue;
    ++reports;
    const auto& m = *flatbuffers::GetRoot<NT::C2S_Battle_Zone_Pve_Round_End>(f.payload.data());
    EXPECT_EQ(m.WinTeam(), NT::BattleTeamType_Red);
    EXPECT_FALSE(m.Draw());
    EXPECT_FALSE(m.Perfect());
  }
  EXPECT_EQ(reports, 1);
}

TEST(MazeRound, OneSeedReplaysStepForStepWhateverTheProcessWideSourceDraws) {
  const MazeCast chancy = Duel(50, 7);
  MazeRun first = RunMaze(chancy);
  MazeRun second = RunMaze(chancy);
  // Visual draws from the process-wide source between the steps must not reach the fight.
  MazeRun drawing = RunMaze(chancy, [](replay::BattleReplay&) { (void)engine::Random::Range(0, 100); });
  ASSERT_EQ(first.reportFrames.size(), 1u);
  EXPECT_EQ(replay::FirstDifference(first.digests, second.digests), std::nullopt);
  EXPECT_EQ(replay::FirstDifference(first.digests, drawing.digests), std::nullopt);
  EXPECT_EQ(second.reportFrames, first.reportFrames);
  EXPECT_EQ(drawing.reportFrames, first.reportFrames);

  MazeRun otherSeed = RunMaze(Duel(50, 8));
  EXPECT_NE(replay::FirstDifference(first.digests, otherSeed.digests), std::nullopt);
}

}  // namespace
}  // namespace tavoril
