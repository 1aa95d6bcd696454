#include "ui/closing.h"

#include <optional>

#include "core/platform/file_checks.h"
#include "core/settings/store.h"
#include "ui/editor_choice.h"
#include "ui/list_box.h"
#include "ui/window_text.h"

namespace {
// Unsaved changes are written when the user answers Yes to the question.
void SaveIfTheUserWants(RotationSession& session, HWND owner) {
  if (!session.modified) return;
  if (ShowBox(owner, "Были проведены изменения.\rСохранить ?", "WinMurivo", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  SaveSettings(session);
}
}  // namespace

void SaveAndPrepareNextPicture(WindowState& parts, HWND owner, bool wallpaperApplied, RandomSource& random) {
  SaveIfTheUserWants(parts.Session, owner);
  if (!wallpaperApplied || parts.Session.rotation.interval != 0) return;
  // Still unsaved: the user declined the edits. The choice then works on
  // the list as the file holds it, as the next logon's run will, and its
  // write can never bring the declined edits back.
  if (parts.Session.modified) {
    if (!file::Exists(parts.Session.settingsPath)) return;
    ReadSettingsAsSaved(parts.Session);
    ListRotation(parts.ListBox, parts.Session.rotation.pictures);
    parts.Session.modified = false;
  }
  EditorChooseAndInstall(parts, owner, ApplyMode::AtNextLogon, std::nullopt, true, random);
}
