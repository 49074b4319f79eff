#pragma once
// The runner's job "tutorial-bot": the tutorial battle against the bot played through, with no
// server, on the virtual clock. The sample's player (sample/tutorial/tutorial_bot_player.json,
// read through the normal user-data reply) enters "BattleScene" in tutorial mode with the
// autopilot playing the overlay by hit test; the log shows the battle's own lines, each death,
// each autopilot gesture and each request as not sent. It succeeds once the win's close has
// brought the player back to "LobbyScene"; a run that gets there no later than the limit in game
// seconds fails with a line naming the stall: the last scene, the round, and what waited.
#include <cstdint>
#include <filesystem>

namespace engine {
class World;
}

namespace client {

struct TutorialBotJobOptions {
  static constexpr double kStallSeconds = 900;

  std::filesystem::path sample;  // the sample folder
  std::filesystem::path data;    // the data folder; the job's texts go under it
  uint64_t seed = 1;
  double limitSeconds = kStallSeconds;
};

// The process's exit status: 0 at the win's "LobbyScene", 1 on a failure or a stall.
int RunTutorialBotJob(engine::World& world, const TutorialBotJobOptions& options);

}  // namespace client
