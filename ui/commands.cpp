#include "ui/commands.h"

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/failure.h"
#include "core/rotation/schedule.h"
#include "core/settings/store.h"
#include "res/resource.h"
#include "ui/editor_choice.h"
#include "ui/folder_import.h"
#include "ui/list_box.h"
#include "ui/list_editing.h"
#include "ui/preview.h"
#include "ui/settings_dialog.h"
#include "ui/window_state.h"
#include "ui/window_text.h"

namespace {

void InstallSelected(WindowState& parts, RandomSource& random) {
  // The selected row's picture, by the position the row holds.
  const std::optional<size_t> position = ListPositionOf(parts.ListBox, ListGetCurSel(parts.ListBox));
  const std::string text = SelectedPath(parts, -1);
  // A chosen picture that fails is reported by the command's guard, by
  // its name.
  NamingPicture(ListedName(parts.Session.rotation.pictures, text), [&] {
    if (EditorChooseAndInstall(parts, parts.Main, ApplyMode::Now, position, false, random))
      parts.WallpaperApplied = true;
  });
  // An install with immediate effect repaints the desktop; the preview is
  // drawn again with the list box.
  if (parts.WallpaperApplied) parts.ListRepaintPending = true;
}

}  // namespace

void HandleCommand(WindowState& parts, int id, int code, RandomSource& random) {
  switch (code) {
    case BN_CLICKED:
      switch (id) {
        case IDC_BROWSE:
          // The import moved the selection without a word to the preview:
          // the highlighted row, the path edit and the preview must name the
          // picture the install command would install.
          if (BrowseFolder(parts)) ShowPicture(parts, SelectedPath(parts, -1), false);
          break;
        case IDC_ADD: AddPicture(parts, {}, true); break;
        case IDC_DELETE: DeleteSelected(parts); break;
        case IDC_VIEW: ShowPicture(parts, SelectedPath(parts, -1), true); break;
        case IDC_SAVE: SaveSettings(parts.Session); break;
        case IDC_SET: InstallSelected(parts, random); break;
        case IDC_SETTINGS: SettingsWindow(parts.Session, parts.Main).Show(); break;
        default: break;
      }
      break;
    case LBN_SELCHANGE:
      if (id == IDC_LIST) ShowPicture(parts, SelectedPath(parts, -1), false);
      break;
    case EN_MAXTEXT:
      if (id == IDC_PATH) AddPicture(parts, {}, true);
      break;
    default: break;
  }
}
