#include "ui/list_editing.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/ansi_path.h"
#include "core/platform/display_text.h"
#include "core/platform/file_checks.h"
#include "core/platform/long_path.h"
#include "core/platform/path_names.h"
#include "core/platform/plain_text.h"
#include "core/rotation/picture_name.h"
#include "core/rotation/picture_removal.h"
#include "ui/list_box.h"
#include "ui/preview.h"
#include "ui/window_state.h"
#include "ui/window_text.h"

namespace {

// The path edit's whole text, as the system holds it: read through the
// ANSI code page, a letter the code page lacks would come back as a
// question mark and name no file. A long path cut at a fixed room could
// name another file.
std::wstring PathEditText(const WindowState& parts) {
  if (!parts.PathEdit) return {};
  const int length = GetWindowTextLengthW(parts.PathEdit);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(parts.PathEdit, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

// The typed path as the list holds it, in the ANSI code page (by the rule
// of the folder import), with the name as typed where the list holds its
// short name; no path when there is none or it has no such form, which
// the user is told.
Picture TypedPicture(const WindowState& parts) {
  const std::wstring typed = PathEditText(parts);
  if (typed.empty()) return {};
  if (auto ansi = AnsiPathOf(typed)) return {*ansi, false, AnsiForm(typed) ? std::wstring() : typed};
  ShowBox(parts.Main,
          ProgramText("Файл не добавлен в список:\rимя с буквами, которых нет в кодировке системы.\r\r") + typed,
          "Ошибка", MB_ICONWARNING);
  return {};
}

// The row of the latest add: a later add replaces it, so it stays right
// while it is kept back.
void SelectAdded(WindowState& parts, int row) {
  if (!parts.KeepingSelectionBack) {
    ListSetCurSel(parts.ListBox, row);
    return;
  }
  parts.KeptRow = row;
  parts.SelectionKept = true;
}

// What the adds kept back: the rotation in the list's order, the latest
// add's row selected.
void MakeKeptSelection(WindowState& parts) {
  if (!parts.SelectionKept) return;
  parts.SelectionKept = false;
  PutRotationInListOrder(parts);
  ListSetCurSel(parts.ListBox, parts.KeptRow);
}

}  // namespace

SelectionKeptBack::SelectionKeptBack(WindowState& parts) : parts_(parts) { parts.KeepingSelectionBack = true; }

SelectionKeptBack::~SelectionKeptBack() {
  MakeKeptSelection(parts_);
  parts_.KeepingSelectionBack = false;
}

bool ListIsFull(const RotationSession& session) { return session.statedCount >= MaxPictures; }

void ReportListFull(WindowState& parts) {
  MakeKeptSelection(parts);
  ShowBox(parts.Main, "В списке уже 1024 изображения:\rбольше добавить нельзя !", "WinMurivo", MB_ICONWARNING);
}

void AddPicture(WindowState& parts, const std::string& given, bool interactive, const std::wstring& fullName) {
  const Picture added = given.empty() ? TypedPicture(parts) : Picture{given, false, fullName};
  const std::string& path = added.path;
  if (path.empty()) return;
  for (const Picture& picture : parts.Session.rotation.pictures)
    if (text::SameLowerAscii(picture.path, path)) {
      if (interactive) {
        MakeKeptSelection(parts);
        ShowBox(parts.Main, "Данный файл уже\rнаходится в списке !", "WinMurivo", MB_ICONINFORMATION);
      }
      return;
    }
  // The file calls cannot reach such a path, whether the file is there or
  // not: "does not exist" would be no answer.
  if (path::TooLong(path)) {
    MakeKeptSelection(parts);
    ShowBox(parts.Main, "Слишком длинный путь к файлу !\rПрограмма открывает пути\rне длиннее 259 знаков.",
            "Ошибка", MB_ICONWARNING);
    return;
  }
  // The system's search reads these as wildcards: such a name would be
  // listed for whatever file it matched first, and is no picture; nor is a
  // device's name, which no file can take.
  if (path.find_first_of("*?<>\"") != std::string::npos || path::IsDeviceName(path) || !file::Usable(path)) {
    MakeKeptSelection(parts);
    ShowBox(parts.Main, "Указанного файла не существует !", "Ошибка", MB_ICONWARNING);
    return;
  }
  // The list holds 1024 pictures; the list box would take more, the list not.
  if (ListIsFull(parts.Session)) {
    ReportListFull(parts);
    return;
  }
  // The picture joins the rotation; its row, where the list box sorts it,
  // holds its position.
  std::vector<Picture>& pictures = parts.Session.rotation.pictures;
  pictures.push_back(added);
  const int row = ListAddPicture(parts.ListBox, pictures.back(), pictures.size() - 1);
  // The list holds what its rows show: the count is theirs.
  parts.Session.statedCount = std::min(ListGetCount(parts.ListBox), MaxPictures);
  SelectAdded(parts, row);
  if (!parts.KeepingSelectionBack) PutRotationInListOrder(parts);
  // A change from here on, also when the preview below fails.
  parts.Session.modified = true;
  if (interactive) ShowPicture(parts, path, false);
}

void DeleteSelected(WindowState& parts) {
  const HWND owner = parts.Main;
  const int row = ListGetCurSel(parts.ListBox);
  if (row == LB_ERR) {
    ShowBox(owner, "Путь не выбран !", "Ошибка !", MB_ICONWARNING);
  } else if (ShowBox(owner, "Вы уверены, что хотите\rудалить указанный путь\rиз списка ?", "WinMurivo",
                     MB_YESNO | MB_ICONWARNING) == IDYES) {
    // The picture leaves the rotation, its row the list box.
    const std::vector<Picture>& pictures = parts.Session.rotation.pictures;
    const std::vector<std::string> before = PathsOf(pictures);
    if (const std::optional<size_t> position = ListPositionOf(parts.ListBox, row)) {
      RemovePictureAt(parts.Session, *position);
      ListFollowRemovals(parts.ListBox, before, pictures);
    }
    PutRotationInListOrder(parts);
    // A change from here on, also when the preview below fails.
    parts.Session.modified = true;
    if (parts.Session.statedCount > 0) {
      ListSetCurSel(parts.ListBox, row);
      ShowPicture(parts, SelectedPath(parts, -1), false);
    } else {
      ShowPicture(parts, {}, false);
    }
  }
  if (parts.ListBox) SetFocus(parts.ListBox);
}

std::string SelectedPath(const WindowState& parts, int index) {
  if (index == -1) index = ListGetCurSel(parts.ListBox);
  // The row's picture, by the position it holds: its path for the file
  // calls, its name for the edit.
  const std::vector<Picture>& pictures = parts.Session.rotation.pictures;
  const std::optional<size_t> position = index != LB_ERR ? ListPositionOf(parts.ListBox, index) : std::nullopt;
  const Picture none;
  const Picture& picture = position && *position < pictures.size() ? pictures[*position] : none;
  if (parts.PathEdit) SetControlText(parts.PathEdit, PictureName(picture));
  return picture.path;
}

void PutRotationInListOrder(WindowState& parts) {
  // Each picture goes with its flag to its row's place, found by the
  // position the row holds; a picture without a row (an empty name of the
  // settings file) leaves the list. Each row then holds its new position.
  std::vector<Picture>& pictures = parts.Session.rotation.pictures;
  const int rows = ListGetCount(parts.ListBox);
  std::vector<Picture> ordered;
  ordered.reserve(static_cast<size_t>(rows));
  // The list box has no bound of its own; the list has 1024 places.
  for (int row = 0; row < rows && row < MaxPictures; ++row) {
    const std::optional<size_t> position = ListPositionOf(parts.ListBox, row);
    if (!position || *position >= pictures.size()) continue;
    if (*position != ordered.size()) ListSetPosition(parts.ListBox, row, ordered.size());
    ordered.push_back(std::move(pictures[*position]));
  }
  pictures = std::move(ordered);
  parts.Session.statedCount = static_cast<int>(pictures.size());
}
