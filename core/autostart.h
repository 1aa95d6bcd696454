// The autostart entry: the window-less run at every logon, as the value
// "WinMurivo" of a Run key. The machine's key serves every user; where the
// user may not write it, the user's own Run key serves this user.
#pragma once

#include <string>

// true writes the entry, false deletes it from both keys.
void SetAutostart(bool on);

// True when either key holds the entry with a non-empty text, whoever wrote
// it.
bool AutostartRegistered();

// The entry's text: "<program folder>Murivo.exe" in quotes, then -w.
std::string AutostartCommand();

// Tests stand in for a user without administrator rights: opening the
// machine's key for writing fails, reading it still works.
void DenyMachineRunKeyWritesForTests(bool deny);
