// The autostart entry: the window-less run at every logon.
#pragma once

// true writes the entry, false deletes it.
void SetAutostart(bool on);

// True when the entry exists with a non-empty text.
bool AutostartRegistered();
