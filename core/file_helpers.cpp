#include "core/file_helpers.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "core/failure.h"
#include "core/system_seam.h"
#include "core/win_handles.h"

bool FileUsable(const std::string& path) {
  DWORD attributes = 0;
  FILETIME written = {};
  // A path with no wildcard (the system's search reads < > and " as such
  // too) can only find its own entry, which one look-up gives as well: a
  // search makes Wine read the whole folder, which made the check of a list
  // of 1024 pictures in one folder take a good part of a second.
  if (path.find_first_of("*?<>\"") == std::string::npos) {
    WIN32_FILE_ATTRIBUTE_DATA entry;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &entry)) return false;
    attributes = entry.dwFileAttributes;
    written = entry.ftLastWriteTime;
  } else {
    WIN32_FIND_DATAA found;
    FindHandle search(FindFirstFileA(path.c_str(), &found));
    if (!search) return false;
    attributes = found.dwFileAttributes;
    written = found.ftLastWriteTime;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  FILETIME local;
  WORD dosDate, dosTime;
  return FileTimeToLocalFileTime(&written, &local) && FileTimeToDosDateTime(&local, &dosDate, &dosTime);
}

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {
// The whole file, or the system's error code of the open or the read that
// failed.
struct WholeFile {
  std::optional<std::string> content;
  DWORD error = ERROR_SUCCESS;
};

WholeFile ReadAll(const std::string& path) {
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {std::nullopt, GetLastError()};
  std::string content;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) return {std::nullopt, GetLastError()};
    if (got == 0) return {std::move(content)};
    content.append(buffer, got);
  }
}
}  // namespace

std::string ReadWholeFile(const std::string& path) {
  WholeFile file = ReadAll(path);
  if (!file.content) ThrowFileError(file.error);
  return std::move(*file.content);
}

std::optional<std::string> TryReadWholeFile(const std::string& path) { return ReadAll(path).content; }

void WriteWhole(HANDLE file, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFileSlice(file, bytes + done, chunk, &written)) ThrowLastFileError();
    if (written < chunk) ThrowFileError(101);  // a short write: the disk is full
    done += written;
  }
}

void WriteWhole(HANDLE file, const std::string& content) { WriteWhole(file, content.data(), content.size()); }

namespace {
// Precious content is on the disk when this returns; a failed close is a
// failed write.
void WriteFlushAndClose(FileHandle& file, const ContentWriter& write, Content content) {
  write(file.Get());
  if (content == Content::Precious && !FlushFileBuffers(file.Get())) ThrowLastFileError();
  if (!file.Close()) ThrowLastFileError();
}

// Removes the temporary file unless told to keep it.
struct TemporaryFile {
  std::string path;
  bool keep = false;
  ~TemporaryFile() {
    if (!keep) DeleteFileA(path.c_str());
  }
};

bool Removable(const std::string& path) {
  FileHandle file(CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(file);
}

// Opens the file for writing over it, created when missing, emptied when
// not. Opening an existing file keeps its attributes, where creating it
// anew would drop them (and fail on a hidden one).
FileHandle OpenInPlace(const std::string& path) {
  FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file && !SetEndOfFile(file.Get())) ThrowLastFileError();
  return file;
}
}  // namespace

void ReplaceFileWith(const std::string& path, const ContentWriter& write,
                     const std::function<void(DWORD code)>& cannotOpen, Content content) {
  auto fail = [&](DWORD code) {
    if (cannotOpen) cannotOpen(code);
    ThrowFileError(code);
  };
  // Windows refuses to write over a read-only file, also by a replace;
  // Wine's replace would go through.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      (attributes & FILE_ATTRIBUTE_READONLY))
    fail(ERROR_ACCESS_DENIED);

  TemporaryFile temporary{path + ".tmp"};
  FileHandle staged(CreateFileA(temporary.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  const bool stagedWritten = static_cast<bool>(staged);
  const DWORD stagedError = stagedWritten ? ERROR_SUCCESS : GetLastError();
  // Worth a replace only where the old file can go: not a folder, and not
  // held open by a program that does not share its removal (ReplaceFileA
  // would fail then; Wine's leaves a file of its own behind when it does).
  const bool removable = attributes == INVALID_FILE_ATTRIBUTES || Removable(path);
  if (stagedWritten) WriteFlushAndClose(staged, write, content);
  if (stagedWritten && removable) {
    const bool replaced =
        attributes == INVALID_FILE_ATTRIBUTES
            ? MoveFileExA(temporary.path.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)
            : ReplaceFileA(path.c_str(), temporary.path.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                           nullptr);
    // A replace that removed the old file but could not rename the new one
    // leaves the file missing: the rename is all that is left to do.
    if (replaced || (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
                     MoveFileExA(temporary.path.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH))) {
      temporary.keep = true;  // it is the file now
      // Windows' replace keeps the attributes the user set; Wine's does
      // not. Setting them again costs nothing where they are kept.
      const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kept) &&
          (GetFileAttributesA(path.c_str()) & kept) != (attributes & kept))
        SetFileAttributesA(path.c_str(), attributes & kept);  // a failure leaves only an attribute unset
      return;
    }
  }
  // Nothing of ours to clean up when it could not be created: a file or
  // folder of that name belongs to someone else.
  if (!stagedWritten) temporary.keep = true;

  // The replace cannot be made: another program holds the file open (on
  // Windows unless it shares deletion, under Wine always), or no file may
  // be created beside it. Then the file is written in place, as long as
  // that program lets others write it; if it does not, this open fails
  // with its sharing violation, and the file stays as it was.
  FileHandle file = OpenInPlace(path);
  if (!file) {
    const DWORD code = GetLastError();
    // Where the file is missing and could not be created either, the
    // temporary file's failure says why.
    fail(code == ERROR_FILE_NOT_FOUND && !stagedWritten ? stagedError : code);
  }
  // The old content is gone now: until the new one is complete the
  // temporary file, if there is one, is the only whole copy.
  if (stagedWritten && content == Content::Precious) temporary.keep = true;
  WriteFlushAndClose(file, write, content);
  if (stagedWritten) DeleteFileA(temporary.path.c_str());
  temporary.keep = true;
}

void ReplaceFileContent(const std::string& path, const std::string& content) {
  ReplaceFileWith(path, [&](HANDLE file) { WriteWhole(file, content); });
}

void CreateFileWithContent(const std::string& path, const std::string& content) {
  TemporaryFile temporary{path + ".tmp"};
  FileHandle staged(CreateFileA(temporary.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (staged) {
    WriteFlushAndClose(staged, [&](HANDLE file) { WriteWhole(file, content); }, Content::Precious);
    if (MoveFileExA(temporary.path.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
      temporary.keep = true;
      return;
    }
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return;  // another writer's by now
    ThrowFileError(code);
  }
  const DWORD stagedError = GetLastError();
  temporary.keep = true;  // not ours
  // No temporary file beside it: the file itself, made only if it is new.
  FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return;
    ThrowFileError(code == ERROR_FILE_NOT_FOUND ? stagedError : code);
  }
  WriteFlushAndClose(file, [&](HANDLE handle) { WriteWhole(handle, content); }, Content::Precious);
}
