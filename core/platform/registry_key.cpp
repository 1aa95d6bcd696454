#include "core/platform/registry_key.h"

#include <vector>

void RegistryKey::Reset(HKEY key) {
  // A close that fails leaves nothing to be done: the handle is given up
  // either way.
  if (key_) RegCloseKey(key_);
  key_ = key;
}

LONG RegistryKey::Open(HKEY root, const char* subKey, REGSAM access) {
  const LONG rc = RegOpenKeyExA(root, subKey, 0, access, Put());
  if (rc != ERROR_SUCCESS) key_ = nullptr;
  return rc;
}

LONG RegistryKey::Create(HKEY root, const char* subKey, REGSAM access) {
  const LONG rc = RegCreateKeyExA(root, subKey, 0, nullptr, 0, access, nullptr, Put(), nullptr);
  if (rc != ERROR_SUCCESS) key_ = nullptr;
  return rc;
}

namespace {

LONG QueryValue(HKEY key, const char* name, DWORD* type, BYTE* data, DWORD* size) {
  return RegQueryValueExA(key, name, nullptr, type, data, size);
}

LONG QueryValue(HKEY key, const wchar_t* name, DWORD* type, BYTE* data, DWORD* size) {
  return RegQueryValueExW(key, name, nullptr, type, data, size);
}

// Most values (a command, a path) fit the first buffer: one call reads
// them. A longer one is read again at the size the system names, and
// again should it grow in between.
template <class Char>
std::optional<std::basic_string<Char>> ReadString(HKEY key, const Char* name, StoredAs accepted) {
  if (!key) return std::nullopt;
  DWORD size = 256 * sizeof(Char);
  std::vector<Char> text;
  for (;;) {
    // Room past the size for a whole zero of our own, so that the text
    // ends in one whatever the stored bytes end in (an odd count too).
    text.assign(size / sizeof(Char) + 2, Char());
    DWORD type = REG_NONE;
    const LONG rc = QueryValue(key, name, &type, reinterpret_cast<BYTE*>(text.data()), &size);
    if (rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS) return std::nullopt;
    if (accepted == StoredAs::String && type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    return std::basic_string<Char>(text.data());
  }
}

}  // namespace

std::optional<std::string> RegistryKey::QueryString(const char* name, StoredAs accepted) const {
  return ReadString(key_, name, accepted);
}

std::optional<std::wstring> RegistryKey::QueryString(const wchar_t* name, StoredAs accepted) const {
  return ReadString(key_, name, accepted);
}

LONG RegistryKey::SetString(const char* name, const std::string& text) const {
  if (!key_) return ERROR_INVALID_HANDLE;
  return RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1));
}

LONG RegistryKey::SetString(const wchar_t* name, const std::wstring& text) const {
  if (!key_) return ERROR_INVALID_HANDLE;
  return RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

bool RegistryKey::HasValue(const char* name) const {
  return key_ && RegQueryValueExA(key_, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

LONG RegistryKey::DeleteValue(const char* name) const {
  return key_ ? RegDeleteValueA(key_, name) : ERROR_INVALID_HANDLE;
}
