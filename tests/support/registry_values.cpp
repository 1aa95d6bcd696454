#include "support/registry_values.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

void PrintTo(const RegistryValue& value, std::ostream* out) {
  *out << "type " << value.type << ", " << value.bytes.size() << " bytes \"";
  for (unsigned char c : value.bytes) {
    if (c == 0) {
      *out << "\\0";
    } else if (c == '"' || c == '\\') {
      *out << '\\' << c;
    } else if (c < 32) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      *out << escaped;
    } else {
      *out << c;
    }
  }
  *out << '"';
}

RegistryValue StringValue(const std::string& text) { return {REG_SZ, text + '\0'}; }

namespace {
class UserKey {
 public:
  explicit UserKey(const std::string& key) {
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr) !=
        ERROR_SUCCESS)
      throw std::runtime_error("cannot open HKEY_CURRENT_USER\\" + key);
  }
  ~UserKey() { RegCloseKey(key_); }
  UserKey(const UserKey&) = delete;
  UserKey& operator=(const UserKey&) = delete;
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

const wchar_t kWallpaperName[] = L"WallPaper";
const char kSentinelText[] = "Murivo e2e: the wallpaper setting as the test left it";
}  // namespace

std::optional<RegistryValue> ReadUserValue(const std::string& key, const std::string& name) {
  // Read as stored, in UTF-16, and only then turned into Windows-1251:
  // RegQueryValueExA adds a terminating zero of its own to a string stored
  // without one, which would hide exactly what the test looks for.
  UserKey open(key);
  std::wstring wideName(name.size(), L'\0');
  wideName.resize(static_cast<size_t>(MultiByteToWideChar(1251, 0, name.data(), static_cast<int>(name.size()),
                                                          wideName.data(), static_cast<int>(wideName.size()))));
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(open.Get(), wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  std::string raw(size, '\0');
  if (RegQueryValueExW(open.Get(), wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(raw.data()), &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  raw.resize(size);
  if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) return RegistryValue{type, raw};
  const auto* wide = reinterpret_cast<const wchar_t*>(raw.data());
  const int chars = static_cast<int>(raw.size() / sizeof(wchar_t));
  std::string bytes(static_cast<size_t>(WideCharToMultiByte(1251, 0, wide, chars, nullptr, 0, nullptr, nullptr)), '\0');
  WideCharToMultiByte(1251, 0, wide, chars, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
  return RegistryValue{type, bytes};
}

void WriteUserString(const std::string& key, const std::string& name, const std::string& text) {
  UserKey open(key);
  if (RegSetValueExA(open.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>(text.size() + 1)) != ERROR_SUCCESS)
    throw std::runtime_error("cannot write the registry value " + name);
}

void DeleteUserValue(const std::string& key, const std::string& name) {
  UserKey open(key);
  RegDeleteValueA(open.Get(), name.c_str());  // a value already gone is fine
}

std::optional<RegistryValue> ReadWallpaperSetting() { return ReadUserValue(kDesktopKey, "WallPaper"); }

WallpaperSentinel::WallpaperSentinel() {
  // The old value is kept as UTF-16, as the registry holds it, so that it
  // comes back unchanged whatever characters it has.
  UserKey open(kDesktopKey);
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(open.Get(), kWallpaperName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    std::wstring data((size + 1) / 2, L'\0');
    if (RegQueryValueExW(open.Get(), kWallpaperName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
        ERROR_SUCCESS) {
      data.resize((size + 1) / 2);
      saved_.emplace(type, data);
    }
  }
  WriteUserString(kDesktopKey, "WallPaper", kSentinelText);
}

WallpaperSentinel::~WallpaperSentinel() {
  try {
    if (!saved_) {
      DeleteUserValue(kDesktopKey, "WallPaper");
      return;
    }
    UserKey open(kDesktopKey);
    RegSetValueExW(open.Get(), kWallpaperName, 0, saved_->first, reinterpret_cast<const BYTE*>(saved_->second.data()),
                   static_cast<DWORD>(saved_->second.size() * sizeof(wchar_t)));
  } catch (const std::exception& failure) {
    ADD_FAILURE() << "could not put the wallpaper setting back: " << failure.what();
  }
}

RegistryValue WallpaperSentinel::Value() { return StringValue(kSentinelText); }
