#include "support/editor_windows.h"

#include "core/platform/module_path.h"
#include "core/platform/program_files.h"
#include "core/rotation/session.h"
#include "support/system_seam.h"
#include "ui/list_box.h"
#include "ui/list_editing.h"
#include "ui/main_window.h"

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
  if (window_) {
    window_->Parts().Session.modified = false;
    window_->Parts().WallpaperApplied = false;
  }
  if (window_ && window_->Handle()) DestroyWindow(window_->Handle());  // the viewer, being owned, goes with it
  Pump();                                                               // and the quit message it posts
  window_.reset();
  UnregisterClassA("Murivo", GetModuleHandleA(nullptr));
  UnregisterClassA("TViewMV", GetModuleHandleA(nullptr));
  if (ownFolder_) SetProgramDirForTests("");
}

WindowState& EditorWindows::Parts() const { return window_->Parts(); }
HWND EditorWindows::Main() const { return window_ ? window_->Handle() : nullptr; }
HWND EditorWindows::Label() const { return window_ ? window_->Parts().PreviewLabel : nullptr; }
HWND EditorWindows::List() const { return window_ ? window_->Parts().ListBox : nullptr; }
HWND EditorWindows::Edit() const { return window_ ? window_->Parts().PathEdit : nullptr; }
HWND EditorWindows::Viewer() const { return window_ ? window_->Parts().ViewerWindow : nullptr; }

std::string EditorWindows::StatusText() const { return window_ ? TextOf(window_->Parts().StatusBar) : std::string(); }

void EditorWindows::Fill(const std::vector<std::string>& rows) {
  std::vector<Picture>& pictures = Parts().Session.rotation.pictures;
  for (const std::string& row : rows) {
    pictures.push_back(Picture{row, false});
    ListAddPicture(List(), pictures.back(), pictures.size() - 1);
  }
  PutRotationInListOrder(Parts());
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
