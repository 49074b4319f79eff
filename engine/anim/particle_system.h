#pragma once
// The emitter part of the particle model that effect templates configure: its bursts. Headless
// runs draw nothing; the counts are what the game sets and tests read.
#include <vector>

#include "engine/core/object.h"

namespace engine::anim {

class ParticleSystem final : public Component {
 public:
  struct Burst {
    float time = 0;
    int count = 0;
  };
  std::vector<Burst> bursts;
};

}  // namespace engine::anim
