#pragma once
// The one seeded random source of the process; tests set its seed.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  // An integer in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  // A real number in [min, max].
  static float Range(float min, float max);
  // A real number in [0, 1].
  static float Value();

 private:
  static std::mt19937_64& Engine();
};

}  // namespace engine
