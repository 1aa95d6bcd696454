#include "ui/list_box.h"

#include <windows.h>

#include <algorithm>

#include "core/platform/display_text.h"
#include "core/rotation/picture_name.h"

namespace {
LRESULT SendToList(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!list) return 0;
  return SendMessageA(list, message, wParam, lParam);
}

// The row's text as the list box holds it, in UTF-16.
std::wstring RowText(HWND list, int row) {
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
  if (length == LB_ERR || length < 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT got = SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  text.resize(got > 0 && static_cast<size_t>(got) < text.size() ? static_cast<size_t>(got) : 0);
  return text;
}

// Whether a sorting list box would put `text` after every row it has: the
// comparison it sorts by (its locale, case ignored) against the last row.
bool SortsAfterLastRow(HWND list, const std::wstring& added) {
  if (!(GetWindowLongA(list, GWL_STYLE) & LBS_SORT)) return false;
  const int count = ListGetCount(list);
  if (count <= 0) return false;
  const std::wstring last = RowText(list, count - 1);
  const LCID locale = static_cast<LCID>(SendToList(list, LB_GETLOCALE, 0, 0));
  return CompareStringW(locale, NORM_IGNORECASE, added.data(), static_cast<int>(added.size()), last.data(),
                        static_cast<int>(last.size())) == CSTR_GREATER_THAN;
}

// The widths of texts in the list box's font, in pixels, with the room the
// list box leaves on either side of a row's text.
class RowWidths {
 public:
  explicit RowWidths(HWND list) : list_(list), dc_(list ? GetDC(list) : nullptr) {
    if (dc_) old_ = SelectObject(dc_, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
  }
  ~RowWidths() {
    if (!dc_) return;
    if (old_) SelectObject(dc_, old_);
    ReleaseDC(list_, dc_);
  }
  RowWidths(const RowWidths&) = delete;
  RowWidths& operator=(const RowWidths&) = delete;

  int Of(const std::wstring& text) const {
    SIZE size = {};
    if (!dc_ || !GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size)) return 0;
    return size.cx + 2 * kTextMargin;
  }

 private:
  static constexpr int kTextMargin = 3;
  HWND list_;
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

void SetExtent(HWND list, int width) {
  SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width > 0 ? width : 0), 0);
}

// The extent of the widest row, after rows went.
void FitExtent(HWND list) {
  if (!list) return;
  const RowWidths widths(list);
  int widest = 0;
  for (int row = 0, rows = ListGetCount(list); row < rows; ++row) widest = std::max(widest, widths.Of(RowText(list, row)));
  SetExtent(list, widest);
}

// A row for text where the list box sorts it, the extent widened to it.
int AddRow(HWND list, const std::wstring& text, const RowWidths& widths) {
  if (!list) return 0;
  // A sorting list box finds a new row's place by a binary search of locale
  // comparisons, slow for the thousand names of a settings file. Those come
  // in the list's own order (the file is written from it), so a
  // name that sorts after the last row is put at the end, where the search
  // would put it, for one comparison.
  const LRESULT row =
      SortsAfterLastRow(list, text)
          ? SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()))
          : SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (row >= 0) {
    const int width = widths.Of(text);
    if (width > ListHorizontalExtent(list)) SetExtent(list, width);
  }
  return static_cast<int>(row);
}
}  // namespace

// The rows are paths in the ANSI code page, a name outside it the name as
// the user wrote it: both reach the list box in UTF-16.
int ListAddString(HWND list, const std::string& text) { return AddRow(list, PathText(text), RowWidths(list)); }

namespace {
int AddPictureRow(HWND list, const Picture& picture, size_t position, const RowWidths& widths) {
  const int row = AddRow(list, PictureName(picture), widths);
  if (row >= 0) ListSetPosition(list, row, position);
  return row;
}
}  // namespace

int ListAddPicture(HWND list, const Picture& picture, size_t position) {
  return AddPictureRow(list, picture, position, RowWidths(list));
}

int ListDeleteString(HWND list, int row) {
  const int left = static_cast<int>(SendToList(list, LB_DELETESTRING, row, 0));
  FitExtent(list);
  return left;
}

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

int ListHorizontalExtent(HWND list) { return static_cast<int>(SendToList(list, LB_GETHORIZONTALEXTENT, 0, 0)); }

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

std::wstring ListedName(const std::vector<Picture>& pictures, const std::string& path) {
  for (const Picture& picture : pictures)
    if (picture.path == path) return PictureName(picture);
  return PathText(path);
}

void ListNames(HWND list, const std::vector<Picture>& pictures) {
  ListSetRedraw(list, false);
  {
    const RowWidths widths(list);
    // An empty path has no row.
    for (size_t k = 0; k < pictures.size(); ++k)
      if (!pictures[k].path.empty()) AddPictureRow(list, pictures[k], k, widths);
  }
  ListSetRedraw(list, true);
}

void ListRotation(HWND list, const std::vector<Picture>& pictures) {
  SendToList(list, LB_RESETCONTENT, 0, 0);
  SetExtent(list, 0);
  ListNames(list, pictures);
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
      SendToList(list, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    else if (*moved[*position] != *position)
      ListSetPosition(list, row, *moved[*position]);
  }
  FitExtent(list);
}
