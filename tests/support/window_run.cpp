#include "support/window_run.h"

#include "support/other_windows.h"

WindowRun::WindowRun(const ProgramFolder& folder, RunOptions options) : ProgramRun(folder, "", std::move(options)) {}

bool WindowRun::WaitUntilReady(DWORD timeoutMs) {
  main_ = WaitForWindow("Murivo", timeoutMs);
  // Visible means WM_SHOWWINDOW, and with it the reading of the settings
  // file, is over; a message handled then means the loop runs.
  return main_ && Settle(timeoutMs);
}

HWND WindowRun::Control(int id) const { return main_ ? GetDlgItem(main_, id) : nullptr; }

HWND WindowRun::ChildOfClass(const std::string& className) const {
  return main_ ? FindWindowExA(main_, nullptr, className.c_str(), nullptr) : nullptr;
}

int WindowRun::Selection() const {
  DWORD_PTR row = static_cast<DWORD_PTR>(LB_ERR);
  SendMessageTimeoutW(Control(kListId), LB_GETCURSEL, 0, 0, SMTO_NORMAL, kRunTimeoutMs, &row);
  return static_cast<int>(static_cast<LRESULT>(row));
}

std::string WindowRun::PathText() const { return ControlText(Control(kPathId)); }

bool WindowRun::SendAndServe(UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs) {
  std::atomic<bool> done{false};
  bool handled = false;
  std::thread sender([&] {
    DWORD_PTR result = 0;
    handled = SendMessageTimeoutW(main_, message, wParam, lParam, SMTO_NORMAL, timeoutMs, &result) != 0;
    done = true;
  });
  WaitUntil([&] { return done.load(); }, timeoutMs + 1000);
  sender.join();
  return handled;
}

bool WindowRun::Command(int id, int code) {
  HWND control = Control(id);
  return SendAndServe(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control), kRunTimeoutMs);
}

bool WindowRun::SelectRow(int row) {
  SendMessageTimeoutW(Control(kListId), LB_SETCURSEL, row, 0, SMTO_NORMAL, kRunTimeoutMs, nullptr);
  return Command(kListId, LBN_SELCHANGE);
}

void WindowRun::SetPathText(const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  const int chars = MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                        static_cast<int>(wide.size()));
  wide.resize(static_cast<size_t>(chars > 0 ? chars : 0));
  SetPathText(wide);
}

void WindowRun::SetPathText(const std::wstring& text) {
  SendMessageTimeoutW(Control(kPathId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                      kRunTimeoutMs, nullptr);
}

bool WindowRun::Settle(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  auto left = [&]() -> DWORD {
    const DWORD spent = GetTickCount() - start;
    return spent < timeoutMs ? timeoutMs - spent : 0;
  };
  for (;;) {
    if (!left() || !SendAndServe(WM_NULL, 0, 0, left())) return false;
    if (!BoxOpen()) return true;
    // Once the boxes are gone, the message handled next shows the code that
    // waited on them done.
    if (!WaitUntil([&] { return !BoxOpen(); }, left())) return false;
  }
}

DWORD WindowRun::Close(DWORD timeoutMs) {
  if (main_) PostClose(main_);
  return WaitForExit(timeoutMs);
}
