#include "ui/commands.h"

#include <windows.h>

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>

#include "core/display_text.h"
#include "core/file_helpers.h"
#include "core/picture_choice.h"
#include "core/rotation_state.h"
#include "core/settings_file.h"
#include "core/text_helpers.h"
#include "res/resource.h"
#include "ui/folder_import.h"
#include "ui/preview.h"
#include "ui/settings_dialog.h"

namespace {

// The path edit's whole text: a long path cut at a fixed room could name
// another file.
std::string PathEditText() {
  if (!State.PathEdit) return {};
  const int length = GetWindowTextLengthA(State.PathEdit);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(State.PathEdit, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

// The position in Names of the selected row's text. It is the row + 1
// whenever the settings file was in the list's order; when it was not,
// the flags must still follow the file's positions.
int NamesPositionOfSelection(int row, const std::string& text) {
  if (row < 0) return 0;
  for (int i = 1; i <= State.Count && i <= MaxPictures; ++i)
    if (State.Names[i] == text) return i;
  return row + 1 <= MaxPictures ? row + 1 : 0;
}

// After every add Names holds the list's rows. Reading the whole list again
// after each add of a folder import made it cost the square of the list's
// length; where Names already follows the list, the new text goes in at
// its row, which gives the same Names.
void InsertIntoNames(int row, const std::string& path) {
  if (!State.NamesFollowList || row < 0 || row > State.Count || State.Count >= MaxPictures ||
      ListGetCount() != State.Count + 1) {
    SyncNamesFromList();
    return;
  }
  // Each flag moves with its picture.
  for (int i = State.Count; i > row; --i) {
    State.Names[i + 1] = std::move(State.Names[i]);
    State.Were[i + 1] = State.Were[i];
  }
  State.Names[row + 1] = path;
  State.Were[row + 1] = false;
  ++State.Count;
}

bool keepingBack = false;
bool selectionKept = false;
int keptRow = LB_ERR;

// The row of the latest add: a later add replaces it, so it stays right
// while it is kept back.
void SelectAdded(int row) {
  if (!keepingBack) {
    ListSetCurSel(row);
    return;
  }
  keptRow = row;
  selectionKept = true;
}

void MakeKeptSelection() {
  if (!selectionKept) return;
  selectionKept = false;
  ListSetCurSel(keptRow);
}

void InstallSelected() {
  const int row = ListGetCurSel();
  const std::string text = SelectedPath(-1);
  ChooseAndInstall(text, NamesPositionOfSelection(row, text), false);
}

}  // namespace

SelectionKeptBack::SelectionKeptBack() { keepingBack = true; }

SelectionKeptBack::~SelectionKeptBack() {
  MakeKeptSelection();
  keepingBack = false;
}

bool ListIsFull() { return State.Count >= MaxPictures; }

void ReportListFull() {
  MakeKeptSelection();
  ShowBox(State.MainWindow, "В списке уже 1024 изображения:\rбольше добавить нельзя !", "WinMurivo", MB_ICONWARNING);
}

void HandleCommand(HWND window, int id, int code) {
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
        case IDC_SAVE: SaveSettings(window, false); break;
        case IDC_SET: InstallSelected(); break;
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

void AddPicture(const std::string& given, bool interactive) {
  const std::string path = given.empty() ? PathEditText() : given;
  if (path.empty()) return;
  for (int i = 1; i <= State.Count && i <= MaxPictures; ++i)
    if (SameLowerAscii(State.Names[i], path)) {
      if (interactive) {
        MakeKeptSelection();
        ShowBox(State.MainWindow, "Данный файл уже\rнаходится в списке !", "WinMurivo", MB_ICONINFORMATION);
      }
      return;
    }
  // The system's search reads these as wildcards: such a name would be
  // listed for whatever file it matched first, and is no picture.
  if (path.find_first_of("*?<>\"") != std::string::npos || !FileUsable(path)) {
    MakeKeptSelection();
    ShowBox(State.MainWindow, "Указанного файла не существует !", "Ошибка", MB_ICONWARNING);
    return;
  }
  // Names holds 1024 entries; the list box would take more, the list not.
  if (ListIsFull()) {
    ReportListFull();
    return;
  }
  const int row = ListAddString(path);
  InsertIntoNames(row, path);
  SelectAdded(row);
  // A change from here on, also when the preview below fails.
  State.Modified = true;
  if (interactive) ShowPicture(path, false);
}

void DeleteSelected(HWND owner) {
  const int row = ListGetCurSel();
  if (row == LB_ERR) {
    ShowBox(owner, "Путь не выбран !", "Ошибка !", MB_ICONWARNING);
  } else if (ShowBox(owner, "Вы уверены, что хотите\rудалить указанный путь\rиз списка ?", "WinMurivo",
                     MB_YESNO | MB_ICONWARNING) == IDYES) {
    ListDeleteString(row);
    SyncNamesFromList();
    // A change from here on, also when the preview below fails.
    State.Modified = true;
    if (State.Count > 0) {
      ListSetCurSel(row);
      ShowPicture(SelectedPath(-1), false);
    } else {
      ShowPicture({}, false);
    }
  }
  if (State.ListBox) SetFocus(State.ListBox);
}

std::string SelectedPath(int index) {
  if (index == -1) index = ListGetCurSel();
  std::string text = index != LB_ERR ? ListGetText(index) : std::string();
  if (State.PathEdit) SendMessageA(State.PathEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return text;
}

void SyncNamesFromList() {
  // Each picture takes its flag along to its new place: a flag left at its
  // position would mark whatever picture came there as shown. A path listed
  // twice takes its flags in the order they stood.
  std::unordered_map<std::string, std::deque<bool>> flags;
  const int before = std::min(std::max(State.Count, 0), MaxPictures);
  for (int i = 1; i <= before; ++i) flags[State.Names[i]].push_back(State.Were[i]);

  const int rows = ListGetCount();
  // The list box has no bound of its own; Names has 1024 places.
  State.Count = rows < MaxPictures ? rows : MaxPictures;
  for (int i = 1; i <= State.Count; ++i) {
    State.Names[i] = ListGetText(i - 1);
    const auto found = flags.find(State.Names[i]);
    const bool known = found != flags.end() && !found->second.empty();
    State.Were[i] = known && found->second.front();
    if (known) found->second.pop_front();
  }
  // A removed picture leaves nothing behind to be installed.
  for (int i = State.Count + 1; i <= before; ++i) {
    State.Names[i].clear();
    State.Were[i] = false;
  }
  State.NamesFollowList = rows <= MaxPictures;
}
