#include "core/picture_choice.h"

#include <algorithm>

#include "core/random_source.h"
#include "core/rotation_state.h"
#include "core/schedule.h"
#include "core/settings_file.h"
#include "core/wallpaper.h"

void ChooseAndInstall(const std::string& arg, int index, bool keepUnmarked) {
  if (!State.ChangeDue && index == 0) return;
  // An emptied list installs nothing: what stood in it was removed.
  if (State.Count <= 0) return;
  if (index < 0 || index > MaxPictures) return;  // never outside Names

  const int inUse = std::min(State.Count, MaxPictures);
  State.ChangeDue = false;
  for (int k = 1; k <= inUse; ++k)
    if (!State.Were[k]) {
      State.ChangeDue = true;
      break;
    }
  if (State.Count > MaxPictures) State.ChangeDue = false;
  if (!State.ChangeDue && index != 0) State.ChangeDue = true;

  if (State.ChangeDue) {
    if (index != 0) {
      State.CurrentIndex = index;
    } else if (State.Count == 1) {
      State.CurrentIndex = 1;
    } else {
      // Rejection draw: r mod Count favours low positions when Count does
      // not divide 1024; the weights are part of the program's behaviour.
      do {
        State.CurrentIndex = Draw1024() % State.Count + 1;
      } while (State.Were[State.CurrentIndex]);
    }
    if (!keepUnmarked) State.Were[State.CurrentIndex] = true;
  } else {
    // A new cycle; picture 1 opens it and keeps its flag.
    for (int k = 2; k <= inUse; ++k) State.Were[k] = false;
    State.CurrentIndex = 1;
    if (!keepUnmarked) State.Were[1] = true;
  }

  CheckSchedule();
  SaveSettings(State.MainWindow, false);
  InstallWallpaper(State.Names[State.CurrentIndex], !keepUnmarked && arg != "W");
}
