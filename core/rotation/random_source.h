// A run's pseudo-random source: seeded once by the run that owns it, and
// handed to the choices that draw from it.
#pragma once

#include <cstdint>
#include <random>

class RandomSource {
 public:
  explicit RandomSource(uint32_t seed) : engine_(seed) {}

  // An integer uniformly distributed over 0 to 1023.
  int Draw1024();

 private:
  std::mt19937 engine_;
};
