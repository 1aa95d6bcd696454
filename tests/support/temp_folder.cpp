#include "support/temp_folder.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

#include "core/schedule.h"
#include "core/win_handles.h"

namespace {
// Calls visit with each entry of the folder but "." and "..", in the order
// the system's search gives them.
template <typename Visit>
void ForEachEntry(const std::string& folder, Visit visit) {
  WIN32_FIND_DATAA found;
  FindHandle search(FindFirstFileA((folder + "*").c_str(), &found));
  if (!search) return;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") visit(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (FindNextFileA(search.Get(), &found));
}

void RemoveTree(const std::string& folder) {
  ForEachEntry(folder, [&](const std::string& name, bool isFolder) {
    const std::string path = folder + name;
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (isFolder)
      RemoveTree(path + "\\");
    else
      DeleteFileA(path.c_str());
  });
  RemoveDirectoryA(folder.c_str());
}

bool EndsInNoCase(const std::string& name, const char* tail) {
  const size_t n = strlen(tail);
  return name.size() >= n && lstrcmpiA(name.substr(name.size() - n).c_str(), tail) == 0;
}

void CollectJpegFiles(const std::string& folder, std::vector<std::string>& found) {
  ForEachEntry(folder, [&](const std::string& name, bool isFolder) {
    if (isFolder)
      CollectJpegFiles(folder + name + "\\", found);
    else if (EndsInNoCase(name, "jpg") || EndsInNoCase(name, ".jpeg") || EndsInNoCase(name, ".jpe") ||
             EndsInNoCase(name, ".jfif"))
      found.push_back(folder + name);
  });
}
}  // namespace

TempFolder::TempFolder() {
  static std::atomic<unsigned> serial{0};
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  for (;;) {
    path_ = std::string(base) + "murivo-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(GetTickCount()) + "-" + std::to_string(serial++) + "\\";
    if (CreateDirectoryA(path_.c_str(), nullptr)) break;
    if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create " + path_);
  }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

void WriteBytes(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + path);
  DWORD written = 0;
  BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  if (!ok || written != bytes.size()) throw std::runtime_error("cannot write " + path);
}

std::string ReadBytes(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

bool PathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void SetFileDate(const std::string& path, int year, int month, int day) {
  SYSTEMTIME local = {};
  local.wYear = static_cast<WORD>(year);
  local.wMonth = static_cast<WORD>(month);
  local.wDay = static_cast<WORD>(day);
  local.wHour = 12;
  FILETIME localTime, utc;
  SystemTimeToFileTime(&local, &localTime);
  LocalFileTimeToFileTime(&localTime, &utc);
  HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
  SetFileTime(file, nullptr, nullptr, &utc);
  CloseHandle(file);
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  ForEachEntry(folder, [&](const std::string& name, bool) { names.push_back(name); });
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> JpegFilesInWalkOrder(const std::string& folder) {
  std::vector<std::string> found;
  CollectJpegFiles(folder, found);
  return found;
}

int TodayDayNumber() {
  SYSTEMTIME today;
  GetLocalTime(&today);
  return DayNumber(today.wYear, today.wMonth, today.wDay);
}
