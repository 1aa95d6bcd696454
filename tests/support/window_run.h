// The window run: the program started without an argument, its main
// window and controls.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "support/program_run.h"

class WindowRun : public ProgramRun {
 public:
  explicit WindowRun(const ProgramFolder& folder, RunOptions options = {});

  // Waits, answering boxes, until the main window is shown and the program
  // answers messages in its loop: the settings file is read and the list
  // filled by then. False when that did not come in time or the program
  // ended first.
  bool WaitUntilReady(DWORD timeoutMs = kRunTimeoutMs);
  HWND MainWindow() const { return main_; }
  // A child control of the main window by its id (0 gives the first of
  // the two controls with id 0, the static text).
  HWND Control(int id) const;
  HWND ChildOfClass(const std::string& className) const;

  std::vector<std::string> ListRows() const { return ListBoxRows(Control(kListId)); }
  // The selected row, -1 for none.
  int Selection() const;
  std::string PathText() const;  // the path edit's text

  // Sends the main window WM_COMMAND (id, code) as a control's notification
  // and answers boxes until the program has handled it: on return the
  // command is done. False when it was not handled in time.
  bool Command(int id, int code = BN_CLICKED);
  bool Press(int id) { return Command(id, BN_CLICKED); }
  // A user's choice of a row: the selection moves, then the list box
  // notifies its parent.
  bool SelectRow(int row);
  // Puts text into the path edit, as a paste would.
  void SetPathText(const std::string& text);
  // The same for a text of any letters, as the keyboard of any language
  // types it.
  void SetPathText(const std::wstring& text);
  // Waits until the program has handled every message sent before and
  // every box it showed meanwhile is answered and gone, so that each is
  // counted where it came: a box up under a repaint takes the sent messages
  // in its own loop, perhaps before it shows.
  bool Settle(DWORD timeoutMs = kRunTimeoutMs);

  // Closes the main window as its close box does and waits for the end;
  // the exit code.
  DWORD Close(DWORD timeoutMs = kRunTimeoutMs);

  static constexpr int kListId = IDC_LIST;
  static constexpr int kPathId = IDC_PATH;

 private:
  // Sends from a helper thread while this one answers boxes.
  bool SendAndServe(UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs);
  HWND main_ = nullptr;
};
