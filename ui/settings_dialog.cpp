#include "ui/settings_dialog.h"

#include <optional>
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

// The typed interval when it is a number of days: blanks around it
// trimmed, then digits only (the empty field is 0), of which the first nine
// count, so that the number fits an int. The whole text is checked: a
// tenth character or a blank that pushed the digits along must not be
// passed over. The number conversion checks nothing and would make any
// other text some number the user never meant.
std::optional<int> TypedDays(HWND dialog) {
  HWND field = GetDlgItem(dialog, IDC_INTERVAL);
  std::string text(static_cast<size_t>(GetWindowTextLengthA(field)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(field, text.data(), static_cast<int>(text.size()))));
  const std::string days = TrimmedBlanks(text);
  if (days.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return TextToInt(days.substr(0, 9));
}

void OnOk(HWND dialog) {
  const std::optional<int> days = TypedDays(dialog);
  if (!days) {
    // Nothing is stored; the user mends the field and tries again.
    ShowBox(dialog, "Укажите число дней: только цифры.", "Ошибка", MB_ICONWARNING);
    HWND field = GetDlgItem(dialog, IDC_INTERVAL);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
    return;
  }
  // A save that fails leaves the old interval, which the file still holds:
  // the next save must not write the one that was not stored.
  const int old = State.Frequence;
  State.Frequence = *days;
  try {
    SaveSettings(State.MainWindow, false);
  } catch (...) {
    State.Frequence = old;
    throw;
  }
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
