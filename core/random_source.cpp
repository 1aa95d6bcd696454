#include "core/random_source.h"

#include <random>

namespace {
std::mt19937& Engine() {
  static std::mt19937 engine;
  return engine;
}
DrawSource override_source = nullptr;
}  // namespace

void SeedRandom(uint32_t seed) { Engine().seed(seed); }

int Draw1024() {
  if (override_source) return override_source();
  // 1024 divides 2^32: the low ten bits of the engine's output are uniform.
  return static_cast<int>(Engine()() & 1023u);
}

void SetDrawSource(DrawSource source) { override_source = source; }
