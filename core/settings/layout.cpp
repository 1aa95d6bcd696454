#include "core/settings/layout.h"

#include "core/platform/utf8_text.h"

namespace {
std::string Line(const std::string& text) { return text + LineEnd; }
}  // namespace

std::string EntryKey(const char* key, size_t position) { return key + std::to_string(position + 1); }

std::string KeyValue(const std::string& key, const std::string& value) { return key + "=" + value; }

std::string DefaultSettingsContent() {
  return Line(HeadSection) + Line(KeyValue(IntervalKey, "1")) + Line(KeyValue(CountKey, "0")) +
         Line(KeyValue(LastChangeKey, "0")) + Line(KeyValue(FolderKey, "")) + Line(NamesSection) +
         Line(ShownSection);
}

std::string WrittenSettings(const Rotation& rotation, int count) {
  std::string text = Line(HeadSection);
  text += Line(KeyValue(IntervalKey, std::to_string(rotation.interval)));
  text += Line(KeyValue(CountKey, std::to_string(count)));
  text += Line(KeyValue(LastChangeKey, std::to_string(rotation.lastChangeDay)));
  text += Line(NamesSection);
  for (size_t k = 0; k < rotation.pictures.size(); ++k)
    text += Line(KeyValue(EntryKey(NameKey, k), rotation.pictures[k].path));
  text += Line(ShownSection);
  for (size_t k = 0; k < rotation.pictures.size(); ++k)
    text += Line(KeyValue(EntryKey(ShownKey, k), rotation.pictures[k].shown ? "1" : "0"));
  if (rotation.placement != Placement::AsWindowsHas)
    text += Line(KeyValue(PlacementKey, PlacementValue(rotation.placement)));
  if (rotation.intervalUnit != IntervalUnit::Days) {
    text += Line(KeyValue(IntervalUnitKey, IntervalUnitValue(rotation.intervalUnit)));
    if (rotation.lastChangeMinute) text += Line(KeyValue(LastChangeTimeKey, MinuteText(*rotation.lastChangeMinute)));
  }
  if (rotation.picturePerMonitor) text += Line(KeyValue(MonitorPicturesKey, "1"));
  std::string unicode;
  if (!rotation.importFolder.empty()) unicode += Line(KeyValue(FolderKey, text::Utf8Of(rotation.importFolder)));
  for (size_t k = 0; k < rotation.pictures.size(); ++k)
    if (!rotation.pictures[k].fullName.empty())
      unicode += Line(KeyValue(EntryKey(FullNameKey, k), text::Utf8Of(rotation.pictures[k].fullName)));
  if (!unicode.empty()) text += Line(UnicodeSection) + unicode;
  return text;
}
