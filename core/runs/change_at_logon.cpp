#include "core/runs/change_at_logon.h"

#include <string>

#include "core/platform/autostart.h"
#include "core/platform/plain_text.h"
#include "core/platform/scheduled_task.h"

bool IsChangeAtLogonArg(const std::string& normalized) { return text::SameLowerAscii(normalized, "autostart"); }

void TurnOnChangeAtLogon() {
  SetAutostart(true);
  if (!TaskSchedulerPresent()) return;  // Windows XP: the autostart entry alone
  try {
    RegisterScheduledTask();
  } catch (const TaskSchedulerError&) {
    // Deliberately not shown: the setup has no window to name it in, and
    // the autostart entry serves.
  }
}
