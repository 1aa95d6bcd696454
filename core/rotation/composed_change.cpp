#include "core/rotation/composed_change.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/platform/program_files.h"
#include "core/rotation/change_record.h"
#include "core/rotation/next_picture.h"
#include "core/rotation/picture_name.h"
#include "core/rotation/schedule.h"
#include "core/settings/store.h"
#include "core/wallpaper/composed_wallpaper.h"

namespace {

// The primary monitor's place among the monitors; the first where the
// system names none primary.
size_t PrimaryOf(const std::vector<MonitorArea>& monitors) {
  for (size_t k = 0; k < monitors.size(); ++k)
    if (monitors[k].primary) return k;
  return 0;
}

bool Holds(const std::vector<std::string>& paths, const std::string& path) {
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// The pictures of one composed change, monitor by monitor, as the
// composing asks for them: drawn into the session's rotation as they are
// asked, and their failures reported and recorded as they come.
class MonitorsChoice {
 public:
  MonitorsChoice(RotationSession& session, const std::vector<MonitorArea>& monitors, std::optional<size_t> chosen,
                 bool keepUnmarked, const PictureFailureReport& report, RandomSource& random)
      : session_(session),
        tried_(MaxPictures, false),
        outcomes_(OutcomesBefore(session.rotation)),
        given_(monitors.size()),
        primary_(PrimaryOf(monitors)),
        chosen_(chosen),
        keepUnmarked_(keepUnmarked),
        report_(report),
        random_(random) {
    // The chosen picture shows on the primary monitor only.
    if (chosen_) tried_[*chosen_] = true;
  }

  std::optional<std::string> Next(size_t monitor) {
    Given& given = given_[monitor];
    std::vector<Picture>& pictures = session_.rotation.pictures;
    if (chosen_ && monitor == primary_ && !chosenGiven_) {
      chosenGiven_ = true;
      if (!keepUnmarked_) pictures[*chosen_].shown = true;
      session_.installedPosition = static_cast<int>(*chosen_);
      given = {chosen_, false, true};
      taken_.push_back(pictures[*chosen_].path);
      return pictures[*chosen_].path;
    }
    const std::optional<NextPicture> next =
        TakeNextPicture(session_.rotation, tried_, keepUnmarked_, [this] { return random_.Draw1024(); });
    if (next) {
      newCycle_ = newCycle_ || next->newCycle;
      if (monitor == primary_) session_.installedPosition = static_cast<int>(next->position);
      given = {next->position, false, false};
      taken_.push_back(pictures[next->position].path);
      return pictures[next->position].path;
    }
    // Every picture is on a monitor already (or cannot be shown): the
    // monitors left over show this change's pictures again, in turn.
    std::vector<std::string> shown;
    for (const std::string& path : taken_)
      if (!Holds(failed_, path)) shown.push_back(path);
    given = {std::nullopt, true, false};
    if (shown.empty()) return std::nullopt;
    return shown[monitor % shown.size()];
  }

  void CannotShow(size_t monitor, const std::string& path, const Failure& failure) {
    Given& given = given_[monitor];
    failed_.push_back(path);
    // A picture shown again was told of, if at all, at its own monitor.
    if (given.again || !given.position) return;
    // The user's own choice that cannot be shown ends the change.
    if (given.chosen) throw failure;
    std::vector<Picture>& pictures = session_.rotation.pictures;
    const size_t at = *given.position;
    given.position.reset();
    pictures[at].shown = true;
    if (at < outcomes_.ownFailure.size()) outcomes_.ownFailure[at] = true;
    // A picture the user kept after the question about missing files is
    // not named a second time in the same run.
    if (Holds(session_.keptMissing, path) || !report_(path, PictureName(pictures[at]), failure)) return;
    const size_t gone = PositionNamed(pictures, at, path);
    RemoveTried(session_, tried_, outcomes_, gone);
    // The pictures after it moved up a place, those on the monitors too.
    for (Given& other : given_)
      if (other.position && *other.position > gone) --*other.position;
    if (chosen_ && *chosen_ > gone) --*chosen_;
    if (session_.installedPosition > static_cast<int>(gone)) --session_.installedPosition;
  }

  // A new cycle began in this change.
  bool NewCycle() const { return newCycle_; }
  const Outcomes& Record() const { return outcomes_; }

 private:
  // What a monitor was given last: a position in the list (the chosen
  // picture's, or a drawn one's), or a picture of this change again.
  struct Given {
    std::optional<size_t> position;
    bool again = false;
    bool chosen = false;
  };

  RotationSession& session_;
  Tried tried_;
  Outcomes outcomes_;
  std::vector<Given> given_;
  // The pictures given in this change, in order, and those that could not
  // be shown.
  std::vector<std::string> taken_, failed_;
  size_t primary_;
  std::optional<size_t> chosen_;
  bool chosenGiven_ = false;
  bool keepUnmarked_;
  bool newCycle_ = false;
  const PictureFailureReport& report_;
  RandomSource& random_;
};

}  // namespace

std::vector<MonitorArea> MonitorsOfChange(const RotationSession& session) {
  // A list whose cycle is never drawn from shows its first picture alone.
  if (!session.rotation.picturePerMonitor || session.statedCount > MaxPictures) return {};
  std::vector<MonitorArea> monitors = SystemMonitorAreas();
  if (monitors.size() < 2) return {};
  return monitors;
}

bool InstallComposedChange(RotationSession& session, const std::vector<MonitorArea>& monitors, bool broadcast,
                           std::optional<size_t> chosen, bool keepUnmarked, const PictureFailureReport& reportAndGoOn,
                           RandomSource& random) {
  const bool due = session.changeDue;
  const int lastChange = session.rotation.lastChangeDay, installedBefore = session.installedPosition;
  const std::optional<int64_t> lastChangeMinute = session.rotation.lastChangeMinute;
  MonitorsChoice choice(session, monitors, chosen, keepUnmarked, reportAndGoOn, random);
  const MonitorPictures pictures{
      [&choice](size_t monitor) { return choice.Next(monitor); },
      [&choice](size_t monitor, const std::string& path, const Failure& failure) {
        choice.CannotShow(monitor, path, failure);
      }};
  ComposedInstall installed;
  try {
    installed = InstallComposedWallpaper(monitors, pictures, ProgramWallpaperFiles(), broadcast,
                                         session.rotation.placement);
  } catch (...) {
    // Nothing became the wallpaper: only what the user was told of is
    // recorded, and a chosen picture leaves the schedule as it was.
    RecordNoChange(session, choice.Record());
    session.installedPosition = installedBefore;
    if (chosen) {
      session.changeDue = due;
      session.rotation.lastChangeDay = lastChange;
      session.rotation.lastChangeMinute = lastChangeMinute;
    }
    if (SomeOwnFailure(choice.Record()) || session.modified) SaveSettings(session);
    throw;
  }
  // A change is made where a picture was installed, and where every
  // candidate was named as one that cannot be shown, so that the user is
  // not asked about them again before the interval has passed. A choice
  // restarts the interval; after a new cycle the schedule changes the last
  // change only when the interval has passed.
  session.changeDue = chosen || !choice.NewCycle();
  CheckSchedule(session);
  session.lastChangeMade = session.rotation.lastChangeDay;
  session.lastChangeMinuteMade = session.rotation.lastChangeMinute;
  SaveSettings(session);
  return broadcast && !installed.file.empty();
}
