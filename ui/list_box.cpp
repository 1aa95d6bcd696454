#include "ui/list_box.h"

#include <windows.h>

#include "core/platform/display_text.h"
#include "ui/window_state.h"

namespace {
LRESULT SendToList(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Window().ListBox) return 0;
  return SendMessageA(Window().ListBox, message, wParam, lParam);
}

// Whether a sorting list box would put `text` after every row it has: the
// comparison it sorts by (its locale, case ignored) against the last row.
bool SortsAfterLastRow(const std::string& text) {
  if (!(GetWindowLongA(Window().ListBox, GWL_STYLE) & LBS_SORT)) return false;
  const int count = ListGetCount();
  if (count <= 0) return false;
  // The texts as the list box holds them: its rows are paths, which the
  // narrow messages carry in the ANSI code page.
  const std::wstring last = PathText(ListGetText(count - 1)), added = PathText(text);
  const LCID locale = static_cast<LCID>(SendToList(LB_GETLOCALE, 0, 0));
  return CompareStringW(locale, NORM_IGNORECASE, added.data(), static_cast<int>(added.size()), last.data(),
                        static_cast<int>(last.size())) == CSTR_GREATER_THAN;
}
}  // namespace

int ListAddString(const std::string& text) {
  // A sorting list box finds a new row's place by a binary search of locale
  // comparisons, slow for the thousand names of a settings file. Those come
  // in the list's own order (the file is written from it), so a
  // name that sorts after the last row is put at the end, where the search
  // would put it, for one comparison.
  if (Window().ListBox && SortsAfterLastRow(text))
    return static_cast<int>(
        SendToList(LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
  return static_cast<int>(SendToList(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

int ListFindString(const std::string& prefix) {
  return static_cast<int>(
      SendToList(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(prefix.c_str())));
}

int ListDeleteString(int row) { return static_cast<int>(SendToList(LB_DELETESTRING, row, 0)); }

int ListGetCount() { return static_cast<int>(SendToList(LB_GETCOUNT, 0, 0)); }

int ListGetCurSel() { return static_cast<int>(SendToList(LB_GETCURSEL, 0, 0)); }

int ListSetCurSel(int row) { return static_cast<int>(SendToList(LB_SETCURSEL, row, 0)); }

void ListSetRedraw(bool on) {
  SendToList(WM_SETREDRAW, on, 0);
  if (on && Window().ListBox) InvalidateRect(Window().ListBox, nullptr, TRUE);
}

std::string ListGetText(int row) {
  if (!Window().ListBox) return {};
  // Ask for the length first, so a path of any length is read whole.
  LRESULT length = SendMessageA(Window().ListBox, LB_GETTEXTLEN, row, 0);
  if (length == LB_ERR || length < 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  LRESULT got = SendMessageA(Window().ListBox, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
  if (got == LB_ERR || got < 0) return {};
  text.resize(static_cast<size_t>(got) < text.size() ? static_cast<size_t>(got) : text.size() - 1);
  return text;
}

void ListNames(const std::vector<std::string>& names) {
  ListSetRedraw(false);
  // An empty path has no row.
  for (const std::string& name : names)
    if (!name.empty()) ListAddString(name);
  ListSetRedraw(true);
}

void UnlistNames(const std::vector<std::string>& names) {
  // An empty path has no row; a search for it would find the first one.
  for (const std::string& name : names)
    if (!name.empty()) ListDeleteString(ListFindString(name));
}
