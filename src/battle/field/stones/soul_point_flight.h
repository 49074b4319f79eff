#pragma once
// Soul points on their way to a stone, riding a pooled particle flight. They are credited when the
// particles land, and equally when the effect leaves before that (given back to its pool, reset
// with it, or gone with its scene), so that no flight loses them; either way once.
#include <functional>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace tavoril {

namespace Effects {
class ParticleMovement;
}

class SoulPointFlight final : public engine::Component {
 public:
  // Flies `mover`'s particles to `destination`. `credit` runs exactly once; `landed` runs after it
  // only when the particles arrive.
  static void Start(Effects::ParticleMovement& mover, engine::Handle<engine::Object> destination,
                    std::function<void()> credit, std::function<void()> landed);

 protected:
  void OnDisable() override;

 private:
  // Runs the pending credit; false when there was none.
  bool Credit();

  std::function<void()> credit_;
};

}  // namespace tavoril
