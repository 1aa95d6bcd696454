#include "core/platform/file_reading.h"

#include <algorithm>
#include <utility>

#include "core/platform/failure.h"
#include "core/platform/file_retry.h"

namespace file {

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

FileHandle OpenForReading(const std::string& path, Wait wait) {
  const auto open = [&] {
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  };
  return wait == Wait::WhilePassing ? OpenWhilePassing(path, open) : FileHandle(open());
}

namespace {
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

std::string ReadWhole(const std::string& path, size_t most) {
  WholeFile file = ReadAll(path, most, Wait::WhilePassing);
  if (!file.content) ThrowFileError(file.error);
  return std::move(*file.content);
}

std::optional<std::string> ReadWholeIfPresent(const std::string& path, size_t most) {
  WholeFile file = ReadAll(path, most, Wait::WhilePassing);
  if (!file.content && file.error != ERROR_FILE_NOT_FOUND) ThrowFileError(file.error);
  return std::move(file.content);
}

std::optional<std::string> TryReadWhole(const std::string& path, size_t most) {
  return ReadAll(path, most, Wait::No).content;
}

bool SameContent(const std::string& a, const std::string& b) {
  FileHandle first = OpenForReading(a, Wait::No), second = OpenForReading(b, Wait::No);
  if (!first || !second) return false;
  for (;;) {
    std::string one, other;
    if (!ReadUpTo(first.Get(), 1u << 20, one) || !ReadUpTo(second.Get(), 1u << 20, other)) return false;
    if (one != other) return false;
    if (one.empty()) return true;
  }
}

}  // namespace file
