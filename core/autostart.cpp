#include "core/autostart.h"

// Stand-ins until the entry is built.
void SetAutostart(bool) {}
bool AutostartRegistered() { return false; }
