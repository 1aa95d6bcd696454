// The autostart entry: the window-less run at every logon, as the value
// "WinMurivo" of the user's own Run key. An entry an earlier version wrote
// under the machine's key is read and removed, never written.
#pragma once

#include <string>

// true writes the entry under the user's key unless the machine's key holds
// one already; false deletes it from both keys, where the rights allow.
void SetAutostart(bool on);

// True when either key holds the entry with a non-empty text, whoever wrote
// it.
bool AutostartRegistered();

// The entry's text: "<program folder>Murivo.exe" in quotes, then -w.
std::string AutostartCommand();
