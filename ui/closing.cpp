#include "ui/closing.h"

#include <optional>

#include "core/platform/file_checks.h"
#include "core/rotation/picture_choice.h"
#include "core/settings/store.h"
#include "ui/picture_failures.h"
#include "ui/window_state.h"
#include "ui/window_text.h"

namespace {
// Unsaved changes are written when the user answers Yes to the question.
void SaveIfTheUserWants(HWND owner) {
  if (!Window().Session.modified) return;
  if (ShowBox(owner, "Были проведены изменения.\rСохранить ?", "WinMurivo", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  SaveSettings(Window().Session);
}
}  // namespace

void SaveAndPrepareNextPicture(HWND owner, bool wallpaperApplied, RandomSource& random) {
  SaveIfTheUserWants(owner);
  if (!wallpaperApplied || Window().Session.rotation.intervalDays != 0) return;
  // Still unsaved: the user declined the edits. The choice then works on
  // the list as the file holds it, as the next logon's run will, and its
  // write can never bring the declined edits back.
  if (Window().Session.modified) {
    if (!file::Exists(Window().Session.settingsPath)) return;
    ReadSettingsAsSaved(Window().Session);
    Window().NamesFollowList = false;
    Window().Session.modified = false;
  }
  ChooseAndInstall(Window().Session, ApplyMode::AtNextLogon, std::nullopt, true, EditorPictureFailureReport(owner),
                   random);
}
