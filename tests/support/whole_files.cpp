#include "support/whole_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "support/screen.h"
#include "support/temp_folder.h"

std::optional<Settings> WholeSettings(const std::string& content) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < content.size()) {
    const size_t end = content.find("\r\n", at);
    if (end == std::string::npos) return std::nullopt;
    lines.push_back(content.substr(at, end - at));
    at = end + 2;
  }
  if (content == kDefaultSettingsText) return Settings{};
  if (lines.size() < 6 || lines[0] != "[MV]" || lines[1].rfind("Frequence=", 0) != 0 ||
      lines[2].rfind("Count=", 0) != 0 || lines[3].rfind("LastChange=", 0) != 0)
    return std::nullopt;
  const int frequence = std::atoi(lines[1].c_str() + 10), lastChange = std::atoi(lines[3].c_str() + 11);
  const int count = std::atoi(lines[2].c_str() + 6);
  if (count < 0) {
    // A negative count is written as it is held, with no entries.
    const std::string text = SettingsText({.frequence = frequence, .lastChange = lastChange, .count = count});
    return content == text ? std::optional<Settings>(Settings{}) : std::nullopt;
  }
  if (lines.size() != 6 + 2 * static_cast<size_t>(count)) return std::nullopt;
  Settings s;
  for (int i = 1; i <= count; ++i) {
    const std::string key = "Name" + std::to_string(i) + "=";
    if (lines[4 + i].rfind(key, 0) != 0) return std::nullopt;
    s.names.push_back(lines[4 + i].substr(key.size()));
    const std::string& flag = lines[5 + count + i];
    s.shown += flag.empty() ? '?' : flag.back();
  }
  if (SettingsText({.frequence = frequence, .lastChange = lastChange, .names = s.names, .shown = s.shown}) != content)
    return std::nullopt;
  return s;
}

bool WholeBitmap(const std::string& bytes) {
  const BmpFile file = ParseBmp(bytes, BmpRead::HeadersOnly);
  return file.pixels.problem.empty() && file.layoutProblem.empty();
}

void RemoveFile(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
}

void KeepOnly(const ProgramFolder& folder, const std::set<std::string>& keep) {
  for (const std::string& name : folder.Entries())
    if (name != "Murivo.exe" && !keep.count(name)) {
      RemoveFile(folder / name);
      RemoveDirectoryA((folder / name).c_str());
    }
}

std::string LongList(const std::string& picture, int count, char shown) {
  return SettingsText({.frequence = 0,
                       .lastChange = 0,
                       .names = std::vector<std::string>(static_cast<size_t>(count), picture),
                       .shown = std::string(static_cast<size_t>(count), shown)});
}

bool FilesWhole(const ProgramFolder& folder, size_t entries, bool wallpaperExpected) {
  const std::optional<Settings> settings = WholeSettings(folder.ReadIni());
  const bool iniWhole = settings && settings->names.size() == entries;
  const std::string wallpaper = ReadBytes(folder.WallpaperPath());
  const bool wallpaperWhole = wallpaperExpected ? WholeBitmap(wallpaper) : wallpaper.empty() || WholeBitmap(wallpaper);
  EXPECT_TRUE(iniWhole) << "MV.ini: " << folder.ReadIni().size() << " bytes";
  EXPECT_TRUE(wallpaperWhole) << "Wallpaper.bmp: " << wallpaper.size() << " bytes";
  return iniWhole && wallpaperWhole;
}

std::map<std::string, std::string> DamagedCopies(const ProgramFolder& folder) {
  std::map<std::string, std::string> copies;
  for (const std::string& name : folder.Entries())
    if (name.rfind("MV.ini.damaged", 0) == 0) copies[name] = ReadBytes(folder / name);
  return copies;
}

bool KeptAside(const ProgramFolder& folder, const std::string& bytes) {
  for (const auto& [name, content] : DamagedCopies(folder))
    if (content == bytes) return true;
  return false;
}

std::optional<std::vector<std::string>> ListOf(const std::string& content) {
  const std::optional<Settings> settings = WholeSettings(content);
  if (!settings) return std::nullopt;
  return settings->names;
}

uint64_t FileLength(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}
