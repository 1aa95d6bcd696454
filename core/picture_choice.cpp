#include "core/picture_choice.h"

#include "core/random_source.h"
#include "core/rotation_state.h"
#include "core/schedule.h"
#include "core/settings_file.h"
#include "core/wallpaper.h"

namespace {

// Some position of the list has not been shown in this cycle. A list that
// states more pictures than Names holds is never drawn from.
bool SomeUnshown() {
  if (State.Count > MaxPictures) return false;
  for (int k = 1; k <= State.Count; ++k)
    if (!State.Were[k]) return true;
  return false;
}

// A position whose picture is unshown, at random; one must exist.
int DrawUnshown() {
  if (State.Count == 1) return 1;
  // Rejection draw: r mod Count favours low positions when Count does not
  // divide 1024; the weights are part of the program's behaviour.
  int position;
  do {
    position = Draw1024() % State.Count + 1;
  } while (State.Were[position]);
  return position;
}

// Every position but the first is unshown again; picture 1 opens the cycle
// and keeps its flag.
void BeginNewCycle() {
  for (int k = 2; k <= State.Count && k <= MaxPictures; ++k) State.Were[k] = false;
}

}  // namespace

void ChooseAndInstall(const std::string& arg, int index, bool keepUnmarked) {
  const bool changeDue = State.ChangeDue;
  if (!changeDue && index == 0) return;
  // An emptied list installs nothing: what stood in it was removed.
  if (State.Count <= 0) return;
  if (index < 0 || index > MaxPictures) return;  // never outside Names

  // With no picture asked for and every one shown, a new cycle begins;
  // otherwise a picture is chosen: the one asked for, shown or not, or
  // one drawn among the unshown.
  const bool newCycle = index == 0 && !SomeUnshown();
  if (newCycle) {
    BeginNewCycle();
    State.CurrentIndex = 1;
  } else {
    State.CurrentIndex = index != 0 ? index : DrawUnshown();
  }
  if (!keepUnmarked) State.Were[State.CurrentIndex] = true;

  // The schedule takes a choice for a change made today, which restarts
  // the interval; after a new cycle it changes LastChange only when the
  // interval has passed.
  State.ChangeDue = !newCycle;
  CheckSchedule();
  SaveSettings(State.MainWindow, false);
  InstallWallpaper(State.Names[State.CurrentIndex], !keepUnmarked && arg != "W");
}
