// The settings file's text read into its values: the interval, the last
// change and the entries, whatever an editor did to the file short of
// breaking its keys. Content in, values out; nothing is read or written.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/rotation/interval.h"
#include "core/rotation/rotation.h"
#include "core/wallpaper/placement.h"

struct SettingsEntry {
  std::string name;
  bool shown = false;
  // "FullNameN" of the Unicode section; empty where the file has none or
  // it is no UTF-8.
  std::wstring fullName;
};

struct SettingsValues {
  // A value the file states in no plain number is what a new file holds.
  int frequence = 1;
  int lastChange = 0;
  // The number of entries: the one the file states where its names bear
  // it out, else the highest "NameN" it holds (at most 1024). A negative
  // count stands, as the writer writes it, for a file with no entries.
  int count = 0;
  // Entry i at [i - 1], one for every place up to the count: an entry the
  // file lacks is an empty, unshown one.
  std::vector<SettingsEntry> entries;
  // The key "Placement" on a line past the head; the system's own setting
  // where the file has none or names no known placement.
  Placement placement = Placement::AsWindowsHas;
  // The key "IntervalUnit" on a line past the head; days where the file
  // has none or names no known unit.
  IntervalUnit intervalUnit = IntervalUnit::Days;
  // The key "LastChangeTime" on a line past the head, where it names a
  // minute.
  std::optional<int64_t> lastChangeMinute;
  // The key "MonitorPictures" on a line past the head: each monitor its
  // own picture where its value is 1; one picture where the file has no
  // such key or another value.
  bool picturePerMonitor = false;
  // "SelDir" of the Unicode section; empty where the file has none or it
  // is no UTF-8.
  std::wstring importFolder;
  // The file is to be written again now, from these values: it goes on
  // past what is read, or its encoding or line ends are not the writer's,
  // so every later read would meet the same conversion again.
  bool rewrite = false;
};

// A UTF-16 text in the ANSI code page. The caller decides what a text
// the code page cannot spell becomes (for a path, its short name).
using AnsiOfUnicode = std::function<std::string(const std::wstring&)>;

// The content as the reader takes it: single bytes in the ANSI code page,
// or UTF-16 (little- or big-endian) or UTF-8 after its byte-order mark;
// lines ending in LF, CR LF or CR alone. The head ("[MV]" up to the next
// section) holds "Frequence", "Count" and "LastChange" in any order; the
// entries "NameN" and "WasN" stand anywhere. Keys in any letter case,
// blanks around them, around "=" and the value; comment lines (";" first)
// and blank lines anywhere. The first line of a key counts. The Unicode
// section, whose values are UTF-8 in a file of any encoding, holds the
// folder chooser's folder and the full names. content holds
// at most MaxSettingsBytes + 1 bytes: one past the bound tells a file that
// goes on beyond it.
SettingsValues ReadSettingsText(const std::string& content, const AnsiOfUnicode& ansiOf);

// The rotation the values hold: their interval and its unit, the day and
// minute of the last change, the placement and the entries, in the file's
// order.
Rotation RotationOf(const SettingsValues& values);

// The text as the writer writes a number: an optional minus sign and
// decimal digits, within 32 bits (leading zeros are read as digits).
bool PlainNumber(const std::string& text, int& value);
