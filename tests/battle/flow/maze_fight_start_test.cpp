// How a maze fight starts: the fighters' entry queues a Play of its own and the server's Play
// follows it, so the state machine takes Play twice; the round's first step comes on the step
// that takes the second one, while its fight banner is only starting.
#include <gtest/gtest.h>

#include <vector>

#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/flow/battle_manager.h"
#include "testing/battle_recording.h"
#include "testing/maze_round.h"
#include "testing/recording_battle_ui.h"
#include "tests/net/net_fixture.h"

namespace tavoril {
namespace {

struct FightStart {
  std::vector<int32_t> bannerFrames;  // frames on which a fight banner started
  int32_t firstMove = -1;             // the first frame on which a character left its place
  std::vector<float> clocks;          // the battle clock after each frame, from the first banner on
};

FightStart Watch() {
  FightStart seen;
  NetClient client;
  {
    replay::BattleReplay battle(client.world, replay::MazeRound(replay::MazeLines(1)));
    while (!battle.Done()) {
      battle.Step();
      if (!BattleManager::Exists()) continue;
      if (battle.UI().CountOf("PlayRoundFightEffect") > seen.bannerFrames.size())
        seen.bannerFrames.push_back(battle.Frame());
      if (!seen.bannerFrames.empty()) seen.clocks.push_back(battle.Manager().fBattlePlayTime);
      if (seen.firstMove >= 0) continue;
      for (const auto& handle : battle.Manager().m_listCharacterInfo)
        if (const BattleCharacter* c = handle.get();
            c && (c->State == CharacterState::FOLLOW || c->State == CharacterState::ATTACK))
          seen.firstMove = battle.Frame();
    }
  }
  ObjectPoolManager::Reset();
  return seen;
}

TEST(MazeFightStart, PlayIsTakenTwiceAndTheRoundStepsOnceAsTheSecondFightBannerStarts) {
  const FightStart seen = Watch();
  const int32_t kBannerSteps = static_cast<int32_t>(RecordingBattleUI::kFightSeconds / replay::Recording::kStep);
  ASSERT_EQ(seen.bannerFrames.size(), 2u);
  // The second Play waits behind the first one's banner and is taken on the step after it.
  EXPECT_EQ(seen.bannerFrames[1] - seen.bannerFrames[0], kBannerSteps + 1);
  // That step still runs the round: the first Play's second has passed, and the new banner holds
  // only the steps after it.
  EXPECT_EQ(seen.firstMove, seen.bannerFrames[1]);
  // A second after the second Play the round's clock starts again from 0.
  const size_t restart = static_cast<size_t>(seen.bannerFrames[1] - seen.bannerFrames[0] + kBannerSteps);
  ASSERT_GT(seen.clocks.size(), restart + 1);
  EXPECT_GT(seen.clocks[restart - 1], 0.0f);
  EXPECT_EQ(seen.clocks[restart], 0.0f);
}

}  // namespace
}  // namespace tavoril
