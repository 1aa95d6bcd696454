#include "ui/commands.h"

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/failure.h"
#include "core/rotation/nothing_shown.h"
#include "core/rotation/picture_choice.h"
#include "core/rotation/schedule.h"
#include "core/settings/store.h"
#include "res/resource.h"
#include "ui/folder_import.h"
#include "ui/list_box.h"
#include "ui/list_editing.h"
#include "ui/picture_failures.h"
#include "ui/preview.h"
#include "ui/questions.h"
#include "ui/settings_dialog.h"
#include "ui/window_state.h"
#include "ui/window_text.h"

namespace {

// The selected row's position in the rotation (none: no row, or one past
// the list's bound). It is the row whenever the settings file was in the
// list's order; when it was not, the flags must still follow the file's
// positions.
std::optional<size_t> RotationPositionOfSelection(int row, const std::string& text) {
  if (row < 0) return std::nullopt;
  const std::vector<Picture>& pictures = Window().Session.rotation.pictures;
  for (size_t k = 0; k < pictures.size(); ++k)
    if (pictures[k].path == text) return k;
  if (row >= MaxPictures) return std::nullopt;
  return static_cast<size_t>(row);
}

void InstallSelected(RandomSource& random) {
  const int row = ListGetCurSel();
  const std::string text = SelectedPath(-1);
  // A chosen picture that fails is reported by the command's guard, by
  // its name.
  NamingPicture(text, [&] {
    if (ChooseAndInstall(Window().Session, ApplyMode::Now, RotationPositionOfSelection(row, text), false,
                         EditorPictureFailureReport(Window().Main), random))
      Window().WallpaperApplied = true;
  });
  // An install with immediate effect repaints the desktop; the preview is
  // drawn again with the list box.
  if (Window().WallpaperApplied) Window().ListRepaintPending = true;
}

// The next picture asked for by "Murivo.exe -next" while this window is
// open: chosen from the window's own list as the logon run chooses a due
// one, installed at once, and recorded as today's change. A list that
// shows nothing says why.
void InstallNext(RandomSource& random) {
  CheckSchedule(Window().Session, true);
  if (ChooseAndInstall(Window().Session, ApplyMode::Now, std::nullopt, false, EditorPictureFailureReport(Window().Main),
                       random))
    Window().WallpaperApplied = true;
  else
    ReportNothingShown(Window().Main, WhyNothingShown(Window().Session));
  if (Window().WallpaperApplied) Window().ListRepaintPending = true;
}

}  // namespace

void HandleCommand(HWND window, int id, int code, RandomSource& random) {
  switch (code) {
    case BN_CLICKED:
      switch (id) {
        case IDC_BROWSE:
          // The import moved the selection without a word to the preview:
          // the highlighted row, the path edit and the preview must name the
          // picture the install command would install.
          if (BrowseFolder()) ShowPicture(SelectedPath(-1), false);
          break;
        case IDC_ADD: AddPicture({}, true); break;
        case IDC_DELETE: DeleteSelected(window); break;
        case IDC_VIEW: ShowPicture(SelectedPath(-1), true); break;
        case IDC_SAVE:
          SaveSettings(Window().Session);
          break;
        case IDC_SET: InstallSelected(random); break;
        case IDC_NEXT_PICTURE: InstallNext(random); break;
        case IDC_SETTINGS:
          // The dialog's result is of no interest: it ends with 1 always.
          ShowDialog(window, IDD_SETTINGS, SettingsDlgProc);
          break;
        default: break;
      }
      break;
    case LBN_SELCHANGE:
      if (id == IDC_LIST) ShowPicture(SelectedPath(-1), false);
      break;
    case EN_MAXTEXT:
      if (id == IDC_PATH) AddPicture({}, true);
      break;
    default: break;
  }
}
