// The autostart value "WinMurivo" of the machine's and the user's Run keys,
// as a test reads, writes and keeps them.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The value's text; nothing when it is missing.
std::optional<std::string> RunValue(HKEY root);
// Writes the text as REG_SZ, or deletes the value for nothing.
void SetRunValue(HKEY root, const std::optional<std::string>& value);

// For its life neither key holds the value; afterwards both hold again
// what they held before.
class RunKeysKept {
 public:
  RunKeysKept();
  ~RunKeysKept();
  RunKeysKept(const RunKeysKept&) = delete;
  RunKeysKept& operator=(const RunKeysKept&) = delete;

 private:
  std::optional<std::string> machine_, user_;
};
