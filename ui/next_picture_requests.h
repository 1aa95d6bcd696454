// "Murivo.exe -next" handed to the open editor: the command's side, which
// asks the editor window whether it takes the command, and the editor's
// side, which takes the commands of its own folder and makes each change
// once the window is free to make it.
#pragma once

#include <windows.h>

#include <string>

// The command's side: asks the open editor window to take the command.
// The editor of this copy's folder that is not closing takes it and makes
// the change in its own list; true then. False where the editor is
// another folder's, where it closes or is gone: the command makes the
// change itself.
bool HandNextPictureTo(HWND editor);

// The editor's side, owned by the main window object.
class NextPictureRequests {
 public:
  // folder: the identity of the editor's folder (SettingsLockName), empty
  // where it cannot be known; such an editor takes no command.
  explicit NextPictureRequests(std::string folder) : folder_(std::move(folder)) {}

  // A command's request (WM_COPYDATA) to window: true when taken. A
  // request of another folder, or one that comes while the window closes,
  // is not. One that comes while a next picture is being made is that
  // change, asked for again: taken, and made no second time. Every other is
  // made in turn: a reminder is posted to window.
  bool Take(HWND window, const COPYDATASTRUCT& request);

  // The reminder came (WM_COMMAND IDC_NEXT_PICTURE). True when a taken
  // command's change is to be made now; not while the window is in a
  // question or a change of its own (nested), when it waits for Idle.
  bool StartOne(bool nested);
  // Whether a next picture is being made: set for the change's length.
  void SetUnderWay(bool underWay) { underWay_ = underWay; }
  // The window is back in its own loop: a command still waiting is
  // reminded of again.
  void Idle(HWND window);
  // The window closes: it takes no more, and the commands it took and has
  // not made yet are returned, to be made before it ends.
  int Close();

 private:
  void Remind(HWND window);

  std::string folder_;
  int taken_ = 0;
  bool reminded_ = false;
  bool underWay_ = false;
  bool closing_ = false;
};
