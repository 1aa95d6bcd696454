// Times a window program from its process start to the moment its shown
// window answers a message: its message loop runs then, so its first paint
// (UpdateWindow, before the loop) is done. The program is then closed as a
// user closes it.
//   start_to_idle.exe REPEATS CLASS "COMMAND LINE"
// prints one line per repeat: the milliseconds to idle.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "clock.h"

namespace {
struct Search {
  DWORD processId;
  const char* className;
  HWND found;
};

BOOL CALLBACK FindWindowOf(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (owner == search->processId && std::string(name) == search->className && IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: start_to_idle REPEATS CLASS \"COMMAND LINE\"\n");
    return 2;
  }
  for (int i = 0; i < std::atoi(argv[1]); ++i) {
    std::string command = argv[3];
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const double start = NowMs();
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
      return 1;
    // The first wait for input may come before the window (a program may
    // look at messages while it starts), so the window is looked for until
    // it is shown and answers.
    WaitForInputIdle(process.hProcess, 30000);
    Search search = {process.dwProcessId, argv[2], nullptr};
    DWORD_PTR answer = 0;
    while (!search.found ||
           !SendMessageTimeoutA(search.found, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer)) {
      if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0 || NowMs() - start > 30000) {
        std::fprintf(stderr, "no shown window of class %s\n", argv[2]);
        TerminateProcess(process.hProcess, 1);  // a later run would find it
        return 1;
      }
      search.found = nullptr;
      EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
      if (!search.found) Sleep(1);
    }
    const double idle = NowMs();
    PostMessageA(search.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf("%.3f\n", idle - start);
    std::fflush(stdout);
  }
  return 0;
}
