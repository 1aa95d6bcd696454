#include "support/list_box.h"

TestListBox::TestListBox()
    : list_(CreateWindowExA(0, "listbox", nullptr, WS_POPUP | WS_VSCROLL | LBS_NOTIFY | LBS_SORT, 0, 0, 300, 300,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)) {}

TestListBox::TestListBox(WindowState& parts) : TestListBox() {
  parts_ = &parts;
  parts.ListBox = list_;
}

TestListBox::~TestListBox() {
  if (parts_ && parts_->ListBox == list_) parts_->ListBox = nullptr;
  DestroyWindow(list_);
}

std::vector<std::string> TestListBox::Rows() const {
  std::vector<std::string> rows;
  int count = static_cast<int>(SendMessageA(list_, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    int length = static_cast<int>(SendMessageA(list_, LB_GETTEXTLEN, i, 0));
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list_, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    rows.push_back(text);
  }
  return rows;
}
