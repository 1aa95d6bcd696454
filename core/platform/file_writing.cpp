#include "core/platform/file_writing.h"

#include <algorithm>

#include "core/platform/failure.h"
#include "core/platform/file_reading.h"
#include "core/platform/file_retry.h"
#include "core/platform/system_seam.h"

namespace file {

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

void WriteAndClose(FileHandle& file, const ContentWriter& write, Content content) {
  write(file.Get());
  if (content == Content::Precious && !FlushFileBuffers(file.Get())) ThrowLastFileError();
  if (!file.Close()) ThrowLastFileError();
}

FileHandle OpenInPlace(const std::string& path) {
  FileHandle file = OpenWhilePassing(path, [&] {
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  });
  if (file && !SetEndOfFile(file.Get())) ThrowLastFileError();
  return file;
}

bool NameTaken(DWORD code) { return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS; }

void WriteInPlace(const std::string& path, const std::string& content) {
  FileHandle file = OpenInPlace(path);
  if (!file) ThrowLastFileError();
  WriteAndClose(file, [&](HANDLE handle) { WriteWhole(handle, content); }, Content::Precious);
}

bool CopyToNew(const std::string& from, const std::string& to) {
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

void RemoveOwn(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  DeleteFileA(path.c_str());
}

}  // namespace file
