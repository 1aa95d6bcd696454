#include "core/platform/file_retry.h"

#include "core/platform/staged_path.h"

bool PassingFileFailure(const std::string& path, DWORD code) {
  switch (code) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return true;
    case ERROR_ACCESS_DENIED:
      // A file the user may not write still shows its attributes; one whose
      // delete is pending shows nothing.
      return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_ACCESS_DENIED;
    case ERROR_FILE_NOT_FOUND: {
      const DWORD staged = GetFileAttributesA(StagedPathFor(path).c_str());
      return staged != INVALID_FILE_ATTRIBUTES && !(staged & FILE_ATTRIBUTE_DIRECTORY);
    }
    default: return false;
  }
}

bool RetryWhilePassing(const std::string& path, const std::function<bool()>& call) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (call()) return true;
    const DWORD code = GetLastError();
    if (!PassingFileFailure(path, code) || GetTickCount() - start >= PassingFailureWaitMs) {
      SetLastError(code);
      return false;
    }
    Sleep(10);
  }
}

FileHandle OpenWhilePassing(const std::string& path, const std::function<HANDLE()>& open) {
  FileHandle file;
  RetryWhilePassing(path, [&] {
    file = FileHandle(open());
    return static_cast<bool>(file);
  });
  return file;
}
