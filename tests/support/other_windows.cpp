#include "support/other_windows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/temp_folder.h"

void PostClose(HWND window) { PostMessageA(window, WM_CLOSE, 0, 0); }

RECT WindowRect(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return rect;
}

RECT ChildRect(HWND parent, HWND child) {
  RECT rect = WindowRect(child);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

LONG WindowStyle(HWND window) { return GetWindowLongA(window, GWL_STYLE); }

std::vector<std::string> ListBoxRows(HWND list) {
  std::vector<std::string> rows;
  DWORD_PTR count = 0;
  if (!list || !SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_NORMAL, kRunTimeoutMs, &count)) return rows;
  for (int row = 0; row < static_cast<int>(count); ++row) {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(list, LB_GETTEXTLEN, row, 0, SMTO_NORMAL, kRunTimeoutMs, &length);
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(wide.data()), SMTO_NORMAL,
                             kRunTimeoutMs, &got) ||
        static_cast<LRESULT>(got) == LB_ERR)
      got = 0;
    wide.resize(std::min<size_t>(got, wide.size() - 1));
    std::string text(wide.size() * 2 + 1, '\0');
    const int bytes = WideCharToMultiByte(1251, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                                          static_cast<int>(text.size()), nullptr, nullptr);
    text.resize(static_cast<size_t>(bytes > 0 ? bytes : 0));
    rows.push_back(text);
  }
  return rows;
}

bool RealInput(const std::string& xdotoolArguments) {
  // Wine starts a Unix program given by its Unix path, but gives no handle
  // to wait on: the shell leaves xdotool's exit status in a file when it is
  // done, and Wine shows /tmp as Z:\tmp.
  static std::atomic<unsigned> serial{0};
  const std::string name = "murivo-input-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial++);
  const std::string unixDone = "/tmp/" + name, windowsDone = "Z:\\tmp\\" + name;
  std::string line = "/bin/sh -c \"/usr/bin/xdotool " + xdotoolArguments + "; echo $? >" + unixDone + ".part; mv " +
                     unixDone + ".part " + unixDone + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    ADD_FAILURE() << "cannot run " << line << " (error " << GetLastError() << ")";
    return false;
  }
  if (info.hThread) CloseHandle(info.hThread);
  if (info.hProcess) CloseHandle(info.hProcess);
  const DWORD start = GetTickCount();
  while (GetFileAttributesA(windowsDone.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount() - start > 10000) {
      ADD_FAILURE() << line << " did not end";
      return false;
    }
    Sleep(5);
  }
  const std::string status = ReadBytes(windowsDone);
  DeleteFileA(windowsDone.c_str());
  if (status.empty() || status[0] != '0') ADD_FAILURE() << line << " failed: " << status;
  return !status.empty() && status[0] == '0';
}

bool ClickOn(HWND window) {
  const RECT rect = WindowRect(window);
  return RealInput("mousemove " + std::to_string((rect.left + rect.right) / 2) + " " +
                   std::to_string((rect.top + rect.bottom) / 2) + " click 1");
}

// GetWindowText of another process's window gives only the text kept by
// the system, never an edit control's own: ask the control.
std::string ControlText(HWND control) {
  DWORD_PTR length = 0;
  if (!control || !SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kRunTimeoutMs, &length))
    return {};
  std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(control, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data()), SMTO_NORMAL,
                           kRunTimeoutMs, &got))
    return {};
  wide.resize(std::min<size_t>(got, wide.size() - 1));
  std::string text(wide.size() * 2 + 1, '\0');
  const int bytes = WideCharToMultiByte(1251, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                                        static_cast<int>(text.size()), nullptr, nullptr);
  text.resize(static_cast<size_t>(bytes > 0 ? bytes : 0));
  return text;
}
