#include "support/editor_windows.h"

#include "core/platform/module_path.h"
#include "core/platform/program_files.h"
#include "core/rotation/session.h"
#include "support/system_seam.h"
#include "ui/list_editing.h"
#include "ui/main_window.h"
#include "ui/window_state.h"

EditorWindows::EditorWindows() {
  const std::string exe = ModulePath(nullptr);
  if (ProgramDir() == exe.substr(0, exe.rfind('\\') + 1)) {
    SetProgramDirForTests(folder_.Path());
    ownFolder_ = true;
  }
  window_ = MainWindow::Create(random_);
  if (!window_) return;
  window_->Show();
  SetForegroundWindow(Main());
  SetFocus(List());
  Pump();
}

EditorWindows::~EditorWindows() {
  Window().Session.modified = false;
  if (window_) window_->Parts().WallpaperApplied = false;
  if (window_ && window_->Handle()) DestroyWindow(window_->Handle());  // the viewer, being owned, goes with it
  Pump();                                                               // and the quit message it posts
  window_.reset();
  Window().Main = Window().ListBox = nullptr;
  UnregisterClassA("Murivo", GetModuleHandleA(nullptr));
  UnregisterClassA("TViewMV", GetModuleHandleA(nullptr));
  if (ownFolder_) SetProgramDirForTests("");
}

HWND EditorWindows::Main() const { return window_ ? window_->Handle() : nullptr; }
HWND EditorWindows::Label() const { return window_ ? window_->Parts().PreviewLabel : nullptr; }
HWND EditorWindows::List() const { return Window().ListBox; }
HWND EditorWindows::Edit() const { return window_ ? window_->Parts().PathEdit : nullptr; }
HWND EditorWindows::Viewer() const { return window_ ? window_->Parts().ViewerWindow : nullptr; }

std::string EditorWindows::StatusText() const { return window_ ? TextOf(window_->Parts().StatusBar) : std::string(); }

void EditorWindows::Fill(const std::vector<std::string>& rows) {
  for (const std::string& row : rows) SendMessageA(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
  SyncNamesFromList();
}

void EditorWindows::Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

std::string TextOf(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(window, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}
