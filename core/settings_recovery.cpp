#include "core/settings_recovery.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/file_helpers.h"
#include "core/rotation_state.h"
#include "core/settings_format.h"
#include "core/win_handles.h"

namespace {

// The file's lines split exactly as the writer ends them, CR LF; nothing
// when the last line has no CR LF, or a line holds another CR, LF or NUL.
std::optional<std::vector<std::string>> WriterLines(const std::string& content) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < content.size()) {
    const size_t end = content.find("\r\n", start);
    if (end == std::string::npos) return std::nullopt;
    lines.emplace_back(content, start, end - start);
    if (lines.back().find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return std::nullopt;
    start = end + 2;
  }
  return lines;
}

// The number as the writer writes it: decimal, a minus sign only when
// negative, no leading zeros, within 32 bits.
std::optional<int64_t> WriterNumber(const std::string& text) {
  if (text.empty() || text.size() > 11) return std::nullopt;
  const bool negative = text[0] == '-';
  int64_t value = 0;
  for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX || std::to_string(value) != text) return std::nullopt;
  return value;
}

std::optional<int64_t> KeyNumber(const std::string& line, const std::string& key) {
  if (line.compare(0, key.size(), key) != 0) return std::nullopt;
  return WriterNumber(line.substr(key.size()));
}

// The number of entries of a file whose first lines are the writer's:
// "[MV]" and the three keys, with a count up to 1024. A negative count
// stands for none, as the writer writes it.
std::optional<int64_t> WriterCount(const std::vector<std::string>& lines) {
  if (lines.size() < 4 || lines[0] != "[MV]" || !KeyNumber(lines[1], "Frequence=") ||
      !KeyNumber(lines[3], "LastChange="))
    return std::nullopt;
  const std::optional<int64_t> count = KeyNumber(lines[2], "Count=");
  if (!count || *count > MaxPictures) return std::nullopt;
  return std::max<int64_t>(*count, 0);
}

}  // namespace

bool SettingsWrittenWhole(const std::string& content) {
  if (content == DefaultSettingsContent) return true;
  const auto lines = WriterLines(content);
  if (!lines) return false;
  const std::optional<int64_t> count = WriterCount(*lines);
  if (!count) return false;
  const size_t n = static_cast<size_t>(*count);
  if (lines->size() != 6 + 2 * n || (*lines)[4] != "[Names]" || (*lines)[5 + n] != "[Were]") return false;
  for (size_t i = 1; i <= n; ++i) {
    const std::string number = std::to_string(i);
    if ((*lines)[4 + i].compare(0, 5 + number.size(), "Name" + number + "=") != 0) return false;
    const std::string& flag = (*lines)[5 + n + i];
    if (flag != "Was" + number + "=0" && flag != "Was" + number + "=1") return false;
  }
  return true;
}

bool SettingsCutShort(const std::string& content) {
  if (content.empty() || content.back() != '\n') return true;
  // The writer's least is six lines: the head and the two section lines.
  const int64_t lineCount = std::count(content.begin(), content.end(), '\n');
  if (lineCount < 6) return true;
  const std::optional<int64_t> count = WriterCount(SettingsLines(content, 4));
  return count && lineCount < 6 + 2 * *count;
}

void RecoverSettingsFile() {
  const std::string temporary = State.IniPath + ".tmp";
  if (!FileExists(temporary)) return;
  const bool iniMissing = GetFileAttributesA(State.IniPath.c_str()) == INVALID_FILE_ATTRIBUTES;
  std::optional<std::string> current;
  if (!iniMissing) {
    current = TryReadWholeFile(State.IniPath);
    // Held open by a writer: its save is under way, the copy may be its.
    if (!current) return;
  }
  const std::optional<std::string> saved = TryReadWholeFile(temporary);
  if (!saved) return;  // still being written
  if ((iniMissing || SettingsCutShort(*current)) && SettingsWrittenWhole(*saved)) {
    ReplaceFileContent(State.IniPath, *saved);
    return;
  }
  // The result is not looked at: a copy another process has just made is
  // its to remove or use.
  DeleteFileA(temporary.c_str());
}

void KeepDamagedSettingsCopy() {
  if (!FileExists(State.IniPath)) return;
  const std::string content = ReadWholeFile(State.IniPath);
  if (content.empty() || SettingsWrittenWhole(content)) return;
  for (int n = 1; n <= 1000; ++n) {
    const std::string copy = State.IniPath + ".damaged" + (n > 1 ? std::to_string(n) : "");
    if (GetFileAttributesA(copy.c_str()) != INVALID_FILE_ATTRIBUTES) {
      if (TryReadWholeFile(copy) == content) return;
      continue;
    }
    FileHandle file(CreateFileA(copy.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;  // made by another run just now
      ThrowLastFileError();
    }
    WriteWhole(file.Get(), content);
    if (!FlushFileBuffers(file.Get())) ThrowLastFileError();
    if (!file.Close()) ThrowLastFileError();
    return;
  }
  // A thousand different damaged copies: the folder is not a user's.
  ThrowFileError(ERROR_FILE_EXISTS);
}

