// The settings file's reader: any bytes read into values, and those values
// written back by the writer and read again are the same rotation, read
// from the writer's own text with nothing to write again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/rotation/rotation.h"
#include "core/settings/layout.h"
#include "core/settings/text.h"
#include "core/settings/whole_file.h"
#include "fuzz/must_hold.h"

namespace {

// The system's conversion as a code page of ASCII spells it: what it
// cannot spell becomes "?", as a path without a short name does.
std::string AsciiOf(const std::wstring& text) {
  std::string ansi;
  for (wchar_t c : text) ansi += c < 0x80 ? static_cast<char>(c) : '?';
  return ansi;
}

// The minute of the last change counts only for an interval of hours or
// minutes, and the writer keeps it only then.
bool SameRotation(const Rotation& a, const Rotation& b) {
  const bool minutes = a.intervalUnit != IntervalUnit::Days;
  if (a.interval != b.interval || a.lastChangeDay != b.lastChangeDay || a.placement != b.placement ||
      a.intervalUnit != b.intervalUnit || a.picturePerMonitor != b.picturePerMonitor || (minutes && a.lastChangeMinute != b.lastChangeMinute) ||
      a.importFolder != b.importFolder || a.pictures.size() != b.pictures.size())
    return false;
  for (size_t i = 0; i < a.pictures.size(); ++i)
    if (a.pictures[i].path != b.pictures[i].path || a.pictures[i].shown != b.pictures[i].shown ||
        a.pictures[i].fullName != b.pictures[i].fullName)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const SettingsValues values = ReadSettingsText(content, AsciiOf);
  MustHold(values.count <= MaxPictures, "a count of at most 1024 entries");
  MustHold(values.count < 0 ? values.entries.empty() : values.entries.size() == static_cast<size_t>(values.count),
           "an entry for every place up to the count");

  const Rotation rotation = RotationOf(values);
  const std::string written = WrittenSettings(rotation, values.count);
  const SettingsValues again = ReadSettingsText(written, AsciiOf);
  MustHold(SameRotation(RotationOf(again), rotation), "the writer's text read again is the same rotation");
  MustHold(again.count == values.count, "the count written is the count read again");
  MustHold(!again.rewrite, "the writer's own text needs no writing again");
  // A NUL in a name is the one thing the writer passes on that no file it
  // wrote holds: the whole-file check refuses it.
  bool nul = false;
  for (const Picture& picture : rotation.pictures) nul = nul || picture.path.find('\0') != std::string::npos;
  MustHold(nul || SettingsWrittenWhole(written), "the writer's text is whole");
  return 0;
}
