#pragma once
// The runner's battle jobs, played against the loopback game server after the main job's sign-in:
// "match" takes the lobby's battle button, waits through the matching overlay, plays the server's
// matched battle in "BattleScene" and closes the result popup back to "LobbyScene". In each card
// phase it drags a card from the hand onto an empty cell of the player's half, as a finger would
// (pointer events through the hit test), then taps the timer's skip. Otherwise it only taps (by
// path) and watches: the log shows each battle state with its round and game time, each card
// placed, each fall of an energy gauge, and the job ends with one line naming the job, the outcome
// and the lobby's counters before and after, then the lobby's visible tree.
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "road_job.h"

namespace engine {
class World;
}

namespace client {

class BattleRoadJob : public RoadJob {
 public:
  // The jobs this runs; others are not battle jobs.
  static bool Runs(std::string_view job);

  explicit BattleRoadJob(std::string job);

  // One look after a frame: logs what changed and adds the taps the road has come to to `taps`;
  // true once the road is back in the lobby and has lingered there.
  bool Look(engine::World& world, std::deque<std::string>& taps);
  // Where the road stood, for a stall's failure line.
  std::string WhereItStands(const engine::World& world) const;
  // The job's last line: its outcome and counters.
  void Finish() const override;

 private:
  struct Counters {
    int gold = 0, trophies = 0, exp = 0;
  };
  static std::optional<Counters> Read();
  // The card phase's placement: a drag queued a pointer event a frame, then the skip's tap.
  void PlaceCard(std::deque<std::string>& taps);
  void WatchGauges();

  std::string job_;
  std::optional<Counters> before_;
  std::optional<Counters> after_;
  double lobbyAt_ = -1;
  bool battleTapped_ = false, closeTapped_ = false;
  bool inBattle_ = false;
  bool back_ = false;
  double backAt_ = 0;
  int state_ = -1, round_ = -1;
  std::string outcome_ = "no result";
  std::vector<engine::Vec2> dragMoves_;  // the drag's points still to go; the first presses, the last releases
  bool dragPressed_ = false;
  int placedRound_ = 0;                  // the round whose card was dropped
  int placingSlot_ = -1, placingCell_ = -1, placingCard_ = -1;
  float myGauge_ = -1, enemyGauge_ = -1;
};

}  // namespace client
