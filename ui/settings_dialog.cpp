#include "ui/settings_dialog.h"

#include <string>

#include "core/autostart.h"
#include "core/display_text.h"
#include "core/failure.h"
#include "core/rotation_state.h"
#include "core/settings_file.h"
#include "core/text_helpers.h"
#include "res/resource.h"

namespace {

void OnInitDialog(HWND dialog) {
  SetControlText(GetDlgItem(dialog, IDC_INTERVAL), ProgramText(IntToText(State.Frequence)));
  SendMessageA(GetDlgItem(dialog, IDC_AUTOSTART), BM_SETCHECK, AutostartRegistered() ? BST_CHECKED : BST_UNCHECKED,
               0);
}

// Any text is taken as it is: at most its first nine characters, through
// the program's own number conversion, with no check.
void OnOk(HWND dialog) {
  char text[10] = {};
  GetWindowTextA(GetDlgItem(dialog, IDC_INTERVAL), text, sizeof text);
  State.Frequence = TextToInt(text);
  SaveSettings(State.MainWindow, false);
  SetAutostart(SendMessageA(GetDlgItem(dialog, IDC_AUTOSTART), BM_GETCHECK, 0, 0) == BST_CHECKED);
  EndDialog(dialog, 1);
}

}  // namespace

INT_PTR CALLBACK SettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return Guarded([&]() -> INT_PTR {
    switch (message) {
      case WM_INITDIALOG:
        OnInitDialog(dialog);
        return TRUE;  // the default focus: the first tab stop, OK
      case WM_COMMAND:
        switch (LOWORD(wParam)) {
          case IDC_SETTINGS_OK:
            OnOk(dialog);
            return TRUE;
          case IDC_SETTINGS_CANCEL:
            EndDialog(dialog, 1);
            return TRUE;
          default:
            return FALSE;  // IDCANCEL from Esc among them: the dialog stays open
        }
      case WM_CLOSE:  // the close box and Alt+F4: nothing is stored
        EndDialog(dialog, 1);
        return FALSE;
      default:
        return FALSE;
    }
  });
}
