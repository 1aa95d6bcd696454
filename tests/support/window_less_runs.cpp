#include "support/window_less_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>

#include "support/program_boxes.h"

WindowLessKind KindOf(const BoxSeen& box) {
  if (box.caption == "Murivo" && box.text.rfind(kMissingPicturesHead, 0) == 0) return WindowLessKind::kQuestion;
  if (box.caption == "Murivo" && box.text.rfind(kPictureFailureHead, 0) == 0) return WindowLessKind::kPictureQuestion;
  // The report's line of the failure, under the line of what the program
  // was doing where there is one; the message after it may be of any
  // length.
  static const std::regex report("(Не удалось [^\n]+\\.\n)?Exception \\w+ in module Murivo\\.exe at [0-9A-F]{8}\\.");
  const size_t first = box.text.find('\n');
  const size_t line = first != std::string::npos && box.text.rfind("Exception ", 0) != 0 ? box.text.find('\n', first + 1)
                                                                                        : first;
  if (box.caption == "Application Error" && line != std::string::npos &&
      std::regex_match(box.text.substr(0, line), report))
    return WindowLessKind::kReport;
  return WindowLessKind::kNone;
}

int AnswerYes(const BoxSeen&) { return IDYES; }
int AnswerNo(const BoxSeen&) { return IDNO; }

std::unique_ptr<ProgramRun> StartWindowLess(const std::string& folder, const std::string& tail,
                                            const AnswerRule& rule) {
  const AnswerRule answer = [rule](const BoxSeen& seen) {
    switch (KindOf(seen)) {
      case WindowLessKind::kQuestion:
        EXPECT_EQ(seen.buttons, static_cast<UINT>(MB_YESNO)) << "The question shows other buttons: " << Describe(seen);
        return rule(seen);
      case WindowLessKind::kPictureQuestion:
        EXPECT_EQ(seen.buttons, static_cast<UINT>(MB_YESNO)) << "The question shows other buttons: " << Describe(seen);
        return IDNO;
      case WindowLessKind::kReport:
        EXPECT_EQ(seen.buttons, static_cast<UINT>(MB_OK)) << "The report shows other buttons: " << Describe(seen);
        return IDOK;
      case WindowLessKind::kNone:
        break;
    }
    ADD_FAILURE() << "Unexpected message box: " << Describe(seen) << " (closed by the test)";
    return seen.hasNo ? IDNO : seen.hasOk ? IDOK : IDCANCEL;
  };
  return std::make_unique<ProgramRun>(
      folder, tail, RunOptions{.answer = answer, .readIcons = false, .traceSystemParameters = false});
}

int ServeUntilEnd(std::vector<std::unique_ptr<ProgramRun>>& runs, const std::vector<DWORD>& killAtMs) {
  int hangs = 0;
  for (;;) {
    bool any = false;
    for (size_t i = 0; i < runs.size(); ++i) {
      ProgramRun& run = *runs[i];
      if (!run.Running()) continue;
      any = true;
      run.ServeBoxes();
      if (i < killAtMs.size() && killAtMs[i] && run.Elapsed() >= killAtMs[i]) run.Kill();
      if (run.Running() && run.Elapsed() > kHangMs) {
        ++hangs;
        ADD_FAILURE() << "a run hung";
        run.Kill();
      }
    }
    if (!any) return hangs;
    Sleep(1);
  }
}

Ended EndOf(const ProgramRun& run, int hangs) { return {run.ExitCode(), run.Boxes(), hangs, run.PeakMemory()}; }

Ended RunOnce(const std::string& folder, const std::string& tail, const AnswerRule& rule, DWORD killAtMs) {
  std::vector<std::unique_ptr<ProgramRun>> runs;
  runs.push_back(StartWindowLess(folder, tail, rule));
  const int hangs = ServeUntilEnd(runs, {killAtMs});
  return EndOf(*runs[0], hangs);
}

KilledRun RunUntil(const std::string& folder, const std::string& tail, const std::function<bool()>& when,
                   int64_t delayUs) {
  const std::unique_ptr<ProgramRun> started = StartWindowLess(folder, tail, AnswerNo);
  ProgramRun& run = *started;
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  while (run.Running() && run.Elapsed() < kHangMs) {
    if (!when()) continue;
    QueryPerformanceCounter(&start);
    do QueryPerformanceCounter(&now);
    while ((now.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart < delayUs);
    const bool killed = run.Running();
    run.Kill();
    return {{run.ExitCode(), run.Boxes(), 0}, killed};
  }
  const int hangs = run.Running() ? 1 : 0;
  if (hangs) {
    ADD_FAILURE() << "a run hung";
    run.Kill();
  }
  return {{run.ExitCode(), run.Boxes(), hangs}, false};
}

bool EndedInItsOwnWay(const Ended& ended) {
  if (ended.exitCode == 0) return true;
  if (ended.exitCode != 1 || ended.boxes.empty()) return false;
  const BoxSeen& last = ended.boxes.back();
  return KindOf(last) == WindowLessKind::kReport;
}

bool UsedBoundedMemory(const Ended& e, const char* what) {
  if (e.peakMemory == 0) {
    ADD_FAILURE() << what << ": the run's memory counters could not be read";
    return false;
  }
  std::printf("%s: at most %zu MB used\n", what, e.peakMemory >> 20);
  EXPECT_LT(e.peakMemory, size_t{64} << 20);
  return e.peakMemory < (size_t{64} << 20);
}

void PrintFigures(const char* what, int tried, int crashes, int hangs, int lost) {
  std::printf("fault suite, %s: %d cases tried, %d crashes, %d hangs, %d files lost\n", what, tried, crashes, hangs,
              lost);
  std::fflush(stdout);
}
