#include "ui/list_editing.h"

#include <windows.h>

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>

#include "core/platform/ansi_path.h"
#include "core/platform/display_text.h"
#include "core/platform/file_helpers.h"
#include "core/platform/path_helpers.h"
#include "core/platform/plain_text.h"
#include "ui/list_box.h"
#include "ui/preview.h"
#include "ui/window_state.h"
#include "ui/window_text.h"

namespace {

// The path edit's whole text, as the system holds it: read through the
// ANSI code page, a letter the code page lacks would come back as a
// question mark and name no file. A long path cut at a fixed room could
// name another file.
std::wstring PathEditText() {
  if (!Window().PathEdit) return {};
  const int length = GetWindowTextLengthW(Window().PathEdit);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(Window().PathEdit, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

// The typed path as the list holds it, in the ANSI code page (by the rule
// of the folder import); empty when there is none or it has no such form,
// which the user is told.
std::string TypedPath() {
  const std::wstring typed = PathEditText();
  if (typed.empty()) return {};
  if (auto ansi = AnsiPathOf(typed)) return *ansi;
  ShowBox(Window().Main,
          ProgramText("Файл не добавлен в список:\rимя с буквами, которых нет в кодировке системы.\r\r") + typed,
          "Ошибка", MB_ICONWARNING);
  return {};
}

// After every add the rotation's pictures are the list's rows. Where they
// already follow the list, the new picture goes in at its row, which gives
// the same pictures as reading the whole list again, so that a folder
// import's cost grows linearly with the list's length.
void InsertIntoNames(int row, const std::string& path) {
  int& count = Window().Session.statedCount;
  if (!Window().NamesFollowList || row < 0 || row > count || count >= MaxPictures || ListGetCount() != count + 1) {
    SyncNamesFromList();
    return;
  }
  // Each flag moves with its picture.
  std::vector<Picture>& pictures = Window().Session.rotation.pictures;
  pictures.insert(pictures.begin() + row, Picture{path, false});
  ++count;
}

// The row of the latest add: a later add replaces it, so it stays right
// while it is kept back.
void SelectAdded(int row) {
  if (!Window().KeepingSelectionBack) {
    ListSetCurSel(row);
    return;
  }
  Window().KeptRow = row;
  Window().SelectionKept = true;
}

void MakeKeptSelection() {
  if (!Window().SelectionKept) return;
  Window().SelectionKept = false;
  ListSetCurSel(Window().KeptRow);
}

}  // namespace

SelectionKeptBack::SelectionKeptBack() { Window().KeepingSelectionBack = true; }

SelectionKeptBack::~SelectionKeptBack() {
  MakeKeptSelection();
  Window().KeepingSelectionBack = false;
}

bool ListIsFull() { return Window().Session.statedCount >= MaxPictures; }

void ReportListFull() {
  MakeKeptSelection();
  ShowBox(Window().Main, "В списке уже 1024 изображения:\rбольше добавить нельзя !", "WinMurivo", MB_ICONWARNING);
}

void AddPicture(const std::string& given, bool interactive) {
  const std::string path = given.empty() ? TypedPath() : given;
  if (path.empty()) return;
  for (const Picture& picture : Window().Session.rotation.pictures)
    if (SameLowerAscii(picture.path, path)) {
      if (interactive) {
        MakeKeptSelection();
        ShowBox(Window().Main, "Данный файл уже\rнаходится в списке !", "WinMurivo", MB_ICONINFORMATION);
      }
      return;
    }
  // The file calls cannot reach such a path, whether the file is there or
  // not: "does not exist" would be no answer.
  if (PathTooLong(path)) {
    MakeKeptSelection();
    ShowBox(Window().Main, "Слишком длинный путь к файлу !\rПрограмма открывает пути\rне длиннее 259 знаков.",
            "Ошибка", MB_ICONWARNING);
    return;
  }
  // The system's search reads these as wildcards: such a name would be
  // listed for whatever file it matched first, and is no picture; nor is a
  // device's name, which no file can take.
  if (path.find_first_of("*?<>\"") != std::string::npos || IsDeviceName(path) || !FileUsable(path)) {
    MakeKeptSelection();
    ShowBox(Window().Main, "Указанного файла не существует !", "Ошибка", MB_ICONWARNING);
    return;
  }
  // The list holds 1024 pictures; the list box would take more, the list not.
  if (ListIsFull()) {
    ReportListFull();
    return;
  }
  const int row = ListAddString(path);
  InsertIntoNames(row, path);
  SelectAdded(row);
  // A change from here on, also when the preview below fails.
  Window().Session.modified = true;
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
    Window().Session.modified = true;
    if (Window().Session.statedCount > 0) {
      ListSetCurSel(row);
      ShowPicture(SelectedPath(-1), false);
    } else {
      ShowPicture({}, false);
    }
  }
  if (Window().ListBox) SetFocus(Window().ListBox);
}

std::string SelectedPath(int index) {
  if (index == -1) index = ListGetCurSel();
  std::string text = index != LB_ERR ? ListGetText(index) : std::string();
  if (Window().PathEdit) SendMessageA(Window().PathEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return text;
}

void SyncNamesFromList() {
  // Each picture takes its flag and its full name along to its new place:
  // a flag left at its position would mark whatever picture came there as
  // shown. A path listed twice takes them in the order they stood.
  std::unordered_map<std::string, std::deque<Picture>> flags;
  std::vector<Picture>& pictures = Window().Session.rotation.pictures;
  for (const Picture& picture : pictures) flags[picture.path].push_back(picture);

  const int rows = ListGetCount();
  // The list box has no bound of its own; the list has 1024 places.
  Window().Session.statedCount = rows < MaxPictures ? rows : MaxPictures;
  pictures.clear();
  for (int i = 0; i < Window().Session.statedCount; ++i) {
    const std::string path = ListGetText(i);
    const auto found = flags.find(path);
    const bool known = found != flags.end() && !found->second.empty();
    pictures.push_back(known ? found->second.front() : Picture{path, false});
    if (known) found->second.pop_front();
  }
  Window().NamesFollowList = rows <= MaxPictures;
}
