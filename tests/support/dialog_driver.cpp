#include "support/dialog_driver.h"

#include <algorithm>
#include <thread>

#include "support/box_answerer.h"

namespace {

const char kProbeClass[] = "MurivoTestDialogProbe";
const UINT kProbeMessage = WM_APP + 77;
const UINT kRunMessage = WM_APP + 78;

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbeMessage) {
    SetEvent(reinterpret_cast<HANDLE>(lParam));
    return 0;
  }
  if (message == kRunMessage) {
    (*reinterpret_cast<const std::function<void()>*>(lParam))();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeProbe() {
  static const bool registered = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kProbeClass;
    return RegisterClassA(&wc) != 0;
  }();
  (void)registered;
  return CreateWindowExA(0, kProbeClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                         nullptr);
}

struct Search {
  HWND owner;
  HWND found;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  if (IsWindowVisible(window) && ClassNameOf(window) == "#32770" && GetWindow(window, GW_OWNER) == search->owner) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

DialogOutcome RunDialog(const char* name, DLGPROC proc, HWND owner, const DialogScript& script, LPARAM init) {
  DialogDriver driver;
  driver.thread_ = GetCurrentThreadId();
  driver.probe_ = MakeProbe();
  driver.handled_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  driver.ended_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DialogOutcome outcome;

  std::thread helper([&] {
    // The dialog's modal loop runs once it is shown.
    for (int i = 0; i < 1000 && !driver.dialog_; ++i) {
      if (WaitForSingleObject(driver.ended_, 10) == WAIT_OBJECT_0) return;
      Search search{owner, nullptr};
      EnumThreadWindows(driver.thread_, FindDialog, reinterpret_cast<LPARAM>(&search));
      driver.dialog_ = search.found;
    }
    if (!driver.dialog_) return;
    // The script acts on the dialog as a user can: once it is shown with
    // the focus in it, not while its owner, activated again after an
    // earlier dialog, still holds the focus.
    for (int i = 0; i < 1000; ++i) {
      const HWND focus = driver.Focus();
      if (IsWindowVisible(driver.dialog_) && (focus == driver.dialog_ || IsChild(driver.dialog_, focus))) break;
      if (WaitForSingleObject(driver.ended_, 5) == WAIT_OBJECT_0) break;
    }
    outcome.appeared = true;
    script(driver);
    driver.Settle();
    if (driver.Open()) {
      outcome.leftOpen = true;
      driver.InDialogThread([&] { EndDialog(driver.dialog_, -2); });
    }
  });
  outcome.result = DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, proc, init);
  SetEvent(driver.ended_);
  helper.join();
  // What the loop did not get to, the probe's messages among them.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  DestroyWindow(driver.probe_);
  CloseHandle(driver.handled_);
  CloseHandle(driver.ended_);
  return outcome;
}

HWND DialogDriver::Focus() const {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(thread_, &info);
  return info.hwndFocus ? info.hwndFocus : dialog_;
}

bool DialogDriver::Open() const { return IsWindow(dialog_) && IsWindowVisible(dialog_); }

void DialogDriver::Settle() {
  PostMessageA(probe_, kProbeMessage, 0, reinterpret_cast<LPARAM>(handled_));
  HANDLE events[] = {handled_, ended_};
  WaitForMultipleObjects(2, events, FALSE, 10000);
}

void DialogDriver::Post(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  PostMessageA(target, message, wParam, lParam);
  Settle();
}

void DialogDriver::InDialogThread(const std::function<void()>& code) const {
  SendMessageA(probe_, kRunMessage, 0, reinterpret_cast<LPARAM>(&code));
}

void DialogDriver::Key(UINT virtualKey, bool alt, HWND target) {
  if (!target) target = Focus();
  const UINT scan = MapVirtualKeyA(virtualKey, 0);
  const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16) | (alt ? (1 << 29) : 0);
  const LPARAM up = down | (1u << 30) | (1u << 31);
  PostMessageA(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, down);
  PostMessageA(target, alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey, up);
  Settle();
}

void DialogDriver::Click(int id) {
  Post(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
}

std::string DialogDriver::Text(int id) const {
  char text[1024] = {};
  SendMessageA(Item(id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

void DialogDriver::SetText(int id, const std::string& text) const {
  SendMessageA(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::vector<ControlSeen> ControlsOf(HWND dialog) {
  std::vector<ControlSeen> controls;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    ControlSeen seen;
    seen.id = GetDlgCtrlID(child);
    seen.className = ClassNameOf(child);
    std::transform(seen.className.begin(), seen.className.end(), seen.className.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    seen.style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
    seen.exStyle = static_cast<DWORD>(GetWindowLongA(child, GWL_EXSTYLE));
    GetWindowRect(child, &seen.rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&seen.rect), 2);
    seen.text = WindowTextOf(child);
    controls.push_back(seen);
  }
  return controls;
}

RECT DialogUnits(HWND dialog, int x, int y, int width, int height) {
  // Place and size are each rounded on their own, as the dialog manager
  // does when it makes the controls.
  RECT place = {x, y, width, height};
  MapDialogRect(dialog, &place);
  return {place.left, place.top, place.left + place.right, place.top + place.bottom};
}
