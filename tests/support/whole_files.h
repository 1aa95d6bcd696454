// What the fault tests find in the program's folder afterwards: the
// settings file and the wallpaper each one whole file of some writer, the
// copies kept of damaged settings files, and the folder put back to what
// a case begins with.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/murivo_driver.h"

// The most entries a list holds.
inline constexpr int MaxEntries = 1024;

struct Settings {
  std::vector<std::string> names;
  std::string shown;
};

// The entries of a settings file exactly as the program writes it;
// nothing for any other content.
std::optional<Settings> WholeSettings(const std::string& content);
// The names of a file in the program's own layout, in order; nothing when
// it is not one.
std::optional<std::vector<std::string>> ListOf(const std::string& content);

// A BMP file that reads whole (ParseBmp) in the layout its writers keep:
// its size fields and headers agree with its length.
bool WholeBitmap(const std::string& bytes);

// A list of `count` JPEG pictures (the same file), none shown yet, a
// change due at every run.
std::string LongList(const std::string& picture, int count, char shown = '0');

// After the faults: MV.ini one whole file with all entries, Wallpaper.bmp
// whole (or absent when there never was one). The temporary files are
// reported, not judged.
bool FilesWhole(const ProgramFolder& folder, size_t entries, bool wallpaperExpected);

// The copies the program keeps of damaged settings files, by name.
std::map<std::string, std::string> DamagedCopies(const ProgramFolder& folder);
// Whether one of them holds these bytes.
bool KeptAside(const ProgramFolder& folder, const std::string& bytes);

// The file's length from its entry, without reading it; 0 when missing.
uint64_t FileLength(const std::string& path);

// Removed, read-only or not.
void RemoveFile(const std::string& path);
// Back to the program and the given files only.
void KeepOnly(const ProgramFolder& folder, const std::set<std::string>& keep);

// `text` with `to` in the place of every `from`.
std::string Replaced(std::string text, const std::string& from, const std::string& to);
