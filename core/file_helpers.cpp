#include "core/file_helpers.h"

#include <windows.h>

#include <algorithm>

#include "core/failure.h"
#include "core/win_handles.h"

bool FileUsable(const std::string& path) {
  WIN32_FIND_DATAA found;
  FindHandle search(FindFirstFileA(path.c_str(), &found));
  if (!search) return false;
  search.Reset();
  if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  FILETIME local;
  WORD dosDate, dosTime;
  return FileTimeToLocalFileTime(&found.ftLastWriteTime, &local) &&
         FileTimeToDosDateTime(&local, &dosDate, &dosTime);
}

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadWholeFile(const std::string& path) {
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) ThrowLastFileError();
  std::string content;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) ThrowLastFileError();
    if (got == 0) break;
    content.append(buffer, got);
  }
  return content;
}

void WriteWhole(HANDLE file, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size() - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(file, content.data() + done, chunk, &written, nullptr)) ThrowLastFileError();
    if (written < chunk) ThrowFileError(101);  // a short write: the disk is full
    done += written;
  }
}

namespace {
// The content is on the disk when this returns; a failed close is a failed
// write.
void WriteFlushAndClose(FileHandle& file, const std::string& content) {
  WriteWhole(file.Get(), content);
  if (!FlushFileBuffers(file.Get())) ThrowLastFileError();
  if (!file.Close()) ThrowLastFileError();
}

// Removes the temporary file unless the replacement went through.
struct TemporaryFile {
  std::string path;
  bool keep = false;
  ~TemporaryFile() {
    if (!keep) DeleteFileA(path.c_str());
  }
};
}  // namespace

void ReplaceFileContent(const std::string& path, const std::string& content) {
  TemporaryFile temporary{path + ".tmp"};
  {
    FileHandle file(CreateFileA(temporary.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      DWORD code = GetLastError();
      // Nothing of ours exists to clean up when the create itself failed
      // (another process may hold a file of that name).
      temporary.keep = true;
      ThrowFileError(code);
    }
    WriteFlushAndClose(file, content);
  }
  if (MoveFileExA(temporary.path.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    temporary.keep = true;  // it is the file now
    return;
  }

  // Another program that holds the file open keeps it from being replaced
  // (on Windows unless it shares deletion, under Wine always). Then the file
  // is written in place, as long as that program lets others write it; if
  // it does not, this open fails with its sharing violation.
  FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) ThrowLastFileError();
  // The old content is gone now: until the new one is complete the
  // temporary file is the only whole copy, so a failure leaves it there.
  temporary.keep = true;
  WriteFlushAndClose(file, content);
  DeleteFileA(temporary.path.c_str());
}
