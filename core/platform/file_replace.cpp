#include "core/platform/file_replace.h"

#include "core/platform/failure.h"
#include "core/platform/file_retry.h"
#include "core/platform/staged_path.h"
#include "core/platform/win_handles.h"

namespace file {

namespace {

// The temporary file a write goes through, emptied when it exists. One
// left by an earlier program may carry attributes (read-only, hidden) that
// stop the write on Windows and, where it goes through, would travel to the
// file it becomes: they are taken off first.
FileHandle CreateStagingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  const DWORD blocking = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & blocking))
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);  // a failure shows in the create below
  return OpenWhilePassing(path, [&] {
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

  void Write(const ContentWriter& write, Content content) { WriteAndClose(file_, write, content); }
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

// No program holds the file open without sharing its removal.
bool Removable(const std::string& path) {
  FileHandle file(CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(file);
}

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
void WriteWhereItStands(const std::string& path, const ContentWriter& write, Content content, StagedCopy& staged,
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
  WriteAndClose(file, write, content);
  staged.Remove();
}

}  // namespace

void ReplaceWith(const std::string& path, const ContentWriter& write,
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
  WriteWhereItStands(path, write, content, staged, cannotOpen);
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

void ReplaceContent(const std::string& path, const std::string& content) {
  ReplaceWith(path, [&](HANDLE file) { WriteWhole(file, content); });
}

void CreateWithContent(const std::string& path, const std::string& content) {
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
  WriteAndClose(file, write, Content::Precious);
}

}  // namespace file
