#include "core/platform/autostart.h"

#include <windows.h>

#include "core/platform/program_files.h"
#include "core/platform/system_seam.h"
#include "core/platform/plain_text.h"
#include "core/platform/registry_key.h"

namespace {

const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kValueName[] = "WinMurivo";

// The machine's key, opened only to remove an entry an earlier version
// wrote there. An ordinary user gets ERROR_ACCESS_DENIED here on every
// current Windows (the manifest's asInvoker keeps the write from being
// redirected).
LONG OpenMachineRunKey(RegistryKey& key) { return OpenMachineKeyForWriting(kRunKey, key); }

// The entry's text up to its first zero byte, read in full whatever its
// length (a deep program folder makes a long command); empty when the key
// or the value is missing. The value's type is not looked at.
std::string ReadEntry(HKEY root) {
  RegistryKey key;
  if (key.Open(root, kRunKey, KEY_QUERY_VALUE) != ERROR_SUCCESS) return {};
  return key.QueryString(kValueName, StoredAs::Any).value_or(std::string());
}

}  // namespace

std::string AutostartCommand() { return "\"" + ProgramDir() + "Murivo.exe\" -w"; }

void SetAutostart(bool on) {
  // The user's own Run key; a fresh profile may not have it yet. Registry
  // results are not checked: the dialog shows the real state the next
  // time it opens, as it asks the registry again.
  RegistryKey user;
  user.Create(HKEY_CURRENT_USER, kRunKey, KEY_QUERY_VALUE | KEY_SET_VALUE);
  if (on) {
    // Only ever the user's own key. An entry in the machine's key would
    // start, for every user and administrator, a program file that sits in
    // a folder its users may write. An entry for this copy that is there
    // already (an earlier version's, or an administrator's) stays and
    // serves: a second one would run the rotation twice at every logon. One
    // that names another folder (where the program was before it moved)
    // does not start this copy, so the user's entry is written.
    if (text::SameLowerAscii(ReadEntry(HKEY_LOCAL_MACHINE), AutostartCommand())) {
      user.DeleteValue(kValueName);  // a value already gone is no failure
    } else {
      user.SetString(kValueName, AutostartCommand());
    }
  } else {
    RegistryKey machine;
    if (OpenMachineRunKey(machine) == ERROR_SUCCESS) machine.DeleteValue(kValueName);
    user.DeleteValue(kValueName);
  }
}

bool AutostartRegistered() { return !ReadEntry(HKEY_LOCAL_MACHINE).empty() || !ReadEntry(HKEY_CURRENT_USER).empty(); }
