#include "core/rotation_state.h"

#include "core/bitmap.h"

RotationState State;

RotationState::RotationState() = default;
RotationState::~RotationState() = default;
RotationState& RotationState::operator=(RotationState&&) = default;

void ResetRotationState() { State = RotationState(); }

namespace {
LRESULT SendToList(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!State.ListBox) return 0;
  return SendMessageA(State.ListBox, message, wParam, lParam);
}
}  // namespace

int ListAddString(const std::string& text) {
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
  if (on && State.ListBox) InvalidateRect(State.ListBox, nullptr, TRUE);
}

std::string ListGetText(int row) {
  if (!State.ListBox) return {};
  // Ask for the length first, so a path of any length is read whole.
  LRESULT length = SendMessageA(State.ListBox, LB_GETTEXTLEN, row, 0);
  if (length == LB_ERR || length < 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  LRESULT got = SendMessageA(State.ListBox, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
  if (got == LB_ERR || got < 0) return {};
  text.resize(static_cast<size_t>(got) < text.size() ? static_cast<size_t>(got) : text.size() - 1);
  return text;
}
