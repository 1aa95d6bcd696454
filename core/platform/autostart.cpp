#include "core/platform/autostart.h"

#include <windows.h>

#include <vector>

#include "core/platform/program_files.h"
#include "core/platform/system_seam.h"
#include "core/platform/plain_text.h"
#include "core/platform/win_handles.h"

namespace {

const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kValueName[] = "WinMurivo";

// The machine's key, opened only to remove an entry an earlier version
// wrote there. An ordinary user gets ERROR_ACCESS_DENIED here on every
// current Windows (the manifest's asInvoker keeps the write from being
// redirected).
LONG OpenMachineRunKey(RegKey& key) {
  HKEY opened = nullptr;
  const LONG rc = OpenMachineKeyForWriting(kRunKey, &opened);
  key.Adopt(opened);
  return rc;
}

// The user's own Run key; a fresh profile may not have it yet.
LONG OpenUserKeyForWriting(RegKey& key) {
  HKEY opened = nullptr;
  const LONG rc = RegCreateKeyExA(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                                  nullptr, &opened, nullptr);
  key.Adopt(rc == ERROR_SUCCESS ? opened : nullptr);
  return rc;
}

// The value's text up to its first zero byte, read in full whatever its
// length (a deep program folder makes a long command); empty when the key
// or the value is missing. The value's type is not looked at.
std::string ReadEntry(HKEY root) {
  RegKey key;
  if (key.Open(root, kRunKey, KEY_QUERY_VALUE) != ERROR_SUCCESS) return {};
  std::vector<char> data;
  for (;;) {
    DWORD size = 0;
    if (RegQueryValueExA(key.Get(), kValueName, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return {};
    // Room for a zero of our own, in case the stored text lacks one.
    data.assign(size + 1, '\0');
    const LONG rc = RegQueryValueExA(key.Get(), kValueName, nullptr, nullptr,
                                     reinterpret_cast<BYTE*>(data.data()), &size);
    if (rc == ERROR_MORE_DATA) continue;  // written again in between
    if (rc != ERROR_SUCCESS) return {};
    data[size] = '\0';
    return data.data();
  }
}

void WriteEntry(HKEY key, const std::string& command) {
  // Registry results are not checked: the dialog shows the real state the
  // next time it opens, as it asks the registry again.
  RegSetValueExA(key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                 static_cast<DWORD>(command.size() + 1));
}

void DeleteEntry(HKEY key) {
  RegDeleteValueA(key, kValueName);  // a value already gone is no failure
}

}  // namespace

std::string AutostartCommand() { return "\"" + ProgramDir() + "Murivo.exe\" -w"; }

void SetAutostart(bool on) {
  RegKey user;
  OpenUserKeyForWriting(user);
  if (on) {
    // Only ever the user's own key. An entry in the machine's key would
    // start, for every user and administrator, a program file that sits in
    // a folder its users may write. An entry for this copy that is there
    // already (an earlier version's, or an administrator's) stays and
    // serves: a second one would run the rotation twice at every logon. One
    // that names another folder (where the program was before it moved)
    // does not start this copy, so the user's entry is written.
    if (text::SameLowerAscii(ReadEntry(HKEY_LOCAL_MACHINE), AutostartCommand())) {
      if (user) DeleteEntry(user.Get());
    } else if (user) {
      WriteEntry(user.Get(), AutostartCommand());
    }
  } else {
    RegKey machine;
    if (OpenMachineRunKey(machine) == ERROR_SUCCESS) DeleteEntry(machine.Get());
    if (user) DeleteEntry(user.Get());
  }
}

bool AutostartRegistered() { return !ReadEntry(HKEY_LOCAL_MACHINE).empty() || !ReadEntry(HKEY_CURRENT_USER).empty(); }
