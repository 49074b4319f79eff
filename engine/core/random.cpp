#include "engine/core/random.h"

namespace engine {

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 engine(0x7a5e11u);
  return engine;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Own reduction instead of std::uniform_int_distribution: the same seed gives the same
  // numbers with every standard library.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(Engine()() % span));
}

float Random::Value() { return static_cast<float>((Engine()() >> 11) * (1.0 / 9007199254740991.0)); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
