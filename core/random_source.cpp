#include "core/random_source.h"

#include <random>

#include "core/system_seam.h"

namespace {
std::mt19937& Engine() {
  static std::mt19937 engine;
  return engine;
}
}  // namespace

void SeedRandom(uint32_t seed) { Engine().seed(seed); }

int Draw1024() { return NextDraw1024(Engine()); }
