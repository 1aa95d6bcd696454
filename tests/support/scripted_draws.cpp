#include "support/scripted_draws.h"

#include <gtest/gtest.h>

#include <deque>

namespace {
std::deque<int> script;
int taken = 0;
int unscripted = 0;
}  // namespace

void ScriptDraws(std::vector<int> values) {
  script.assign(values.begin(), values.end());
  taken = 0;
  unscripted = 0;
}

bool ScriptedDrawsAllTaken() { return script.empty(); }

int ScriptedDrawsTaken() { return taken; }

int ScriptedDraw() {
  ++taken;
  if (script.empty()) {
    if (unscripted == 0) ADD_FAILURE() << "more draws than scripted";
    return unscripted++ % 1024;
  }
  const int r = script.front();
  script.pop_front();
  return r;
}
