// What a fuzz target checks besides the sanitizers: a property that must
// hold for every input. One that does not ends the run with the property's
// words, and libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void MustHold(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "Does not hold: %s\n", what);
  std::abort();
}
