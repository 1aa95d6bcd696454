#include "core/settings/text.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/rotation/rotation.h"
#include "core/settings/format.h"
#include "core/settings/layout.h"
#include "core/platform/plain_text.h"
#include "core/platform/utf8_text.h"

namespace {

// The lines of a text: each ends at LF, at CR LF (the CRs before an LF
// are no part of the line, so CR CR LF is one end) or at a CR alone. At
// most `most` of them, of the characters from `begin` up to `size`;
// crAlone tells whether a CR alone ended one.
template <typename Text>
std::vector<Text> LinesOf(const Text& text, size_t begin, size_t size, size_t most, bool& crAlone) {
  std::vector<Text> lines;
  size_t start = begin;
  while (lines.size() < most && start < size) {
    size_t end = start;
    while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
    lines.emplace_back(text, start, end - start);
    size_t next = end;
    while (next < size && text[next] == '\r') ++next;
    if (next < size && text[next] == '\n') {
      start = next + 1;
    } else {
      if (end < size) crAlone = true;
      start = end + 1;
    }
  }
  return lines;
}

std::wstring TrimmedWide(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return std::wstring();
  return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// A UTF-16 line in the ANSI code page: what stands before its first "="
// and the value after it apart, so that a value that is a path is
// converted as the path it is.
std::string AnsiLine(const std::wstring& line, const AnsiOfUnicode& ansiOf) {
  const size_t equals = line.find(L'=');
  if (equals == std::wstring::npos) return ansiOf(line);
  std::string ansi = ansiOf(line.substr(0, equals)) + "=";
  return ansi + ansiOf(TrimmedWide(line.substr(equals + 1)));
}

// The lines of the content's first `size` bytes in the ANSI code page, at
// most one past the line bound. converted tells a content not in the
// writer's encoding and line ends.
std::vector<std::string> ContentLines(const std::string& content, size_t size, const AnsiOfUnicode& ansiOf,
                                      bool& converted) {
  const size_t most = MaxSettingsLines + 1;
  std::optional<std::wstring> unicode;
  if (size >= 2 && (content.compare(0, 2, "\xff\xfe") == 0 || content.compare(0, 2, "\xfe\xff") == 0)) {
    // An odd last byte is half a character: it is dropped.
    const bool bigEndian = content[0] == '\xfe';
    unicode.emplace();
    unicode->reserve(size / 2);
    for (size_t i = 2; i + 1 < size; i += 2) {
      const auto first = static_cast<unsigned char>(content[i]), second = static_cast<unsigned char>(content[i + 1]);
      unicode->push_back(static_cast<wchar_t>(bigEndian ? first << 8 | second : second << 8 | first));
    }
    converted = true;
  } else if (size >= 3 && content.compare(0, 3, "\xef\xbb\xbf") == 0) {
    converted = true;
    unicode = text::TextOfUtf8(content.data() + 3, size - 3);
    // Bytes that are not UTF-8 after the mark are taken as they stand.
    if (!unicode) {
      bool crAlone = false;
      return LinesOf(content, 3, size, most, crAlone);
    }
  }
  bool crAlone = false;
  if (!unicode) {
    std::vector<std::string> lines = LinesOf(content, 0, size, most, crAlone);
    converted = converted || crAlone;
    return lines;
  }
  std::vector<std::string> lines;
  for (const std::wstring& line : LinesOf(*unicode, 0, unicode->size(), most, crAlone))
    lines.push_back(AnsiLine(line, ansiOf));
  return lines;
}

// A "key=value" line: the key and the value without the blanks around
// them. Nothing for a comment, a section or a line with no "=".
std::optional<std::pair<std::string, std::string>> KeyLine(const std::string& line) {
  const std::string text = text::TrimmedBlanks(line);
  if (text.empty() || text[0] == ';' || text[0] == '[') return std::nullopt;
  const size_t equals = text.find('=');
  if (equals == std::string::npos) return std::nullopt;
  return std::make_pair(text::TrimmedBlanks(text.substr(0, equals)), text::TrimmedBlanks(text.substr(equals + 1)));
}

bool IsSection(const std::string& line) {
  const std::string text = text::TrimmedBlanks(line);
  return !text.empty() && text[0] == '[';
}

// An entry line, "NameN=" or "WasN=" (blanks allowed around the key and
// the equals sign, the key in any letter case): its position N and the
// trimmed text after the equals sign.
struct Entry {
  bool isName = false;
  int position = 0;
  std::string value;
};

// The text begins with key, in any letter case.
bool BeginsWithKey(const std::string& text, const std::string& key) {
  return text::SameLowerAscii(text.substr(0, key.size()), key);
}

std::optional<Entry> EntryOf(const std::string& line) {
  const std::string text = text::TrimmedBlanks(line);
  Entry entry;
  size_t at = 0;
  if (BeginsWithKey(text, NameKey)) {
    entry.isName = true;
    at = std::string(NameKey).size();
  } else if (BeginsWithKey(text, ShownKey)) {
    at = std::string(ShownKey).size();
  } else {
    return std::nullopt;
  }
  // The number as the writer writes it: no sign, no leading zero.
  const size_t digits = text.find_first_not_of("0123456789", at);
  if (digits == std::string::npos || digits == at || digits - at > 4 || text[at] == '0') return std::nullopt;
  entry.position = std::stoi(text.substr(at, digits - at));
  const size_t equals = text.find_first_not_of(" \t", digits);
  if (equals == std::string::npos || text[equals] != '=') return std::nullopt;
  entry.value = text::TrimmedBlanks(text.substr(equals + 1));
  return entry;
}

}  // namespace

bool PlainNumber(const std::string& text, int& value) {
  const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() == first || text.find_first_not_of("0123456789", first) != std::string::npos) return false;
  int64_t magnitude = 0;
  for (size_t i = first; i < text.size(); ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > int64_t{INT32_MAX} + 1) return false;
  }
  const int64_t number = first ? -magnitude : magnitude;
  if (number > INT32_MAX) return false;
  value = static_cast<int>(number);
  return true;
}

Rotation RotationOf(const SettingsValues& values) {
  Rotation rotation;
  rotation.interval = values.frequence;
  rotation.lastChangeDay = values.lastChange;
  rotation.placement = values.placement;
  rotation.intervalUnit = values.intervalUnit;
  rotation.lastChangeMinute = values.lastChangeMinute;
  rotation.picturePerMonitor = values.picturePerMonitor;
  rotation.importFolder = values.importFolder;
  for (const SettingsEntry& entry : values.entries) rotation.pictures.push_back({entry.name, entry.shown, entry.fullName});
  return rotation;
}

SettingsValues ReadSettingsText(const std::string& content, const AnsiOfUnicode& ansiOf) {
  SettingsValues values;
  const bool cut = content.size() > MaxSettingsBytes;
  bool converted = false;
  std::vector<std::string> lines = ContentLines(content, std::min(content.size(), MaxSettingsBytes), ansiOf, converted);
  const bool whole = !cut && lines.size() <= MaxSettingsLines;
  if (lines.size() > MaxSettingsLines) lines.resize(MaxSettingsLines);

  // The head: every line up to the first section after its own.
  std::optional<std::string> frequence, count, lastChange;
  size_t n = 0;
  for (; n < lines.size(); ++n) {
    if (IsSection(lines[n]) && !text::SameLowerAscii(text::TrimmedBlanks(lines[n]), HeadSection)) break;
    const auto key = KeyLine(lines[n]);
    if (!key) continue;
    for (auto [name, value] : {std::pair{IntervalKey, &frequence}, std::pair{CountKey, &count},
                               std::pair{LastChangeKey, &lastChange}})
      if (!*value && text::SameLowerAscii(key->first, name)) *value = key->second;
  }

  // The keys past the head: the writer puts them after the entries, a hand
  // edit may put them anywhere among them. The first line of each counts.
  std::optional<std::string> placement, intervalUnit, lastChangeTime, monitorPictures;
  for (size_t i = n; i < lines.size(); ++i) {
    const auto key = KeyLine(lines[i]);
    if (!key) continue;
    for (auto [name, value] : {std::pair{PlacementKey, &placement}, std::pair{IntervalUnitKey, &intervalUnit},
                               std::pair{LastChangeTimeKey, &lastChangeTime},
                               std::pair{MonitorPicturesKey, &monitorPictures}})
      if (!*value && text::SameLowerAscii(key->first, name)) *value = key->second;
  }
  if (placement) values.placement = ParsePlacement(*placement);
  if (intervalUnit) values.intervalUnit = ParseIntervalUnit(*intervalUnit);
  if (lastChangeTime) values.lastChangeMinute = ParseMinuteText(*lastChangeTime);
  values.picturePerMonitor = monitorPictures == "1";

  // The Unicode section: its values are the bytes the writer wrote in
  // UTF-8, also where an editor took them for the code page's and saved
  // the file in UTF-16 (they come back as they were).
  std::vector<std::optional<std::wstring>> fullNames(MaxPictures + 1);
  for (size_t i = n; i < lines.size(); ++i) {
    if (!text::SameLowerAscii(text::TrimmedBlanks(lines[i]), UnicodeSection)) continue;
    for (size_t k = i + 1; k < lines.size() && !IsSection(lines[k]); ++k) {
      const auto key = KeyLine(lines[k]);
      if (!key) continue;
      const std::optional<std::wstring> value = text::TextOfUtf8(key->second);
      if (!value) continue;
      int position = 0;
      if (text::SameLowerAscii(key->first, FolderKey)) {
        if (values.importFolder.empty()) values.importFolder = *value;
      } else if (BeginsWithKey(key->first, FullNameKey) &&
                 PlainNumber(key->first.substr(std::string(FullNameKey).size()), position) && position >= 1 &&
                 position <= MaxPictures && !fullNames[static_cast<size_t>(position)]) {
        fullNames[static_cast<size_t>(position)] = *value;
      }
    }
    break;
  }

  // The entries, each at the position its key names; the first line for a
  // position counts.
  std::vector<std::optional<std::string>> names(MaxPictures + 1), flags(MaxPictures + 1);
  int highestName = 0;
  for (const std::string& line : lines) {
    const std::optional<Entry> entry = EntryOf(line);
    if (!entry || entry->position > MaxPictures) continue;
    auto& slot = entry->isName ? names[entry->position] : flags[entry->position];
    if (!slot) slot = entry->value;
    if (entry->isName) highestName = std::max(highestName, entry->position);
  }

  int number = 0;
  if (frequence && PlainNumber(*frequence, number)) values.frequence = number;
  if (lastChange && PlainNumber(*lastChange, number)) values.lastChange = number;
  // A count the names do not bear out would give the list an empty tail;
  // past the read bound more names may stand than were read.
  const bool stated = count && PlainNumber(*count, number);
  if (stated && number < 0 && highestName == 0)
    values.count = number;
  else if (stated && number >= 0 && (number <= highestName || !whole))
    values.count = std::min(number, MaxPictures);
  else
    values.count = highestName;

  for (int i = 1; i <= values.count; ++i) {
    SettingsEntry entry;
    if (names[i]) entry.name = *names[i];
    entry.shown = flags[i] && !flags[i]->empty() && (*flags[i])[0] == '1';
    if (fullNames[static_cast<size_t>(i)]) entry.fullName = *fullNames[static_cast<size_t>(i)];
    values.entries.push_back(entry);
  }
  values.rewrite = !whole || converted;
  return values;
}
