#include "core/settings_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/file_helpers.h"
#include "core/missing_files.h"
#include "core/path_helpers.h"
#include "core/rotation_state.h"
#include "core/text_helpers.h"
#include "core/win_handles.h"

namespace {

const char kDefaultContent[] =
    "[MV]\r\n"
    "Frequence=1\r\n"
    "Count=0\r\n"
    "LastChange=0\r\n"
    "SelDir=\r\n"
    "[Names]\r\n"
    "[Were]\r\n";

// The file's lines: each ends at LF, and the CRs before it are not part of
// it (an editor that turns CR LF into CR CR LF changes nothing). Lines past
// the end read as empty, so a short file is no failure.
class Lines {
 public:
  explicit Lines(const std::string& content) {
    size_t start = 0;
    while (start < content.size()) {
      size_t end = content.find('\n', start);
      if (end == std::string::npos) end = content.size();
      size_t stop = end;
      while (stop > start && content[stop - 1] == '\r') --stop;
      lines_.emplace_back(content, start, stop - start);
      start = end + 1;
    }
  }
  // Line n, counted from 1.
  const std::string& operator[](int64_t n) const {
    static const std::string none;
    return n >= 1 && n <= static_cast<int64_t>(lines_.size()) ? lines_[static_cast<size_t>(n - 1)] : none;
  }

 private:
  std::vector<std::string> lines_;
};

// The text of a line from 1-based position p to its end.
std::string From(const std::string& line, size_t p) { return line.size() >= p ? line.substr(p - 1) : std::string(); }

// A number's text without the blanks around it that an editor may leave.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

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
  if (content == kDefaultContent) return true;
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
  const Lines lines(content);
  const std::optional<int64_t> count = WriterCount({lines[1], lines[2], lines[3], lines[4]});
  return count && lineCount < 6 + 2 * *count;
}

namespace {

// At start: a whole "MV.ini.tmp" beside a settings file that is missing or
// cut short is the last save, stopped before it was complete (a kill, a
// full disk); it becomes the file. Any other one is stale and goes, unless
// it is another process's save in progress (which holds it open).
void RecoverFromTemporaryFile() {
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

// Before a file that is not as the writer leaves it is written over, its
// content is kept beside it ("MV.ini.damaged", then "MV.ini.damaged2" and
// on), so the list the reader could not take is never lost. A copy is made
// once: one with the same content already there is enough, and no earlier
// copy is overwritten.
void KeepDamagedCopy() {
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

}  // namespace


void LoadSettings() {
  State.ChangeDue = false;
  State.NamesFollowList = false;
  State.IniPath = SettingsFilePath();
  RecoverFromTemporaryFile();
  // A file that exists but fails the date test (written before 1980) is
  // still the user's list: read it, never replace it.
  if (!FileUsable(State.IniPath) && !FileExists(State.IniPath))
    ReplaceFileContent(State.IniPath, kDefaultContent);

  const Lines lines(ReadWholeFile(State.IniPath));
  State.Frequence = TextToInt(Trimmed(From(lines[2], 11)));
  State.Count = TextToInt(Trimmed(From(lines[3], 7)));
  State.LastChange = TextToInt(Trimmed(From(lines[4], 12)));

  // A file that states more than the 1024 entries the list can hold is cut
  // to its first 1024; its flags still stand after all its name lines.
  const int64_t stated = State.Count;
  if (State.Count > MaxPictures) State.Count = MaxPictures;
  const int64_t firstName = 6, firstFlag = 6 + std::max<int64_t>(stated, 0) + 1;
  for (int i = 1; i <= State.Count; ++i) {
    const size_t k = IntToText(i).size();
    State.Names[i] = From(lines[firstName + i - 1], k + 6);
    if (!State.Names[i].empty()) ListAddString(State.Names[i]);  // sorted by the list box
  }
  for (int i = 1; i <= State.Count; ++i) {
    const size_t k = IntToText(i).size();
    const std::string& line = lines[firstFlag + i - 1];
    State.Were[i] = line.size() >= k + 5 && line[k + 4] == '1';
  }

  if (State.Count > 0) CheckMissingFiles();
}

void SaveSettings(HWND owner, bool ask) {
  if (ask) {
    if (!State.Modified) return;
    if (MessageBoxA(owner, "Были проведены изменения.\rСохранить ?", "WinMurivo", MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
      return;
  }
  const int count = std::min(State.Count, MaxPictures);
  std::string text;
  text += "[MV]\r\n";
  text += "Frequence=" + std::to_string(State.Frequence) + "\r\n";
  // The count written is the count of entries written: a negative one as
  // held, never more than the list holds.
  text += "Count=" + std::to_string(count) + "\r\n";
  text += "LastChange=" + std::to_string(State.LastChange) + "\r\n";
  text += "[Names]\r\n";
  for (int i = 1; i <= count; ++i) text += "Name" + std::to_string(i) + "=" + State.Names[i] + "\r\n";
  text += "[Were]\r\n";
  for (int i = 1; i <= count; ++i) text += "Was" + std::to_string(i) + "=" + (State.Were[i] ? "1" : "0") + "\r\n";
  KeepDamagedCopy();
  ReplaceFileContent(State.IniPath, text);
  State.Modified = false;
}
