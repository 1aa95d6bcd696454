#include "support/run_keys.h"

namespace {
const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
}

std::optional<std::string> RunValue(HKEY root) {
  HKEY key;
  if (RegOpenKeyExA(root, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
  char data[4096] = {};
  DWORD size = sizeof data - 1;
  const LONG rc = RegQueryValueExA(key, "WinMurivo", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return std::nullopt;
  return std::string(data);
}

void SetRunValue(HKEY root, const std::optional<std::string>& value) {
  HKEY key;
  if (RegCreateKeyExA(root, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) return;
  if (value)
    RegSetValueExA(key, "WinMurivo", 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                   static_cast<DWORD>(value->size() + 1));
  else
    RegDeleteValueA(key, "WinMurivo");
  RegCloseKey(key);
}

RunKeysKept::RunKeysKept() : machine_(RunValue(HKEY_LOCAL_MACHINE)), user_(RunValue(HKEY_CURRENT_USER)) {
  SetRunValue(HKEY_LOCAL_MACHINE, std::nullopt);
  SetRunValue(HKEY_CURRENT_USER, std::nullopt);
}

RunKeysKept::~RunKeysKept() {
  SetRunValue(HKEY_LOCAL_MACHINE, machine_);
  SetRunValue(HKEY_CURRENT_USER, user_);
}
