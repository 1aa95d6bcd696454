#include "core/settings/lock.h"

#include <windows.h>

#include <cstdio>

#include "core/platform/long_path.h"

std::string SettingsLockName(const std::string& folder) {
  // A folder opens without its final backslash, except a drive's root.
  std::string path = folder;
  if (path.size() > 3 && path.back() == '\\') path.pop_back();
  FileHandle opened(CreateFileW(path::LongForm(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION identity;
  if (!opened || !GetFileInformationByHandle(opened.Get(), &identity) ||
      !(identity.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return {};
  // The session's own namespace: the runs of one logon meet in it.
  char name[64];
  std::snprintf(name, sizeof name, "Local\\Murivo settings %08lX-%08lX%08lX",
                static_cast<unsigned long>(identity.dwVolumeSerialNumber),
                static_cast<unsigned long>(identity.nFileIndexHigh), static_cast<unsigned long>(identity.nFileIndexLow));
  return name;
}

SettingsLock::SettingsLock(const std::string& folder, Wait wait) {
  const std::string name = SettingsLockName(folder);
  if (name.empty()) return;
  mutex_ = MutexHandle(CreateMutexA(nullptr, FALSE, name.c_str()));
  if (!mutex_) return;  // the name taken by another kind of object: no turn
  // A run waits as long as the one before it takes: that one may be asking
  // the user about missing pictures. Abandoned by a killed run, the turn is
  // this run's; the files it left are tidied as at any start.
  const DWORD waited = WaitForSingleObject(mutex_.Get(), wait == Wait::UntilFree ? INFINITE : 0);
  held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

SettingsLock::~SettingsLock() {
  if (held_) ReleaseMutex(mutex_.Get());
}
