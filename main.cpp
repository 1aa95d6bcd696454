// The program block: seed the random source, take the first argument,
// choose the run and how its change shows. Any argument selects the
// window-less run.
#include <windows.h>

#include <string>

#include "core/runs/change_at_logon.h"
#include "core/runs/command_line.h"
#include "core/platform/failure.h"
#include "core/rotation/random_source.h"
#include "core/runs/window_less_run.h"
#include "ui/failure_report.h"
#include "ui/main_window.h"
#include "ui/questions.h"

namespace {

int Run() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  RandomSource random(((now.wHour * 60u + now.wMinute) * 60u + now.wSecond) * 1000u + now.wMilliseconds);
  const std::string arg = NormalizeCommandArg(FirstArgument(GetCommandLineA()));
  if (arg.empty()) return RunWindow(random);
  // The setup program's last step: the change turned on, nothing read.
  if (IsChangeAtLogonArg(arg)) {
    TurnOnChangeAtLogon();
    return 0;
  }
  const RunStart start = arg == ScheduledRunArg   ? RunStart::Scheduled
                         : IsNextPictureArg(arg) ? RunStart::NextPicture
                                                 : RunStart::Asked;
  // The scheduled run stays away while the editor is open: its closing
  // saves the list and makes its own choice. With the editor open, the
  // next picture is the editor's to choose, in its own list.
  if (start == RunStart::Scheduled && EditorWindowOpen()) return 0;
  if (start == RunStart::NextPicture && PassNextPictureToEditor()) return 0;
  // The run has no window: its reports are task-modal boxes of their own.
  RunWindowLess(start, ApplyModeOf(arg),
                {[](const std::string&, const std::wstring& name, const Failure& failure) {
                   return ReportPictureFailureAndAsk(nullptr, name, failure);
                 },
                 AskToRemoveMissingPictures, [](NothingShown why) { ReportNothingShown(nullptr, why); }},
                random);
  return 0;
}

}  // namespace

// A failure that leaves the program's block ends the run, in the
// last-resort report.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return Guarded(nullptr, [] { return EndingTheRun(Run); });
}
