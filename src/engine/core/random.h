// The run's one random generator. Integer ranges exclude their maximum, float ranges include it; the same seed
// always gives the same sequence on every machine (no std:: distributions, whose results vary by library).
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed);
  uint64_t NextU64();

  // [min, max): returns min when max <= min.
  int32_t Range(int32_t min, int32_t max);
  // [min, max], both ends included.
  float Range(float min, float max);
  // [0, 1].
  float Value() { return Range(0.f, 1.f); }

 private:
  uint64_t state_[4];
};

}  // namespace engine
