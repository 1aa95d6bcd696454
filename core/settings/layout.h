// The settings file's layout, spelled once: its sections, its keys, a new
// file's content and the text the writer makes of a rotation. The reader,
// the writer and the recovery's check of a whole file take them from here.
#pragma once

#include <cstddef>
#include <string>

#include "core/rotation/rotation.h"

inline constexpr char HeadSection[] = "[MV]";
inline constexpr char NamesSection[] = "[Names]";
inline constexpr char ShownSection[] = "[Were]";
// The head's keys: the interval in days, the number of entries, the day
// of the last change.
inline constexpr char IntervalKey[] = "Frequence";
inline constexpr char CountKey[] = "Count";
inline constexpr char LastChangeKey[] = "LastChange";
// Line 5 of a new file, empty; in UnicodeSection, the folder chooser's
// folder.
inline constexpr char FolderKey[] = "SelDir";
// The entries' keys, numbered from 1: "Name1", "Was1" for the first
// picture.
inline constexpr char NameKey[] = "Name";
inline constexpr char ShownKey[] = "Was";
// After the entries, each only where it is not the default, in this order:
// the placement where it is not the system's own, "Placement=fit"
// (PlacementKey, PlacementValue); the interval's unit where it is not days,
// "IntervalUnit=hours" (IntervalUnitKey, IntervalUnitValue), and with it
// the minute of the last change where it is known,
// "LastChangeTime=2027-01-05T09:30Z" (LastChangeTimeKey, MinuteText);
// a picture for each monitor where the user asked for it,
// "MonitorPictures=1" (MonitorPicturesKey).
// Last, where there is something to keep in it: the texts that the code
// page may not spell, in UTF-8. The folder chooser's folder (FolderKey)
// and the full name of each picture listed by its short name, keyed by the
// picture's number ("FullName3"). Readers that know only the keys above
// pass over it: no key in it begins as an entry's does.
inline constexpr char MonitorPicturesKey[] = "MonitorPictures";
inline constexpr char UnicodeSection[] = "[Unicode]";
inline constexpr char FullNameKey[] = "FullName";
// The writer ends every line so.
inline constexpr char LineEnd[] = "\r\n";

// The key of the picture at position (counted from 0): NameKey or
// ShownKey with the picture's number in the file.
std::string EntryKey(const char* key, size_t position);

// "key=value", as the writer writes a line, without its end.
std::string KeyValue(const std::string& key, const std::string& value);

// What a new settings file holds: seven lines, the interval 1, no entries.
std::string DefaultSettingsContent();

// The whole file as the writer writes the rotation: the head, then every
// picture's name and then every picture's flag ("1" shown, "0" not), the
// keys after the entries, and the Unicode section last, CR LF after every
// line. A reader that knows only the head and the entries, even one that
// reads by line position, reads the same list from it; the file of a user
// who never chose a placement or a unit nor imported a folder, and whose
// names the code page spells, has no line beyond the entries. count is the
// count written: the number of pictures,
// or a negative count a file stated with no entries, written as read.
std::string WrittenSettings(const Rotation& rotation, int count);
