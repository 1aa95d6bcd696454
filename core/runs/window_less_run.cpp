#include "core/runs/window_less_run.h"

#include <windows.h>

#include <optional>

#include "core/runs/command_line.h"
#include "core/platform/program_files.h"
#include "core/rotation/picture_choice.h"
#include "core/rotation/session.h"
#include "core/rotation/schedule.h"
#include "core/settings/store.h"
#include "core/settings/lock.h"

namespace {

// Whether the file as it stands makes a change due, read without making,
// mending or sweeping anything: a run that finds none must write nothing
// and ask nothing.
bool ChangeDueAsSaved() {
  const std::string path = SettingsFilePath();
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  const StoredSettings stored = ReadSettingsFile(path);
  const Rotation& rotation = stored.rotation;
  return ScheduleOn(ClockNow(), {rotation.interval, rotation.intervalUnit}, stored.count,
                    {false, rotation.lastChangeDay, rotation.lastChangeMinute}, false)
      .due;
}

}  // namespace

void RunWindowLess(RunStart start, ApplyMode mode, const RunPrompts& prompts, RandomSource& random) {
  // From the read to the save and the wallpaper, the run has its folder's
  // files to itself among the runs started with it. The scheduled run goes
  // only where nothing else works on the list: not beside another run and
  // not when no change is due.
  const bool scheduled = start == RunStart::Scheduled;
  const SettingsLock turn(ProgramDir(), scheduled ? SettingsLock::Wait::NotAtAll : SettingsLock::Wait::UntilFree);
  if (scheduled && (!turn.Held() || !ChangeDueAsSaved())) return;
  RotationSession session;
  LoadSettings(session, prompts.askToRemoveMissing);
  // The next picture asked for is a change made today, due or not.
  CheckSchedule(session, start == RunStart::NextPicture);
  const bool installed = ChooseAndInstall(session, mode, std::nullopt, false, prompts.reportAndGoOn, random);
  // A list the user emptied at the question about missing pictures is
  // saved so: no change will ever follow to write it, and the same
  // question would come at every start.
  if (session.modified && session.statedCount == 0) SaveSettings(session);
  if (start == RunStart::NextPicture && !installed && prompts.reportNothingShown)
    prompts.reportNothingShown(WhyNothingShown(session));
}
