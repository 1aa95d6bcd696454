#include "core/rotation/picture_choice.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/failure.h"
#include "core/rotation/change_record.h"
#include "core/rotation/composed_change.h"
#include "core/rotation/next_picture.h"
#include "core/platform/program_files.h"
#include "core/pictures/decoder.h"
#include "core/rotation/picture_name.h"
#include "core/rotation/random_source.h"
#include "core/rotation/session.h"
#include "core/rotation/schedule.h"
#include "core/settings/store.h"
#include "core/wallpaper/install.h"

namespace {

// The next candidate. A list that states more pictures than it holds is
// never drawn from: its cycle begins again with the first picture.
std::optional<NextPicture> NextCandidate(int statedCount, const Rotation& rotation, const Tried& tried,
                                         RandomSource& random) {
  if (statedCount > MaxPictures) return tried[0] ? std::nullopt : std::optional<NextPicture>({0, true});
  return ChooseNextPicture(rotation, tried, [&random] { return random.Draw1024(); });
}

// A position is left to try: an unshown one, or one that a new cycle would
// offer (picture 1, or any other once the cycle has begun again). A
// picture that failed as the last of its cycle must not cost the day while
// another can be shown.
bool CandidateLeft(int statedCount, const Tried& tried) {
  if (statedCount > MaxPictures) return !tried[0];
  for (int k = 0; k < statedCount; ++k)
    if (!tried[static_cast<size_t>(k)]) return true;
  return false;
}

// The wallpaper file could not be written (a full disk, the file held by
// another program): every other picture that is converted would fail the
// same way. A picture whose own file cannot be read says nothing of the
// others.
bool WallpaperFileFailed(const Failure& failure) {
  return !failure.OfPicture() &&
         (failure.Kind() == FailureKind::FileError || failure.Kind() == FailureKind::FCreateError);
}

// Leaves the pictures that are converted (told by what their files hold)
// out of this call without marking them: they stay unshown for the next
// run, and only bitmaps, shown as they are, are still tried.
void PassOverConversions(const std::vector<Picture>& pictures, Tried& tried) {
  for (size_t position = 0; position < pictures.size(); ++position)
    if (!tried[position] && NeedsConversion(pictures[position].path)) tried[position] = true;
}

// The picture the user chose: installed, and only then recorded. One that
// fails leaves the state and the settings file as they were, and its
// failure goes to the caller's report. A position past the pictures held
// names no file and holds no flag. True when it shows at once.
bool InstallChosen(RotationSession& session, ApplyMode mode, size_t position, bool keepUnmarked) {
  std::vector<Picture>& pictures = session.rotation.pictures;
  Picture none;
  Picture& chosen = position < pictures.size() ? pictures[position] : none;
  const bool shown = chosen.shown, due = session.changeDue;
  const int lastChange = session.rotation.lastChangeDay, installed = session.installedPosition;
  const std::optional<int64_t> lastChangeMinute = session.rotation.lastChangeMinute;
  session.installedPosition = static_cast<int>(position);
  if (!keepUnmarked) chosen.shown = true;
  const bool now = !keepUnmarked && mode == ApplyMode::Now;
  try {
    InstallWallpaper(chosen.path, ProgramWallpaperFiles(), now, session.rotation.placement);
  } catch (...) {
    chosen.shown = shown;
    session.changeDue = due;
    session.rotation.lastChangeDay = lastChange;
    session.rotation.lastChangeMinute = lastChangeMinute;
    session.installedPosition = installed;
    throw;
  }
  // A choice is a change made today, which restarts the interval.
  session.changeDue = true;
  CheckSchedule(session);
  session.lastChangeMade = session.rotation.lastChangeDay;
  session.lastChangeMinuteMade = session.rotation.lastChangeMinute;
  SaveSettings(session);
  return now;
}

}  // namespace

bool ChooseAndInstall(RotationSession& session, ApplyMode mode, std::optional<size_t> chosen, bool keepUnmarked,
                      const PictureFailureReport& reportAndGoOn, RandomSource& random) {
  if (!session.changeDue && !chosen) return false;
  // An emptied list installs nothing: what stood in it was removed.
  if (session.statedCount <= 0) return false;
  if (chosen && *chosen >= static_cast<size_t>(MaxPictures)) return false;  // never past the list's bound
  const bool now = !keepUnmarked && mode == ApplyMode::Now;
  // Each monitor its own picture, where the user asked for it and the
  // desktop has more than one at this moment.
  const std::vector<MonitorArea> monitors =
      !chosen || *chosen < session.rotation.pictures.size() ? MonitorsOfChange(session) : std::vector<MonitorArea>();
  if (!monitors.empty()) return InstallComposedChange(session, monitors, now, chosen, keepUnmarked, reportAndGoOn, random);
  if (chosen) return InstallChosen(session, mode, *chosen, keepUnmarked);

  // A picture that cannot be shown (a damaged file) is reported, marked
  // so the cycle moves past it (or taken off the list, where the user
  // answers so), and the next one is tried at once: the desktop changes
  // when it is due, not an interval later. A failure that is not the
  // picture's own (the wallpaper file cannot be written) leaves it
  // unmarked. The date and the flags are written once a picture is
  // installed or every candidate was named; when a failure of another kind
  // kept the change from being made, only what the user was told of is
  // written (the pictures marked or taken off), and a last failure that is
  // no picture's own then ends the call.
  Tried tried(MaxPictures, false);
  Outcomes outcomes = OutcomesBefore(session.rotation);
  const int installedBefore = session.installedPosition;
  std::optional<Failure> failure;
  bool newCycle = false, installed = false, otherFailure = false;
  for (;;) {
    // With every picture shown a new cycle begins with picture 1;
    // otherwise, or when picture 1 has failed in this call already, one is
    // drawn among the unshown.
    Rotation& rotation = session.rotation;
    // A candidate is left: the loop goes on only while one is.
    const NextPicture next = *NextCandidate(session.statedCount, rotation, tried, random);
    newCycle = next.newCycle;
    if (newCycle) rotation = NewCycleOf(std::move(rotation));
    session.installedPosition = static_cast<int>(next.position);
    Picture& candidate = rotation.pictures[next.position];
    const bool wasShown = candidate.shown;
    if (!keepUnmarked) candidate.shown = true;
    tried[next.position] = true;
    failure = FailureOf([&] { InstallWallpaper(candidate.path, ProgramWallpaperFiles(), now, rotation.placement); });
    if (!failure) {
      installed = true;
      break;
    }
    if (WallpaperFileFailed(*failure)) PassOverConversions(rotation.pictures, tried);
    // A picture's own failure (it cannot be shown), which its report
    // names; not the wallpaper file's nor any other.
    const bool ofPicture = failure->OfPicture();
    if (!ofPicture) otherFailure = true;
    candidate.shown = ofPicture || wasShown;
    if (ofPicture && next.position < outcomes.ownFailure.size()) outcomes.ownFailure[next.position] = true;
    if (!ofPicture && !CandidateLeft(session.statedCount, tried)) break;
    // A picture the user kept after the question about missing files is
    // not named a second time in the same run.
    const bool askedAbout = ofPicture && std::find(session.keptMissing.begin(), session.keptMissing.end(),
                                                   candidate.path) != session.keptMissing.end();
    const std::string named = candidate.path;
    if (!askedAbout && reportAndGoOn(named, PictureName(candidate), *failure) && ofPicture)
      RemoveTried(session, tried, outcomes, PositionNamed(rotation.pictures, next.position, named));
    // Reported, and the question answered: nothing is left to go on.
    if (ofPicture) failure.reset();
    if (!CandidateLeft(session.statedCount, tried)) break;
  }
  // A change is made where a picture was installed, and where every
  // candidate was named as one that cannot be shown, so that the user is
  // not asked about them again before the interval has passed. A failure
  // of another kind (the wallpaper file) leaves a picture that can be
  // shown for the next run.
  const bool changed = installed || !otherFailure;
  if (changed) {
    // The schedule takes a choice for a change made today, which restarts
    // the interval; after a new cycle it changes the last change only
    // when the interval has passed.
    session.changeDue = !newCycle;
    CheckSchedule(session);
    session.lastChangeMade = session.rotation.lastChangeDay;
    session.lastChangeMinuteMade = session.rotation.lastChangeMinute;
  } else {
    RecordNoChange(session, outcomes);
    session.installedPosition = installedBefore;
  }
  const bool marked = SomeOwnFailure(outcomes);
  if (changed || marked || session.modified) SaveSettings(session);
  if (failure) throw *failure;
  return installed && now;
}
