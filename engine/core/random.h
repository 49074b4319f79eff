#pragma once
// Seeded random sources. `Random` is the process-wide one (visual draws: glitches, shakes);
// a `RandomStream` is a source of its own, so that a fight's rolls depend only on its seed and
// never shift when some visual draws one more number.
#include <cstdint>
#include <random>

namespace engine {

class RandomStream {
 public:
  explicit RandomStream(uint64_t seed = 0x7a5e11u) : engine_(seed) {}

  void Seed(uint64_t seed) { engine_.seed(seed); }
  // An integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // A real number in [min, max].
  float Range(float min, float max);
  // A real number in [0, 1].
  float Value();

 private:
  std::mt19937_64 engine_;
};

class Random {
 public:
  static void Seed(uint64_t seed);
  static int Range(int min, int maxExclusive);
  static float Range(float min, float max);
  static float Value();

 private:
  static RandomStream& Stream();
};

}  // namespace engine
