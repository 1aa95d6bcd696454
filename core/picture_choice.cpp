#include "core/picture_choice.h"

#include <algorithm>
#include <exception>

#include "core/failure.h"
#include "core/path_helpers.h"
#include "core/picture_removal.h"
#include "core/picture_decoder.h"
#include "core/random_source.h"
#include "core/rotation_state.h"
#include "core/schedule.h"
#include "core/settings_file.h"
#include "core/wallpaper.h"

namespace {

// The positions this call has tried: a picture that failed is not tried
// again in the same call, even after a new cycle has cleared its flag.
struct Tried {
  bool at[MaxPictures + 1] = {};
};

// Some position of the list has not been shown in this cycle nor tried in
// this call. A list that states more pictures than Names holds is never
// drawn from.
bool SomeUnshown(const Tried& tried) {
  if (State.Count > MaxPictures) return false;
  for (int k = 1; k <= State.Count; ++k)
    if (!State.Were[k] && !tried.at[k]) return true;
  return false;
}

// A position whose picture is unshown and untried, at random; one must
// exist.
int DrawUnshown(const Tried& tried) {
  if (State.Count == 1) return 1;
  // Rejection draw: r mod Count favours low positions when Count does not
  // divide 1024; the weights are part of the program's behaviour.
  int position;
  do {
    position = Draw1024() % State.Count + 1;
  } while (State.Were[position] || tried.at[position]);
  return position;
}

// Every position but the first is unshown again; picture 1 opens the cycle
// and keeps its flag.
void BeginNewCycle() {
  for (int k = 2; k <= State.Count && k <= MaxPictures; ++k) State.Were[k] = false;
}

// A position is left to try: an unshown one, or one that a new cycle would
// offer (picture 1, or any other once the cycle has begun again). A
// picture that failed as the last of its cycle must not cost the day while
// another can be shown.
bool CandidateLeft(const Tried& tried) {
  if (State.Count > MaxPictures) return !tried.at[1];
  for (int k = 1; k <= State.Count; ++k)
    if (!tried.at[k]) return true;
  return false;
}

// The wallpaper file could not be written (a full disk, the file held by
// another program): every other picture that is converted would fail the
// same way. A
// picture whose own file cannot be read says nothing of the others.
bool WallpaperFileFailed(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Failure& caught) {
    return !caught.OfPicture() && (caught.Kind() == FailureKind::FileError || caught.Kind() == FailureKind::FCreateError);
  } catch (...) {
    return false;  // the picture's own failure
  }
}

// The picture that failed was taken off the list: the positions after it
// move up a place, with what this call has tried of them.
void RemoveTried(Tried& tried, int position) {
  RemovePictureAt(position);
  for (int k = position; k < MaxPictures; ++k) tried.at[k] = tried.at[k + 1];
  tried.at[MaxPictures] = false;
}

// A picture's own failure (it cannot be shown), which its report names;
// not the wallpaper file's nor any other.
bool PictureFailed(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (...) {
    return CaughtPictureProblem() != PictureProblem::None;
  }
}

// Leaves the pictures that are converted (told by what their files hold)
// out of this call without marking them: they stay unshown for the next
// run, and only bitmaps, shown as they are, are still tried.
void PassOverConversions(Tried& tried) {
  for (int k = 1; k <= std::min(State.Count, MaxPictures); ++k)
    if (!tried.at[k] && NeedsConversion(State.Names[k])) tried.at[k] = true;
}

// The picture the user chose: installed, and only then recorded. One that
// fails leaves the state and the settings file as they were, and its
// failure goes to the caller's report.
void InstallChosen(ApplyMode mode, int index, bool keepUnmarked) {
  const bool shown = State.Were[index], due = State.ChangeDue;
  const int lastChange = State.LastChange, current = State.CurrentIndex;
  State.CurrentIndex = index;
  if (!keepUnmarked) State.Were[index] = true;
  try {
    InstallWallpaper(State.Names[index], ProgramWallpaperFiles(), !keepUnmarked && mode == ApplyMode::Now);
  } catch (...) {
    State.Were[index] = shown;
    State.ChangeDue = due;
    State.LastChange = lastChange;
    State.CurrentIndex = current;
    throw;
  }
  // A choice is a change made today, which restarts the interval.
  State.ChangeDue = true;
  CheckSchedule();
  SaveSettings();
}

}  // namespace

void ChooseAndInstall(ApplyMode mode, int index, bool keepUnmarked, const PictureFailureReport& reportAndGoOn) {
  if (!State.ChangeDue && index == 0) return;
  // An emptied list installs nothing: what stood in it was removed.
  if (State.Count <= 0) return;
  if (index < 0 || index > MaxPictures) return;  // never outside Names
  if (index != 0) {
    InstallChosen(mode, index, keepUnmarked);
    return;
  }

  // A picture that cannot be shown (a damaged file, a full disk) is
  // reported, marked so the cycle moves past it (or taken off the list,
  // where the user answers so), and the next one is tried at once: the
  // desktop changes when it is due, not an interval later. The date and
  // the flags are written once a picture is installed, or once every
  // candidate has failed; a last failure that is no picture's own then
  // ends the call.
  Tried tried;
  std::exception_ptr failure;
  bool newCycle = false;
  for (;;) {
    // With every picture shown a new cycle begins with picture 1;
    // otherwise, or when picture 1 has failed in this call already, one is
    // drawn among the unshown.
    newCycle = !SomeUnshown(tried);
    if (newCycle) BeginNewCycle();
    State.CurrentIndex = newCycle && !tried.at[1] ? 1 : DrawUnshown(tried);
    if (!keepUnmarked) State.Were[State.CurrentIndex] = true;
    tried.at[State.CurrentIndex] = true;
    try {
      InstallWallpaper(State.Names[State.CurrentIndex], ProgramWallpaperFiles(), !keepUnmarked && mode == ApplyMode::Now);
      failure = nullptr;
      break;
    } catch (...) {
      State.Were[State.CurrentIndex] = true;
      failure = std::current_exception();
      if (WallpaperFileFailed(failure)) PassOverConversions(tried);
      const bool ofPicture = PictureFailed(failure);
      if (!ofPicture && !CandidateLeft(tried)) break;
      if (reportAndGoOn(State.Names[State.CurrentIndex]) && ofPicture) RemoveTried(tried, State.CurrentIndex);
      // Reported, and the question answered: nothing is left to go on.
      if (ofPicture) failure = nullptr;
      if (!CandidateLeft(tried)) break;
    }
  }
  // The schedule takes a choice for a change made today, which restarts
  // the interval; after a new cycle it changes LastChange only when the
  // interval has passed.
  State.ChangeDue = !newCycle;
  CheckSchedule();
  SaveSettings();
  if (failure) std::rethrow_exception(failure);
}
