// Window-less runs of the real Murivo.exe as the fault tests make them:
// one or many at once, answered by a rule rather than a script, killed on
// purpose at a moment or a time, each judged by how it ended and printed
// as figures.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/murivo_driver.h"

// A run that is still going this long after its start is a hang, killed.
inline constexpr DWORD kHangMs = 20000;

// The only boxes a run without a window has: the question about missing
// pictures (Yes and No), the question about a picture that cannot be shown
// (Yes and No) and the last-resort report (OK alone). The cases cannot say
// in advance which of them each run meets; any other box fails the test.
// The questions name the entries as read, and a damaged file's name may
// hold a zero byte, where the box's text ends: only its head is sure. (A
// name of 2 MB makes a text no pattern should be run over.)
enum class WindowLessKind { kNone, kQuestion, kPictureQuestion, kReport };
WindowLessKind KindOf(const BoxSeen& box);

// The answer to the question about missing pictures (IDYES or IDNO); the
// question about a picture that cannot be shown is always answered No
// (the picture stays, shown), the last-resort report by its OK.
int AnswerYes(const BoxSeen&);
int AnswerNo(const BoxSeen&);

// A window-less run in the folder (its path with the final backslash),
// without the debugger, its boxes answered: the question by `rule`, the
// report by OK, any other box closed as a failure of the test.
std::unique_ptr<ProgramRun> StartWindowLess(const std::string& folder, const std::string& tail,
                                            const AnswerRule& rule);

// Serves the runs until all have ended; a run that is still going after
// kHangMs is killed and counted. killAtMs: a run is killed that long after
// its start (each its own moment; 0 for none). The hangs.
int ServeUntilEnd(std::vector<std::unique_ptr<ProgramRun>>& runs, const std::vector<DWORD>& killAtMs = {});

struct Ended {
  DWORD exitCode;
  std::vector<BoxSeen> boxes;
  int hangs;
  size_t peakMemory = 0;
};
// How a run that has ended ended.
Ended EndOf(const ProgramRun& run, int hangs = 0);

Ended RunOnce(const std::string& folder, const std::string& tail, const AnswerRule& rule, DWORD killAtMs = 0);

// A run killed the moment `when` holds, or `delayUs` microseconds after:
// the save lasts a few milliseconds, too short to be met by a time alone.
// killed is false when the run ended before. Its boxes are not answered.
struct KilledRun {
  Ended ended;
  bool killed;
};
KilledRun RunUntil(const std::string& folder, const std::string& tail, const std::function<bool()>& when,
                   int64_t delayUs);

// An ordinary end: exit code 0, or 1 after the one last-resort report. A
// crash ends otherwise (an exception code, std::terminate's 3).
bool EndedInItsOwnWay(const Ended& ended);

// The run's memory stayed under 64 MB, printed as seen. A run whose
// memory could not be read at all fails: nothing was measured.
bool UsedBoundedMemory(const Ended& e, const char* what);

// The line each fault test prints of its cases.
void PrintFigures(const char* what, int tried, int crashes, int hangs, int lost);
