// Times a window program from its process start to the moment it first
// waits for input, which is after its window was shown and painted: the
// system holds WaitForInputIdle until the new process's message loop finds
// nothing left to do. The program is then closed as a user closes it.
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
    if (DWORD waited = WaitForInputIdle(process.hProcess, 30000); waited != 0) {
      std::fprintf(stderr, "no idle: %lu\n", static_cast<unsigned long>(waited));
      return 1;
    }
    const double idle = NowMs();
    Search search = {process.dwProcessId, argv[2], nullptr};
    EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
      std::fprintf(stderr, "no window of class %s\n", argv[2]);
      return 1;
    }
    PostMessageA(search.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf("%.3f\n", idle - start);
    std::fflush(stdout);
  }
  return 0;
}
