// The draws a test scripts for the program's generator, handed in through
// SetDrawSource(ScriptedDraw): answered in order; past the script a draw
// fails the test (once) and answers every value in turn, so that a draw
// loop still ends.
#pragma once

#include <vector>

// The values the next draws answer, in order; the count of draws taken
// begins again.
void ScriptDraws(std::vector<int> values);
// Every scripted value was drawn.
bool ScriptedDrawsAllTaken();
// The draws made since the script was set, past it too.
int ScriptedDrawsTaken();
// The draw source itself.
int ScriptedDraw();
