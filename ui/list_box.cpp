#include "ui/list_box.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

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

// A run of adds to one list box. A sorting list box finds a new row's
// place by a binary search of locale comparisons, slow for the thousand
// names of a settings file. Those come in the list's own order (the file is
// written from it), so a name that sorts after the last row, by the
// comparison the list box sorts by (its locale, case ignored), is put at
// the end, where the search would put it, for one comparison. What that
// comparison needs (the style, the locale, the last row's text) is read
// once for the run and kept as its rows go in, and so is the horizontal
// extent, widened to each row wider than it. The rows go in through the
// wide messages: a name may hold letters the code page lacks.
class SortedAdds {
 public:
  explicit SortedAdds(HWND list) : list_(list), widths_(list) {
    if (!list) return;
    extent_ = ListHorizontalExtent(list);
    sorting_ = GetWindowLongA(list, GWL_STYLE) & LBS_SORT;
    if (!sorting_) return;
    count_ = ListGetCount(list);
    locale_ = static_cast<LCID>(SendToList(list, LB_GETLOCALE, 0, 0));
    if (count_ > 0) last_ = RowText(list, count_ - 1);
  }

  int Add(const std::wstring& text) {
    if (!list_) return 0;
    const bool atTheEnd = sorting_ && count_ > 0 &&
                          CompareStringW(locale_, NORM_IGNORECASE, text.data(), static_cast<int>(text.size()),
                                         last_.data(), static_cast<int>(last_.size())) == CSTR_GREATER_THAN;
    const int row = static_cast<int>(atTheEnd ? SendMessageW(list_, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                                                             reinterpret_cast<LPARAM>(text.c_str()))
                                              : SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    if (row < 0) return row;
    if (sorting_ && ++count_ == row + 1) last_ = text;
    if (const int width = widths_.Of(text); width > extent_) SetExtent(list_, extent_ = width);
    return row;
  }

  int AddRowOf(const Picture& picture, size_t position) {
    const int row = Add(PictureName(picture));
    if (row >= 0) ListSetPosition(list_, row, position);
    return row;
  }

 private:
  HWND list_;
  RowWidths widths_;
  bool sorting_ = false;
  int count_ = 0;
  LCID locale_ = 0;
  std::wstring last_;
  int extent_ = 0;
};
}  // namespace

// The rows are paths in the ANSI code page, a name outside it the name as
// the user wrote it: both reach the list box in UTF-16.
int ListAddString(HWND list, const std::string& text) { return SortedAdds(list).Add(PathText(text)); }

int ListAddPicture(HWND list, const Picture& picture, size_t position) {
  return SortedAdds(list).AddRowOf(picture, position);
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
    SortedAdds adds(list);
    // An empty path has no row.
    for (size_t k = 0; k < pictures.size(); ++k)
      if (!pictures[k].path.empty()) adds.AddRowOf(pictures[k], k);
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
