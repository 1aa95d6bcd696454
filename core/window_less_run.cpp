#include "core/window_less_run.h"

#include "core/picture_choice.h"
#include "core/rotation_state.h"
#include "core/schedule.h"
#include "core/settings_file.h"

void RunWindowLess() {
  LoadSettings();
  CheckSchedule();
  ChooseAndInstall(State.CommandArg, 0, false);
}
