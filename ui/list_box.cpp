#include "ui/list_box.h"

#include <windows.h>

#include <string>
#include <utility>

#include "core/platform/display_text.h"

namespace {
LRESULT SendToList(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!list) return 0;
  return SendMessageA(list, message, wParam, lParam);
}

// A run of adds to one list box. A sorting list box finds a new row's
// place by a binary search of locale comparisons, slow for the thousand
// names of a settings file. Those come in the list's own order (the file is
// written from it), so a name that sorts after the last row, by the
// comparison the list box sorts by (its locale, case ignored), is put at
// the end, where the search would put it, for one comparison. What that
// comparison needs (the style, the locale, the last row's text) is read
// once for the run and kept as its rows go in.
class SortedAdds {
 public:
  explicit SortedAdds(HWND list) : list_(list) {
    sorting_ = list && (GetWindowLongA(list, GWL_STYLE) & LBS_SORT);
    if (!sorting_) return;
    count_ = ListGetCount(list);
    locale_ = static_cast<LCID>(SendToList(list, LB_GETLOCALE, 0, 0));
    // The texts as the list box holds them: its rows are paths, which the
    // narrow messages carry in the ANSI code page.
    if (count_ > 0) last_ = PathText(ListGetText(list, count_ - 1));
  }

  int Add(const std::string& text) {
    std::wstring added = sorting_ ? PathText(text) : std::wstring();
    const bool atTheEnd = sorting_ && count_ > 0 &&
                          CompareStringW(locale_, NORM_IGNORECASE, added.data(), static_cast<int>(added.size()),
                                         last_.data(), static_cast<int>(last_.size())) == CSTR_GREATER_THAN;
    const int row = static_cast<int>(atTheEnd ? SendToList(list_, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                                                           reinterpret_cast<LPARAM>(text.c_str()))
                                              : SendToList(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    if (sorting_ && row >= 0 && ++count_ == row + 1) last_ = std::move(added);
    return row;
  }

 private:
  HWND list_;
  bool sorting_ = false;
  int count_ = 0;
  LCID locale_ = 0;
  std::wstring last_;
};
}  // namespace

int ListAddString(HWND list, const std::string& text) { return SortedAdds(list).Add(text); }

int ListAddPicture(HWND list, const std::string& path, size_t position) {
  const int row = ListAddString(list, path);
  if (row >= 0) ListSetPosition(list, row, position);
  return row;
}

int ListDeleteString(HWND list, int row) { return static_cast<int>(SendToList(list, LB_DELETESTRING, row, 0)); }

int ListGetCount(HWND list) { return static_cast<int>(SendToList(list, LB_GETCOUNT, 0, 0)); }

int ListGetCurSel(HWND list) { return static_cast<int>(SendToList(list, LB_GETCURSEL, 0, 0)); }

int ListSetCurSel(HWND list, int row) { return static_cast<int>(SendToList(list, LB_SETCURSEL, row, 0)); }

void ListSetRedraw(HWND list, bool on) {
  SendToList(list, WM_SETREDRAW, on, 0);
  if (on && list) InvalidateRect(list, nullptr, TRUE);
}

std::string ListGetText(HWND list, int row) {
  if (!list) return {};
  // Ask for the length first, so a path of any length is read whole.
  LRESULT length = SendMessageA(list, LB_GETTEXTLEN, row, 0);
  if (length == LB_ERR || length < 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  LRESULT got = SendMessageA(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
  if (got == LB_ERR || got < 0) return {};
  text.resize(static_cast<size_t>(got) < text.size() ? static_cast<size_t>(got) : text.size() - 1);
  return text;
}

std::optional<size_t> ListPositionOf(HWND list, int row) {
  if (!list || row < 0) return std::nullopt;
  const LRESULT position = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
  if (position == LB_ERR || position < 0) return std::nullopt;
  return static_cast<size_t>(position);
}

void ListSetPosition(HWND list, int row, size_t position) {
  SendToList(list, LB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(position));
}

std::vector<std::string> PathsOf(const std::vector<Picture>& pictures) {
  std::vector<std::string> paths;
  paths.reserve(pictures.size());
  for (const Picture& picture : pictures) paths.push_back(picture.path);
  return paths;
}

void ListNames(HWND list, const std::vector<std::string>& names) {
  ListSetRedraw(list, false);
  SortedAdds adds(list);
  // An empty path has no row.
  for (size_t k = 0; k < names.size(); ++k) {
    if (names[k].empty()) continue;
    const int row = adds.Add(names[k]);
    if (row >= 0) ListSetPosition(list, row, k);
  }
  ListSetRedraw(list, true);
}

void ListRotation(HWND list, const std::vector<Picture>& pictures) {
  SendToList(list, LB_RESETCONTENT, 0, 0);
  ListNames(list, PathsOf(pictures));
}

void ListFollowRemovals(HWND list, const std::vector<std::string>& before, const std::vector<Picture>& after) {
  if (after.size() >= before.size()) return;
  // The pictures kept are before's in their order: each old position's
  // picture is the next one kept when their paths agree. Of two pictures
  // of the same path either may be taken for the other: their rows read
  // the same.
  std::vector<std::optional<size_t>> moved(before.size());
  size_t kept = 0;
  for (size_t k = 0; k < before.size(); ++k)
    if (kept < after.size() && after[kept].path == before[k]) moved[k] = kept++;
  // From the last row, so that a row taken off moves none still to come.
  for (int row = ListGetCount(list) - 1; row >= 0; --row) {
    const std::optional<size_t> position = ListPositionOf(list, row);
    if (!position || *position >= moved.size()) continue;
    if (!moved[*position])
      ListDeleteString(list, row);
    else if (*moved[*position] != *position)
      ListSetPosition(list, row, *moved[*position]);
  }
}
