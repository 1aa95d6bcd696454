#include "ui/about_dialog.h"

#include <shellapi.h>

#include <string>

#include "core/platform/failure.h"
#include "core/platform/system_library.h"
#include "core/platform/win_handles.h"
#include "res/resource.h"
#include "ui/failure_report.h"

namespace {

void Open(const std::string& target) {
  ComApartment com;  // the handler of a link may be a COM object
  // The shell's result is not looked at: when nothing can open the target,
  // nothing is reported (nor when the shell itself is missing).
  static const auto open = SystemFunction<decltype(&ShellExecuteA)>("shell32.dll", "ShellExecuteA");
  if (open) open(nullptr, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // The box is owned by the main window, the dialog's parent.
  return Guarded(GetParent(dialog), [&]() -> INT_PTR {
    switch (message) {
      case WM_COMMAND:
        // Compared as a whole: a click's notification code is 0.
        if (wParam == IDOK)
          EndDialog(dialog, 1);
        else if (wParam == IDC_ABOUT_WEB)
          Open(AboutWebAddress);
        else if (wParam == IDC_ABOUT_MAIL)
          Open(std::string("mailto:") + AboutMailAddress);
        break;
      case WM_SYSCOMMAND:
        // The close box and Alt+F4. The low four bits are the system's own.
        if ((wParam & 0xFFF0) == SC_CLOSE) EndDialog(dialog, 1);
        break;
      default:
        break;
    }
    return FALSE;  // the dialog manager does the rest, WM_INITDIALOG included
  });
}
