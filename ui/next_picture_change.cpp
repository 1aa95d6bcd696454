#include "ui/next_picture_change.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/failure.h"
#include "core/platform/file_checks.h"
#include "core/rotation/nothing_shown.h"
#include "core/rotation/picture_choice.h"
#include "core/rotation/picture_removal.h"
#include "core/rotation/schedule.h"
#include "core/settings/store.h"
#include "ui/editor_choice.h"
#include "ui/list_box.h"
#include "ui/picture_failures.h"
#include "ui/questions.h"

namespace {

// The paths of before that after no longer holds, in order: after holds
// before's pictures in their order, some left out.
std::vector<std::string> LeftOut(const std::vector<std::string>& before, const std::vector<Picture>& after) {
  std::vector<std::string> gone;
  size_t kept = 0;
  for (const std::string& path : before) {
    if (kept < after.size() && after[kept].path == path)
      ++kept;
    else
      gone.push_back(path);
  }
  return gone;
}

// The first picture of the path; none when the list holds no such one.
std::optional<size_t> PositionOf(const std::vector<Picture>& pictures, const std::string& path) {
  for (size_t k = 0; k < pictures.size(); ++k)
    if (pictures[k].path == path) return k;
  return std::nullopt;
}

// The change made over the file's list (saved), which took off takenOff,
// becomes the editor's: an editor that held the file's list holds the
// list as the change left it; one with edits of its own keeps them, loses
// the pictures taken off and takes each other picture's flag and the day
// and minute of the change.
void CarryIntoEditor(WindowState& parts, RotationSession& saved, const std::vector<std::string>& fileBefore,
                     const std::vector<std::string>& takenOff) {
  RotationSession& mine = parts.Session;
  const std::vector<std::string> rowsBefore = PathsOf(mine.rotation.pictures);
  if (!mine.modified) {
    const bool sameList = rowsBefore == fileBefore;
    mine = std::move(saved);
    if (sameList)
      ListFollowRemovals(parts.ListBox, rowsBefore, mine.rotation.pictures);
    else
      ListRotation(parts.ListBox, mine.rotation.pictures);
    return;
  }
  for (const std::string& path : takenOff)
    if (const std::optional<size_t> position = PositionOf(mine.rotation.pictures, path))
      RemovePictureAt(mine, *position);
  ListFollowRemovals(parts.ListBox, rowsBefore, mine.rotation.pictures);
  for (Picture& picture : mine.rotation.pictures)
    if (const std::optional<size_t> position = PositionOf(saved.rotation.pictures, picture.path))
      picture.shown = saved.rotation.pictures[*position].shown;
  mine.rotation.lastChangeDay = saved.rotation.lastChangeDay;
  mine.rotation.lastChangeMinute = saved.rotation.lastChangeMinute;
  mine.lastChangeMade = saved.lastChangeMade;
  mine.lastChangeMinuteMade = saved.lastChangeMinuteMade;
  mine.changeDue = saved.changeDue;
  const std::optional<size_t> installed =
      saved.installedPosition >= 0 && static_cast<size_t>(saved.installedPosition) < saved.rotation.pictures.size()
          ? PositionOf(mine.rotation.pictures, saved.rotation.pictures[static_cast<size_t>(saved.installedPosition)].path)
          : std::nullopt;
  mine.installedPosition = installed ? static_cast<int>(*installed) : -1;
}

}  // namespace

void MakeNextPictureChange(WindowState& parts, RandomSource& random) {
  bool applied = false;
  // A list that shows nothing says why, once the change is over.
  std::optional<NothingShown> nothingShown;
  if (!file::Exists(parts.Session.settingsPath)) {
    CheckSchedule(parts.Session, true);
    applied = EditorChooseAndInstall(parts, parts.Main, ApplyMode::Now, std::nullopt, false, random);
    if (!applied) nothingShown = WhyNothingShown(parts.Session);
  } else {
    RotationSession saved;
    saved.settingsPath = parts.Session.settingsPath;
    ReadSettingsAsSaved(saved);
    // A picture the user kept at the start's question is not named again.
    saved.keptMissing = parts.Session.keptMissing;
    CheckSchedule(saved, true);
    const std::vector<std::string> before = PathsOf(saved.rotation.pictures);
    const std::optional<Failure> failure = FailureOf([&] {
      applied = ChooseAndInstall(saved, ApplyMode::Now, std::nullopt, false, EditorPictureFailureReport(parts.Main),
                                 random);
    });
    if (!failure && !applied) nothingShown = WhyNothingShown(saved);
    CarryIntoEditor(parts, saved, before, LeftOut(before, saved.rotation.pictures));
    if (failure) throw *failure;
  }
  if (nothingShown) ReportNothingShown(parts.Main, *nothingShown);
  if (applied) parts.WallpaperApplied = true;
  // An install with immediate effect repaints the desktop; the preview is
  // drawn again with the list box.
  if (parts.WallpaperApplied) parts.ListRepaintPending = true;
}
