#include "core/window_less_run.h"

#include <memory>

#include "core/bitmap.h"
#include "core/picture_choice.h"
#include "core/rotation_state.h"
#include "core/schedule.h"
#include "core/settings_file.h"

void RunWindowLess() {
  State.ImageBitmap = std::make_unique<Bitmap>();
  LoadSettings();
  CheckSchedule();
  ChooseAndInstall(State.CommandArg, 0, false);
  State.ImageBitmap.reset();
}
