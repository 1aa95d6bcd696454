#include "core/platform/file_identity.h"

#include "core/platform/win_handles.h"

namespace file {

std::optional<FileIdentity> IdentityOf(const std::wstring& path) {
  // Attributes only, and every sharing allowed: a file another program
  // holds is still known.
  FileHandle handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!handle || !GetFileInformationByHandle(handle.Get(), &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

bool NameTheSameFile(const std::wstring& one, const std::wstring& other) {
  const std::optional<FileIdentity> first = IdentityOf(one);
  return first && first == IdentityOf(other);
}

}  // namespace file
