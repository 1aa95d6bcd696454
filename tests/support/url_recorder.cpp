// Stands in for the browser and the mail program: the shell's open action
// starts it with the target, which it appends as one line to the file that
// MURIVO_URL_LOG names.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  char log[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("MURIVO_URL_LOG", log, sizeof log)) return 1;
  std::string target = commandLine;
  if (target.size() >= 2 && target.front() == '"' && target.back() == '"') target = target.substr(1, target.size() - 2);
  target += "\n";
  HANDLE file = CreateFileA(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, target.data(), static_cast<DWORD>(target.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}
