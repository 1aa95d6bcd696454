// The lock every window-less run holds for its whole length, so that the
// scheduled run never works on the list beside another run of the program
// (the logon run, another scheduled start) and no change is made twice.
#pragma once

#include "core/win_handles.h"

class WindowLessRunLock {
 public:
  WindowLessRunLock() = default;
  WindowLessRunLock(const WindowLessRunLock&) = delete;
  WindowLessRunLock& operator=(const WindowLessRunLock&) = delete;
  ~WindowLessRunLock();

  // Takes the lock, waiting while another run holds it. A run that ended
  // without letting go (killed) leaves it free.
  void Take();
  // Takes the lock only when it is free now; false when another run holds
  // it.
  bool TryTake();

 private:
  bool Acquire(DWORD waitMs);
  UniqueHandleOf<NullHandle, CloseHandle> mutex_;
  bool held_ = false;
};

// Whether the editor window of any copy of the program is open in this
// session.
bool EditorWindowOpen();
