// An open registry key, its owner, and its values read and written as
// strings: the one way the program touches the registry.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

// Which stored types a string read accepts: the string types alone
// (REG_SZ, REG_EXPAND_SZ), or any type, its bytes read as text.
enum class StoredAs { String, Any };

// An open key, closed when its owner goes. Every call that reports a
// result gives the system's code (ERROR_INVALID_HANDLE, without a call,
// where no key is held): whether a failure matters is the caller's to say.
class RegistryKey {
 public:
  RegistryKey() = default;
  explicit RegistryKey(HKEY key) : key_(key) {}
  RegistryKey(RegistryKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
  RegistryKey& operator=(RegistryKey&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.key_, nullptr));
    return *this;
  }
  ~RegistryKey() { Reset(); }

  HKEY Get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }
  // Closes the key held and holds key instead (none by default).
  void Reset(HKEY key = nullptr);
  // Closes the key held and gives the slot for a call that opens one (an
  // out-parameter); the owner holds what the call puts there.
  HKEY* Put() {
    Reset();
    return &key_;
  }

  // root\subKey opened with access; an existing key only.
  LONG Open(HKEY root, const char* subKey, REGSAM access);
  // root\subKey opened with access, made first where it is missing (a
  // fresh profile lacks keys that Windows makes later).
  LONG Create(HKEY root, const char* subKey, REGSAM access);

  // The value's text up to its first zero, read whole whatever its
  // length; none when the key or the value is missing, cannot be read, or
  // is of a type accepted does not take. The narrow form is in the
  // system's code page (a letter it lacks comes back as the system maps
  // it), the wide one as stored.
  std::optional<std::string> QueryString(const char* name, StoredAs accepted = StoredAs::String) const;
  std::optional<std::wstring> QueryString(const wchar_t* name, StoredAs accepted = StoredAs::String) const;
  // Stores text as a REG_SZ value with its terminating zero.
  LONG SetString(const char* name, const std::string& text) const;
  LONG SetString(const wchar_t* name, const std::wstring& text) const;
  // Whether the key holds a value of that name, of any type.
  bool HasValue(const char* name) const;
  LONG DeleteValue(const char* name) const;

 private:
  HKEY key_ = nullptr;
};
