#include "core/window_less_run.h"

#include "core/path_helpers.h"
#include "core/picture_choice.h"
#include "core/rotation_state.h"
#include "core/schedule.h"
#include "core/settings_file.h"
#include "core/settings_lock.h"

void RunWindowLess() {
  // From the read to the save and the wallpaper, the run has its folder's
  // files to itself among the runs started with it.
  const SettingsLock turn(ProgramDir());
  LoadSettings();
  CheckSchedule();
  ChooseAndInstall(State.CommandArg, 0, false);
}
