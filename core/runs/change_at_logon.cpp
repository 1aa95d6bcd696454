#include "core/runs/change_at_logon.h"

#include <windows.h>

#include <string>

#include "core/platform/autostart.h"
#include "core/platform/failure.h"
#include "core/platform/plain_text.h"
#include "core/platform/program_files.h"
#include "core/platform/scheduled_task.h"
#include "core/rotation/interval.h"
#include "core/settings/store.h"

namespace {

// How often the task's day start repeats for the list's interval, as the
// settings dialog registers it: a list not made yet is a new one, of one
// day. A list that cannot be read now (another program holds it) leaves
// the task the daily start and the unlock; the dialog's next OK writes it
// anew.
TaskRepetition RepetitionForTheList() {
  const std::string path = SettingsFilePath();
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  try {
    const StoredSettings stored = ReadSettingsFile(path);
    return TaskCheckMinutes(IntervalMinutes(stored.rotation.interval, stored.rotation.intervalUnit));
  } catch (const Failure&) {
    return std::nullopt;
  }
}

}  // namespace

bool IsChangeAtLogonArg(const std::string& normalized) { return text::SameLowerAscii(normalized, "autostart"); }

void TurnOnChangeAtLogon() {
  SetAutostart(true);
  if (!TaskSchedulerPresent()) return;  // Windows XP: the autostart entry alone
  try {
    RegisterScheduledTask(RepetitionForTheList());
  } catch (const TaskSchedulerError&) {
    // Deliberately not shown: the setup has no window to name it in, and
    // the autostart entry serves.
  }
}
