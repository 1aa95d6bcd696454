#include "support/unanswered_boxes.h"

#include <windows.h>

#include <string>

#include "support/box_answerer.h"

namespace {
// A message box of this process. The program's own dialogs (the About box
// has an OK button and statics of id 0xFFFF as a box has) come from the
// test program's resources, a box from the system's own template.
HWND FindSystemBox() {
  const LONG_PTR ownModule = reinterpret_cast<LONG_PTR>(GetModuleHandleA(nullptr));
  for (HWND window : VisibleTopLevelWindows(GetCurrentProcessId(), "#32770")) {
    if (GetWindowLongPtrA(window, GWLP_HINSTANCE) == ownModule) continue;
    for (int button = IDOK; button <= IDNO; ++button)
      if (GetDlgItem(window, button)) return window;
  }
  return nullptr;
}
}  // namespace

void UnansweredBoxGuard::OnTestStart(const testing::TestInfo&) {
  stop_ = false;
  thread_ = std::thread([this] { Watch(); });
}

void UnansweredBoxGuard::OnTestEnd(const testing::TestInfo&) {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void UnansweredBoxGuard::Watch() {
  while (!stop_) {
    HWND box = ActiveBoxAnswerers() > 0 ? nullptr : FindSystemBox();
    if (!box) {
      Sleep(10);
      continue;
    }
    const SeenBox seen = ReadBox(box);
    // The answerer of a test may have begun meanwhile: the box is its own.
    if (ActiveBoxAnswerers() > 0) continue;
    const int button = GetDlgItem(box, IDNO) ? IDNO : GetDlgItem(box, IDOK) ? IDOK : IDCANCEL;
    // Reported from this thread: the test's own waits on the box.
    ADD_FAILURE() << "Message box that the test did not declare (it has no BoxAnswerer): " << Describe(seen)
                  << " (closed by the test)";
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
    const DWORD pressedAt = GetTickCount();
    while (!stop_ && IsWindow(box) && IsWindowVisible(box) && GetTickCount() - pressedAt < kPressMs) Sleep(5);
    if (!stop_ && IsWindow(box) && IsWindowVisible(box)) {
      ADD_FAILURE() << "Message box " << Describe(seen) << " ignored the press of button " << button;
      return;
    }
  }
}
