#include "support/x_input.h"

#include <atomic>

#include "support/temp_folder.h"

namespace {

POINT lastMouse = {-1, -1};

std::string At(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

}  // namespace

bool UnixShell(const std::string& command) {
  static std::atomic<unsigned> serial{0};
  const std::string name = "murivo-xdotool-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial++);
  const std::string mark = "Z:\\tmp\\" + name;
  DeleteFileA(mark.c_str());
  std::string line = "/bin/sh -c \"" + command + "; echo $? >/tmp/" + name + ".part; mv /tmp/" + name + ".part /tmp/" +
                     name + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return false;
  if (info.hThread) CloseHandle(info.hThread);
  if (info.hProcess) CloseHandle(info.hProcess);
  const DWORD start = GetTickCount();
  while (!PathExists(mark)) {
    if (GetTickCount() - start > 15000) return false;
    Sleep(10);
  }
  const std::string code = ReadBytes(mark);
  DeleteFileA(mark.c_str());
  return code.rfind("0", 0) == 0;
}

bool XdoTool(const std::string& arguments) { return UnixShell("/usr/bin/xdotool " + arguments); }

std::string UnixPathOf(const std::string& windowsPath) {
  using Convert = char*(CDECL*)(LPCWSTR);
  const auto convert = reinterpret_cast<Convert>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!convert) return {};
  std::wstring wide(windowsPath.size() + 1, L'\0');
  MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  char* unix = convert(wide.c_str());
  if (!unix) return {};
  std::string path = unix;
  HeapFree(GetProcessHeap(), 0, unix);
  return path;
}

bool PressKeys(const std::string& keys) { return XdoTool("key --clearmodifiers " + keys); }

bool MoveMouse(POINT to, bool inSteps) {
  std::string moves;
  if (inSteps && lastMouse.x >= 0) {
    const int steps = 8;
    for (int i = 1; i < steps; ++i) {
      POINT p = {lastMouse.x + (to.x - lastMouse.x) * i / steps, lastMouse.y + (to.y - lastMouse.y) * i / steps};
      moves += "mousemove " + At(p) + " sleep 0.03 ";
    }
  }
  moves += "mousemove " + At(to);
  lastMouse = to;
  return XdoTool(moves);
}

bool ClickAt(POINT at) {
  lastMouse = at;
  return XdoTool("mousemove " + At(at) + " click 1");
}

bool ClickCentre(HWND window) {
  RECT rect;
  if (!GetWindowRect(window, &rect)) return false;
  return ClickAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}
