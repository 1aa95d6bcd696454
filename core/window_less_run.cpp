#include "core/window_less_run.h"

#include <windows.h>

#include "core/path_helpers.h"
#include "core/picture_choice.h"
#include "core/rotation_state.h"
#include "core/run_lock.h"
#include "core/schedule.h"
#include "core/settings_file.h"

namespace {

// Whether the file as it stands makes a change due, read without making,
// mending or sweeping anything: a run that finds none must write nothing
// and ask nothing.
bool ChangeDueAsSaved() {
  State.IniPath = SettingsFilePath();
  if (GetFileAttributesA(State.IniPath.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  ReadSettingsAsSaved(false);
  State.ChangeDue = false;
  CheckSchedule();
  return State.ChangeDue;
}

}  // namespace

void RunWindowLess() {
  WindowLessRunLock lock;
  if (State.CommandArg == ScheduledRunArg) {
    // The editor's closing saves the list and makes its own choice.
    if (EditorWindowOpen() || !lock.TryTake() || !ChangeDueAsSaved()) return;
  } else {
    lock.Take();
  }
  LoadSettings();
  CheckSchedule();
  ChooseAndInstall(State.CommandArg, 0, false);
}
