// Runs a modal dialog of the program's resources on the test's thread, as
// the program opens it, while a script on a second thread drives it the way
// a user's input reaches it: messages posted into the dialog's own modal
// loop, which translates keys as it does for the keyboard.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class DialogDriver;
using DialogScript = std::function<void(DialogDriver&)>;

struct DialogOutcome {
  bool appeared = false;  // the dialog was shown and the script ran
  INT_PTR result = 0;     // DialogBoxParamA's
  // The script left the dialog open and the driver had to end it.
  bool leftOpen = false;
};

// DialogBoxParamA(this module, name, owner, proc, init) with script driving it.
DialogOutcome RunDialog(const char* name, DLGPROC proc, HWND owner, const DialogScript& script, LPARAM init = 0);

class DialogDriver {
 public:
  HWND Dialog() const { return dialog_; }
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  // The window that has the keyboard focus in the dialog's thread.
  HWND Focus() const;
  // True while the dialog exists and is shown.
  bool Open() const;

  // Posts into the dialog's message loop and returns once the loop has
  // handled it, or the dialog has ended.
  void Post(HWND target, UINT message, WPARAM wParam, LPARAM lParam);
  // A key pressed and released on the focused window (or on target), as
  // the keyboard sends it; alt gives the system-key form (Alt+F4).
  void Key(UINT virtualKey, bool alt = false, HWND target = nullptr);
  // Runs code on the dialog's thread (some calls answer only there).
  void InDialogThread(const std::function<void()>& code) const;
  // A click on a button of the dialog, as the button reports it.
  void Click(int id);

  // The text of a control, read from the other thread.
  std::string Text(int id) const;
  void SetText(int id, const std::string& text) const;

 private:
  friend DialogOutcome RunDialog(const char*, DLGPROC, HWND, const DialogScript&, LPARAM);
  void Settle();

  HWND dialog_ = nullptr;
  HWND probe_ = nullptr;  // a window of the dialog's thread
  DWORD thread_ = 0;
  HANDLE handled_ = nullptr, ended_ = nullptr;
};

// A control of a running dialog as the system made it.
struct ControlSeen {
  int id = 0;
  std::string className;  // lowered
  DWORD style = 0, exStyle = 0;
  RECT rect = {};  // in the dialog's client coordinates, pixels
  std::string text;
};
std::vector<ControlSeen> ControlsOf(HWND dialog);

// A rectangle of dialog units in the dialog's pixels.
RECT DialogUnits(HWND dialog, int x, int y, int width, int height);
