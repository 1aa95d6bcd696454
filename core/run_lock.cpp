#include "core/run_lock.h"

#include "core/failure.h"

namespace {
// One name for the user's session: the runs of every copy share the
// desktop's wallpaper, so one run at a time changes it.
const char kLockName[] = "Local\\Murivo.WindowLessRun";
}  // namespace

WindowLessRunLock::~WindowLessRunLock() {
  if (held_) ReleaseMutex(mutex_.Get());
}

bool WindowLessRunLock::Acquire(DWORD waitMs) {
  mutex_ = UniqueHandleOf<NullHandle, CloseHandle>(CreateMutexA(nullptr, FALSE, kLockName));
  if (!mutex_) ThrowFailure("EOSError", "Cannot create the run lock");
  const DWORD result = WaitForSingleObject(mutex_.Get(), waitMs);
  // WAIT_ABANDONED: the run that held it ended without letting go; the
  // lock is ours now.
  held_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
  return held_;
}

void WindowLessRunLock::Take() { Acquire(INFINITE); }

bool WindowLessRunLock::TryTake() { return Acquire(0); }

bool EditorWindowOpen() { return FindWindowA("Murivo", nullptr) != nullptr; }
