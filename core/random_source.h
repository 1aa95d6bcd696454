// The program's one pseudo-random source, seeded once per process.
#pragma once

#include <cstdint>

void SeedRandom(uint32_t seed);

// An integer uniformly distributed over 0 to 1023.
int Draw1024();
