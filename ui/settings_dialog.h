// The settings dialog: the interval in days, hours or minutes, the
// placement, a picture for each monitor, the autostart entry and the
// scheduled task.
#pragma once

#include <windows.h>

#include "core/rotation/session.h"

// The dialog's state: the session whose interval and placement it edits
// and saves, and the main window, which owns the dialog and its boxes and
// whose preview shows a new placement. Handed to the dialog through
// DialogBoxParam and attached to it at WM_INITDIALOG (DWLP_USER).
class SettingsWindow {
 public:
  SettingsWindow(RotationSession& session, HWND mainWindow) : session_(session), main_(mainWindow) {}
  SettingsWindow(const SettingsWindow&) = delete;
  SettingsWindow& operator=(const SettingsWindow&) = delete;

  // Shows the dialog modally until the user closes it.
  void Show();

  // What DialogBoxParam hands the procedure with WM_INITDIALOG.
  LPARAM Param() { return reinterpret_cast<LPARAM>(this); }
  // The dialog procedure: it attaches the object at WM_INITDIALOG and
  // hands every later message to it.
  static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam);
  void OnInitDialog(HWND dialog);
  void OnOk(HWND dialog);

  RotationSession& session_;
  HWND main_;
};
