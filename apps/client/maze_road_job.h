#pragma once
// The runner's maze job, played against the loopback game server's maze script after the main
// job's sign-in: the mode panel's maze button, the maze screen, a stage unfolded and entered, the
// battle's rounds set up by automatic play and fought by the client itself, the result popup's
// close and "LobbyScene" again. The job only taps (by path, through the hit test) and watches: the
// log shows each battle state with its round, game time and fighters, and the job ends with one
// line naming the outcome, the stage's cleared mark and the lobby's counters before and after,
// then the lobby's visible tree.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "road_job.h"

namespace client {

class MazeRoadJob final : public RoadJob {
 public:
  static bool Runs(std::string_view job) { return job == "maze"; }

  bool Look(engine::World& world, std::deque<std::string>& taps) override;
  std::string WhereItStands(const engine::World& world) const override;
  void Finish() const override;

 private:
  struct Counters {
    int gold = 0, tickets = 0;
    std::vector<int32_t> cleared;
  };
  static std::optional<Counters> Read();
  void LookAtTheMaze(double now, std::deque<std::string>& taps);
  void LookAtTheBattle(engine::World& world, std::deque<std::string>& taps);

  std::optional<Counters> before_;
  std::optional<Counters> after_;
  double lobbyAt_ = -1, shownAt_ = -1, unfoldedAt_ = -1;
  bool mazeTapped_ = false, stageTapped_ = false, enterTapped_ = false;
  bool autoTapped_ = false, autoOn_ = false, closeTapped_ = false;
  bool inBattle_ = false;
  bool back_ = false;
  double backAt_ = 0;
  int state_ = -1, round_ = -1;
  std::string outcome_ = "no result";
};

}  // namespace client
