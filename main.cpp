// The program block: seed the random source, take the first argument,
// choose the run. Any argument selects the window-less run.
#include <windows.h>

#include "core/command_line.h"
#include "core/failure.h"
#include "core/random_source.h"
#include "core/rotation_state.h"
#include "core/window_less_run.h"
#include "ui/main_window.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    SYSTEMTIME now;
    GetSystemTime(&now);
    SeedRandom(((now.wHour * 60u + now.wMinute) * 60u + now.wSecond) * 1000u + now.wMilliseconds);
    State.CommandArg = NormalizeCommandArg(FirstArgument(GetCommandLineA()));
    // With the editor open, the next picture is its to choose.
    if (IsNextPictureArg(State.CommandArg) && PassNextPictureToEditor()) return 0;
    if (!State.CommandArg.empty())
      RunWindowLess();
    else
      return RunWindow();
    return 0;
  } catch (...) {
    ReportFailureAndExit();
  }
}
