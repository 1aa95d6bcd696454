#include "ui/closing.h"

#include "core/file_helpers.h"
#include "core/picture_choice.h"
#include "core/rotation_state.h"
#include "core/settings_file.h"

void SaveAndPrepareNextPicture(HWND owner) {
  SaveSettings(owner, true);
  if (!State.WallpaperApplied || State.Frequence != 0) return;
  // Still unsaved: the user declined the edits. The choice then works on
  // the list as the file holds it, as the next logon's run will, and its
  // write can never bring the declined edits back.
  if (State.Modified) {
    if (!FileExists(State.IniPath)) return;
    ReadSettingsAsSaved(false);
    State.Modified = false;
  }
  ChooseAndInstall(ApplyMode::AtNextLogon, 0, true);
}
