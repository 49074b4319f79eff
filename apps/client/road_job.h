#pragma once
// A runner job that walks on from the main job's sign-in against the loopback game server: after
// each frame it looks at the world, logs what changed and queues the taps it has come to.
#include <deque>
#include <string>

namespace engine {
class World;
}

namespace client {

class RoadJob {
 public:
  virtual ~RoadJob() = default;
  // True once the road is back in the lobby and has lingered there.
  virtual bool Look(engine::World& world, std::deque<std::string>& taps) = 0;
  // Where the road stood, for a stall's failure line.
  virtual std::string WhereItStands(const engine::World& world) const = 0;
  // The job's last line: its outcome and counters (the runner prints the lobby's dump after it).
  virtual void Finish() const = 0;
};

}  // namespace client
