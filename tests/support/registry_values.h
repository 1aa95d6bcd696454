// The registry values the program writes under HKEY_CURRENT_USER, as a
// test reads, writes and keeps them.
#pragma once

#include <windows.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>

struct RegistryValue {
  DWORD type = 0;
  // The data as stored, strings turned into Windows-1251 character for
  // character, so a terminating zero shows only when it was written.
  std::string bytes;
  bool operator==(const RegistryValue&) const = default;
};
void PrintTo(const RegistryValue& value, std::ostream* out);

// A REG_SZ value holding text and its terminating zero byte.
RegistryValue StringValue(const std::string& text);

inline constexpr char kDesktopKey[] = "Control Panel\\Desktop";

// Values under HKEY_CURRENT_USER. Reading gives nothing for a missing value.
std::optional<RegistryValue> ReadUserValue(const std::string& key, const std::string& name);
void WriteUserString(const std::string& key, const std::string& name, const std::string& text);
void DeleteUserValue(const std::string& key, const std::string& name);

// The desktop's wallpaper setting, which the program writes.
std::optional<RegistryValue> ReadWallpaperSetting();

// For its life the wallpaper setting holds a sentinel text, so a test sees
// whether the program wrote it; the old value (or its absence) is put back
// afterwards, byte for byte.
class WallpaperSentinel {
 public:
  WallpaperSentinel();
  ~WallpaperSentinel();
  WallpaperSentinel(const WallpaperSentinel&) = delete;
  WallpaperSentinel& operator=(const WallpaperSentinel&) = delete;
  // The value as the sentinel left it: a test expects it when the program
  // must not have written the setting.
  static RegistryValue Value();

 private:
  std::optional<std::pair<DWORD, std::wstring>> saved_;
};
