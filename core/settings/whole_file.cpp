#include "core/settings/whole_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/rotation/interval.h"
#include "core/rotation/rotation.h"
#include "core/settings/layout.h"
#include "core/platform/utf8_text.h"
#include "core/wallpaper/placement.h"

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

// The number of a "key=number" line, where it is the writer's.
std::optional<int64_t> KeyNumber(const std::string& line, const char* key) {
  const std::string start = KeyValue(key, "");
  if (line.compare(0, start.size(), start) != 0) return std::nullopt;
  return WriterNumber(line.substr(start.size()));
}

// The value of an entry's line: what follows the equals sign that ends
// its key.
std::string EntryValue(const std::string& line) {
  const size_t equals = line.find('=');
  return equals == std::string::npos ? std::string() : line.substr(equals + 1);
}

// A line the writer writes after the entries, into the rotation; any
// other line is left for the comparison with the writer's text to refuse.
void TakeKeyAfterEntries(const std::string& line, Rotation& rotation) {
  const std::string key = line.substr(0, line.find('='));
  if (key == PlacementKey)
    rotation.placement = ParsePlacement(EntryValue(line));
  else if (key == IntervalUnitKey)
    rotation.intervalUnit = ParseIntervalUnit(EntryValue(line));
  else if (key == LastChangeTimeKey)
    rotation.lastChangeMinute = ParseMinuteText(EntryValue(line));
  else if (key == MonitorPicturesKey)
    rotation.picturePerMonitor = EntryValue(line) == "1";
}

// A line of the Unicode section, into the rotation: the folder, or the
// full name of a picture it holds. False for any other line, and for a
// value that is no UTF-8.
bool TakeUnicodeLine(const std::string& line, Rotation& rotation) {
  const std::optional<std::wstring> value = text::TextOfUtf8(EntryValue(line));
  const std::string key = line.substr(0, line.find('='));
  if (!value) return false;
  if (key == FolderKey) {
    rotation.importFolder = *value;
    return true;
  }
  if (key.rfind(FullNameKey, 0) != 0) return false;
  const std::optional<int64_t> number = WriterNumber(key.substr(std::string(FullNameKey).size()));
  if (!number || *number < 1 || static_cast<size_t>(*number) > rotation.pictures.size()) return false;
  rotation.pictures[static_cast<size_t>(*number - 1)].fullName = *value;
  return true;
}

}  // namespace

bool SettingsWrittenWhole(const std::string& content) {
  if (content == DefaultSettingsContent()) return true;
  const auto lines = WriterLines(content);
  // The head: its section and its three numbers, in the writer's order.
  if (!lines || lines->size() < 4) return false;
  const std::optional<int64_t> interval = KeyNumber((*lines)[1], IntervalKey);
  const std::optional<int64_t> count = KeyNumber((*lines)[2], CountKey);
  const std::optional<int64_t> lastChange = KeyNumber((*lines)[3], LastChangeKey);
  if (!interval || !count || !lastChange || *count > MaxPictures) return false;
  // A negative count stands for no entries, as the writer writes it. Then
  // a section, the names, a section and the flags, a line each.
  const size_t n = static_cast<size_t>(std::max<int64_t>(*count, 0));
  if (lines->size() < 6 + 2 * n) return false;
  Rotation rotation;
  rotation.interval = static_cast<int>(*interval);
  rotation.lastChangeDay = static_cast<int>(*lastChange);
  const auto names = lines->begin() + 5, flags = names + static_cast<ptrdiff_t>(n) + 1;
  for (size_t k = 0; k < n; ++k) rotation.pictures.push_back({EntryValue(names[k]), EntryValue(flags[k]) == "1"});
  // The keys after the entries, where they are not the defaults, and the
  // Unicode section after them, where it has something to keep.
  auto line = flags + static_cast<ptrdiff_t>(n);
  for (; line != lines->end() && *line != UnicodeSection; ++line) TakeKeyAfterEntries(*line, rotation);
  if (line != lines->end()) ++line;
  for (; line != lines->end(); ++line)
    if (!TakeUnicodeLine(*line, rotation)) return false;
  // Whole when the writer, given what the lines hold, writes them again
  // exactly: every key, section and flag as the writer spells it.
  return content == WrittenSettings(rotation, static_cast<int>(*count));
}
