#include "core/platform/file_helpers.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "core/platform/display_text.h"
#include "core/platform/failure.h"
#include "core/platform/file_retry.h"
#include "core/platform/staged_path.h"
#include "core/platform/system_seam.h"
#include "core/platform/win_handles.h"

namespace {
// Not a folder, and last written on a date MS-DOS can hold (1980 to 2107).
bool UsableEntry(DWORD attributes, const FILETIME& written) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  FILETIME local;
  WORD dosDate, dosTime;
  return FileTimeToLocalFileTime(&written, &local) && FileTimeToDosDateTime(&local, &dosDate, &dosTime);
}
}  // namespace

bool PathTooLong(const std::string& path) {
  // The limit counts the characters the ANSI calls turn the path into.
  return PathText(path).size() >= MAX_PATH;
}

std::wstring LongPathForm(const std::string& path) { return LongPathForm(PathText(path)); }

std::wstring LongPathForm(const std::wstring& path) {
  if (path.empty() || path.starts_with(L"\\\\?\\")) return path;
  // The prefix turns off the system's own tidying of the path ("..",
  // separators, a relative start): done here first.
  std::wstring full(std::max<size_t>(path.size() + MAX_PATH, 1), L'\0');
  DWORD got = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (got >= full.size()) {
    full.resize(got + 1);
    got = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (got == 0 || got >= full.size()) return path;
  full.resize(got);
  // A device (\\.\con) or a path in the long form already.
  if (full.starts_with(L"\\\\.\\") || full.starts_with(L"\\\\?\\")) return full;
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
  return L"\\\\?\\" + full;
}

bool FileUsableAtAnyLength(const std::string& path) {
  if (!PathTooLong(path)) return FileUsable(path);
  WIN32_FILE_ATTRIBUTE_DATA entry;
  return GetFileAttributesExW(LongPathForm(path).c_str(), GetFileExInfoStandard, &entry) &&
         UsableEntry(entry.dwFileAttributes, entry.ftLastWriteTime);
}

bool FileUsable(const std::string& path) {
  DWORD attributes = 0;
  FILETIME written = {};
  // A path with no wildcard (the system's search reads < > and " as such
  // too) can only find its own entry, which one look-up gives as well: a
  // search makes Wine read the whole folder, and a list of 1024 pictures in
  // one folder is then checked in time linear in its length.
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
  return UsableEntry(attributes, written);
}

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {
// Reads up to `most` bytes; false on a failed read.
bool ReadUpTo(HANDLE file, size_t most, std::string& content) {
  char buffer[65536];
  while (content.size() < most) {
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(sizeof buffer, most - content.size()));
    if (!ReadFile(file, buffer, wanted, &got, nullptr)) return false;
    if (got == 0) break;
    content.append(buffer, got);
  }
  return true;
}

// Whether an open that fails for a moment (file_retry.h) is made again
// before its failure stands: where the failure is reported, not where the
// caller goes on without the file.
enum class Wait { No, WhilePassing };

// The call opening path into file, made again while it fails for a moment
// where wait asks for it. On failure GetLastError() holds the code.
FileHandle Opened(const std::string& path, Wait wait, const std::function<HANDLE()>& open) {
  FileHandle file;
  const auto once = [&] {
    file = FileHandle(open());
    return static_cast<bool>(file);
  };
  if (wait == Wait::WhilePassing)
    RetryWhilePassing(path, once);
  else
    once();
  return file;
}

FileHandle OpenForReading(const std::string& path, Wait wait) {
  return Opened(path, wait, [&] {
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  });
}

// The file's first `most` bytes, or the system's error code of the open or
// the read that failed.
struct WholeFile {
  std::optional<std::string> content;
  DWORD error = ERROR_SUCCESS;
};

WholeFile ReadAll(const std::string& path, size_t most, Wait wait) {
  FileHandle file = OpenForReading(path, wait);
  if (!file) return {std::nullopt, GetLastError()};
  std::string content;
  if (!ReadUpTo(file.Get(), most, content)) return {std::nullopt, GetLastError()};
  return {std::move(content)};
}
}  // namespace

std::string ReadWholeFile(const std::string& path, size_t most) {
  WholeFile file = ReadAll(path, most, Wait::WhilePassing);
  if (!file.content) ThrowFileError(file.error);
  return std::move(*file.content);
}

std::optional<std::string> ReadWholeFileIfPresent(const std::string& path, size_t most) {
  WholeFile file = ReadAll(path, most, Wait::WhilePassing);
  if (!file.content && file.error != ERROR_FILE_NOT_FOUND) ThrowFileError(file.error);
  return std::move(file.content);
}

std::optional<std::string> TryReadWholeFile(const std::string& path, size_t most) {
  return ReadAll(path, most, Wait::No).content;
}

bool SameFileContent(const std::string& a, const std::string& b) {
  FileHandle first = OpenForReading(a, Wait::No), second = OpenForReading(b, Wait::No);
  if (!first || !second) return false;
  for (;;) {
    std::string one, other;
    if (!ReadUpTo(first.Get(), 1u << 20, one) || !ReadUpTo(second.Get(), 1u << 20, other)) return false;
    if (one != other) return false;
    if (one.empty()) return true;
  }
}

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
// A create that found the name taken, by a file or by a folder.
bool NameTaken(DWORD code) { return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS; }

// Precious content is on the disk when this returns; a failed close is a
// failed write.
void WriteFlushAndClose(FileHandle& file, const ContentWriter& write, Content content) {
  write(file.Get());
  if (content == Content::Precious && !FlushFileBuffers(file.Get())) ThrowLastFileError();
  if (!file.Close()) ThrowLastFileError();
}

// The temporary file a write goes through, emptied when it exists. One
// left by an earlier program may carry attributes (read-only, hidden) that
// stop the write on Windows and, where it goes through, would travel to the
// file it becomes: they are taken off first.
FileHandle CreateStagingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  const DWORD blocking = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & blocking))
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);  // a failure shows in the create below
  return Opened(path, Wait::WhilePassing, [&] {
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  });
}

// The temporary file beside the one being written (StagedPathFor), made
// anew; not made when a file or folder of that name is someone else's, or
// nothing may be created beside the file. Ours goes on the way out, unless
// it has become the file or is left as the only whole copy.
class StagedCopy {
 public:
  // onlyNew: made only where no file of that name stands, so another
  // program's copy in the middle of its own swap is never emptied.
  explicit StagedCopy(const std::string& target, bool onlyNew = false)
      : path_(StagedPathFor(target)),
        file_(onlyNew ? FileHandle(CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                               FILE_ATTRIBUTE_NORMAL, nullptr))
                      : CreateStagingFile(path_)),
        error_(file_ ? ERROR_SUCCESS : GetLastError()),
        removeAtEnd_(static_cast<bool>(file_)) {}
  ~StagedCopy() {
    file_.Reset();  // a write that failed left it open
    if (removeAtEnd_) DeleteFileA(path_.c_str());
  }
  StagedCopy(const StagedCopy&) = delete;
  StagedCopy& operator=(const StagedCopy&) = delete;

  bool Made() const { return error_ == ERROR_SUCCESS; }
  // Why it could not be made.
  DWORD Error() const { return error_; }
  const std::string& Path() const { return path_; }

  void Write(const ContentWriter& write, Content content) { WriteFlushAndClose(file_, write, content); }
  // It has taken the file's place.
  void BecameTheFile() { removeAtEnd_ = false; }
  // Left behind should what follows fail: then it is the only whole copy.
  void KeepIfInterrupted() { removeAtEnd_ = false; }
  void Remove() {
    if (Made()) DeleteFileA(path_.c_str());
    removeAtEnd_ = false;
  }

 private:
  std::string path_;
  FileHandle file_;
  DWORD error_;
  bool removeAtEnd_;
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
  FileHandle file = Opened(path, Wait::WhilePassing, [&] {
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  });
  if (file && !SetEndOfFile(file.Get())) ThrowLastFileError();
  return file;
}
}  // namespace

namespace {

[[noreturn]] void CannotOpen(DWORD code, const std::function<void(DWORD code)>& cannotOpen) {
  if (cannotOpen) cannotOpen(code);
  ThrowFileError(code);
}

// Windows' replace keeps the attributes the user set; Wine's does not.
// Setting them again costs nothing where they are kept.
void RestoreAttributes(const std::string& path, DWORD attributes) {
  const DWORD kept =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kept) &&
      (GetFileAttributesA(path.c_str()) & kept) != (attributes & kept))
    SetFileAttributesA(path.c_str(), attributes & kept);  // a failure leaves only an attribute unset
}

// The system's replace refuses because another program holds the file
// open: a plain rename would be refused the same way.
bool RefusedForSharing(DWORD code) {
  return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION || code == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// The first way of writing: the staged copy, written whole, takes the
// file's place, which no kill or full disk can tear. False when it could
// not; the file is then as it was, or missing where the rename failed too.
bool SwapIn(const std::string& path, DWORD attributes, StagedCopy& staged) {
  bool replaced;
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    replaced = MoveFileExA(staged.Path().c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH);
  } else {
    replaced = ReplaceFileA(path.c_str(), staged.Path().c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                            nullptr);
    // A replace refused for another reason than a holder (Wine's, in a
    // folder whose name ends in blanks) leaves the rename that takes the
    // file's place in one step: the file is whole all the while, and
    // only what the replace keeps besides (rights, links) is not kept.
    if (!replaced && !RefusedForSharing(GetLastError()) && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
      replaced =
          MoveFileExA(staged.Path().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  }
  // A replace that removed the old file but could not rename the new one
  // (Wine's does so) leaves the file missing: the rename is all that is
  // left to do.
  if (!replaced && !(GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
                     MoveFileExA(staged.Path().c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)))
    return false;
  staged.BecameTheFile();
  RestoreAttributes(path, attributes);
  return true;
}

// The second way: the file written over where it stands, as long as the
// program that holds it open lets others write it; if it does not, the
// open fails with its sharing violation, and the file stays as it was.
void WriteInPlace(const std::string& path, const ContentWriter& write, Content content, StagedCopy& staged,
                  const std::function<void(DWORD code)>& cannotOpen) {
  FileHandle file = OpenInPlace(path);
  if (!file) {
    const DWORD code = GetLastError();
    // Where the file is missing and could not be created either, the
    // staged copy's failure says why.
    CannotOpen(code == ERROR_FILE_NOT_FOUND && !staged.Made() ? staged.Error() : code, cannotOpen);
  }
  // The old content is gone now: until the new one is complete the staged
  // copy, if there is one, is the only whole copy of precious content.
  if (content == Content::Precious) staged.KeepIfInterrupted();
  WriteFlushAndClose(file, write, content);
  staged.Remove();
}

}  // namespace

void ReplaceFileWith(const std::string& path, const ContentWriter& write,
                     const std::function<void(DWORD code)>& cannotOpen, Content content) {
  // Windows refuses to write over a read-only file, also by a replace;
  // Wine's replace would go through.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      (attributes & FILE_ATTRIBUTE_READONLY))
    CannotOpen(ERROR_ACCESS_DENIED, cannotOpen);

  StagedCopy staged(path);
  if (staged.Made()) staged.Write(write, content);
  // The one choice between the two ways: the swap wherever the new content
  // stands whole beside the file and the old file can go: it is no folder,
  // and no program holds it open without sharing its removal (ReplaceFileA
  // would fail then; Wine's leaves a file of its own behind when it does).
  // Otherwise (held open: on Windows unless its removal is shared, under
  // Wine always; or nothing may be created beside it) the file is written
  // in place.
  const bool swappable = staged.Made() && (attributes == INVALID_FILE_ATTRIBUTES || Removable(path));
  if (swappable && SwapIn(path, attributes, staged)) return;
  WriteInPlace(path, write, content, staged, cannotOpen);
}

namespace {
// Swaps the new content in whole for the file at path; false, with the
// file as it was and no temporary file left, where the swap cannot be made.
// The error code says why.
bool SwapInWhole(const std::string& path, const ContentWriter& write, DWORD& error) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
    error = ERROR_ACCESS_DENIED;
    return false;
  }
  StagedCopy staged(path);
  if (!staged.Made()) {
    error = staged.Error();
    return false;
  }
  staged.Write(write, Content::Derived);
  if ((attributes == INVALID_FILE_ATTRIBUTES || Removable(path)) && SwapIn(path, attributes, staged)) return true;
  error = ERROR_SHARING_VIOLATION;
  return false;
}

}  // namespace

std::string ReplaceWholeOrBeside(const std::string& path, const std::string& beside, const ContentWriter& write,
                                 const std::function<void(DWORD code)>& cannotOpen) {
  DWORD error = ERROR_SUCCESS;
  if (SwapInWhole(path, write, error)) return path;
  // Another run's swap at the same moment (under Wine two renames, the
  // old file removed first) may have taken the staged copy and left the
  // file missing: a missing file has nothing to keep whole and is taken by
  // a rename alone, so it is tried once more before the file beside.
  const bool missing = GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
  if (error == ERROR_SHARING_VIOLATION && missing && SwapInWhole(path, write, error)) return path;
  // Whatever keeps the file from being replaced (another program holds
  // it open, whatever it shares; it is read-only or a folder; no
  // temporary file can be made beside it), the file beside it takes the
  // new content whole, and the file keeps its old one.
  DWORD besideError = ERROR_SUCCESS;
  if (SwapInWhole(beside, write, besideError)) return beside;
  CannotOpen(missing ? error : besideError, cannotOpen);
}

bool CopyToNewFile(const std::string& from, const std::string& to) {
  FileHandle source = OpenForReading(from, Wait::WhilePassing);
  if (!source) ThrowLastFileError();
  FileHandle copy(CreateFileA(to.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
  if (!copy) {
    if (NameTaken(GetLastError())) return false;
    ThrowLastFileError();
  }
  try {
    for (;;) {
      std::string slice;
      if (!ReadUpTo(source.Get(), 1u << 20, slice)) ThrowLastFileError();
      if (slice.empty()) break;
      WriteWhole(copy.Get(), slice);
    }
    if (!FlushFileBuffers(copy.Get())) ThrowLastFileError();
    if (!copy.Close()) ThrowLastFileError();
  } catch (...) {
    copy.Reset();
    DeleteFileA(to.c_str());  // ours, made just now
    throw;
  }
  return true;
}

void WriteFileInPlace(const std::string& path, const std::string& content) {
  FileHandle file = OpenInPlace(path);
  if (!file) ThrowLastFileError();
  WriteFlushAndClose(file, [&](HANDLE handle) { WriteWhole(handle, content); }, Content::Precious);
}

void RemoveOwnFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  DeleteFileA(path.c_str());
}

void ReplaceFileContent(const std::string& path, const std::string& content) {
  ReplaceFileWith(path, [&](HANDLE file) { WriteWhole(file, content); });
}

void CreateFileWithContent(const std::string& path, const std::string& content) {
  const ContentWriter write = [&](HANDLE file) { WriteWhole(file, content); };
  // The file may be missing only for a moment: under Wine another run's
  // swap is two renames, and its staged copy, the whole list, stands
  // between them under the same temporary name. Emptied and filled with
  // this content, it would become the file in the list's place.
  StagedCopy staged(path, true);
  if (staged.Made()) {
    staged.Write(write, Content::Precious);
    if (MoveFileExA(staged.Path().c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
      staged.BecameTheFile();
      return;
    }
    const DWORD code = GetLastError();
    if (NameTaken(code)) return;  // another writer's by now
    ThrowFileError(code);
  }
  // No temporary file beside it: the file itself, made only if it is new.
  FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD code = GetLastError();
    if (NameTaken(code)) return;
    ThrowFileError(code == ERROR_FILE_NOT_FOUND ? staged.Error() : code);
  }
  WriteFlushAndClose(file, write, Content::Precious);
}
