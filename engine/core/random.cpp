#include "engine/core/random.h"

namespace engine {

int RandomStream::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Own reduction instead of std::uniform_int_distribution: the same seed gives the same
  // numbers with every standard library.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(engine_() % span));
}

float RandomStream::Value() { return static_cast<float>((engine_() >> 11) * (1.0 / 9007199254740991.0)); }

float RandomStream::Range(float min, float max) { return min + (max - min) * Value(); }

RandomStream& Random::Stream() {
  static RandomStream stream;
  return stream;
}

void Random::Seed(uint64_t seed) { Stream().Seed(seed); }
int Random::Range(int min, int maxExclusive) { return Stream().Range(min, maxExclusive); }
float Random::Range(float min, float max) { return Stream().Range(min, max); }
float Random::Value() { return Stream().Value(); }

}  // namespace engine
