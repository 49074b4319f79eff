#pragma once
// The runner's cooperation job, played against the loopback game server after the main job's
// sign-in: "coop" opens the lobby's mode panel and its cooperation screen, opens a numbered room
// there, which the server's partner joins, plays the cooperation battle in "BattleScene" round by
// round and closes the result popup back to "LobbyScene". Like the match job it only taps (by
// path, through the hit test) and watches: the log shows the room, each battle state with its
// round and game time, and the job ends with one line naming the job, the outcome and the lobby's
// counters before and after, then the lobby's visible tree.
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "road_job.h"

namespace engine {
class World;
}

namespace client {

class CoopRoadJob final : public RoadJob {
 public:
  static bool Runs(std::string_view job) { return job == "coop"; }

  // One look after a frame: logs what changed and adds the taps the road has come to to `taps`;
  // true once the road is back in the lobby and has lingered there.
  bool Look(engine::World& world, std::deque<std::string>& taps) override;
  // Where the road stood, for a stall's failure line.
  std::string WhereItStands(const engine::World& world) const override;
  // The job's last line: its outcome and counters.
  void Finish() const override;

 private:
  struct Counters {
    int gold = 0, exp = 0, tickets = 0, bestRound = 0;
  };
  static std::optional<Counters> Read();
  void LookAtLobby(double now, std::deque<std::string>& taps);
  void LookAtBattle(engine::World& world, double now, std::deque<std::string>& taps);

  std::optional<Counters> before_;
  std::optional<Counters> after_;
  double lobbyAt_ = -1;
  double screenAt_ = -1;
  bool modeTapped_ = false, joinTapped_ = false, createTapped_ = false;
  bool closeTapped_ = false, inBattle_ = false, back_ = false;
  std::string room_;
  double backAt_ = 0;
  int state_ = -1, round_ = -1;
  std::string outcome_ = "no result";
};

}  // namespace client
