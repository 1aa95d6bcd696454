#include "ui/viewer.h"

#include <string>

#include "core/platform/display_text.h"
#include "core/platform/failure.h"
#include "ui/attached_object.h"
#include "ui/failure_report.h"
#include "ui/list_box.h"
#include "ui/list_editing.h"
#include "ui/preview.h"
#include "ui/viewer_popup.h"
#include "ui/window_text.h"

std::unique_ptr<Viewer> Viewer::Create(WindowState& parts) {
  std::unique_ptr<Viewer> made(new Viewer(parts));
  parts.ViewerWindow = CreateTextWindow(kViewerClass, ProgramText("Просмотр"), WS_POPUP, 10, 10, 400, 300,
                                        parts.Main, nullptr, made.get());
  SetWindowPos(parts.ViewerWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  return made;
}

// The selection is posted, not sent: the list box takes it from the message
// loop before the next key message. The picture is read by its row, so it
// need not wait, and no selection-change notice redraws the preview: the
// main window shows the new entry when hiding the viewer uncovers it.
void Viewer::StepTo(int row) {
  PostMessageA(parts_.ListBox, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  const std::string path = SelectedPath(parts_, row);
  ShowPicture(parts_, path, true);
}

// Only the low 16 bits of wParam, the virtual-key code, are read.
void Viewer::OnKeyDown(WPARAM key) {
  const int row = ListGetCurSel(parts_.ListBox);
  switch (LOWORD(key)) {
    case VK_UP:
      // No wrap: Up on the first entry, or with no selection, does nothing.
      if (row > 0) StepTo(row - 1);
      break;
    case VK_DOWN:
      // With no selection (-1) Down goes to the first entry. The rows, not
      // Count: a settings file's empty name counts in Count and has no row.
      if (row < ListGetCount(parts_.ListBox) - 1) StepTo(row + 1);
      break;
    default:
      break;
  }
}

LRESULT Viewer::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KILLFOCUS:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      HideViewer(parts_);
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
      // Compared whole: Alt+F4 sends exactly this. Without the default
      // handling the window is not destroyed.
      if (wParam == SC_CLOSE) {
        HideViewer(parts_);
        return 0;
      }
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_CLOSE:
      // However a close reaches the viewer, it is only hidden: it is made
      // once, and ShowPicture needs it for the whole run.
      HideViewer(parts_);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK Viewer::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Viewer* self = AttachedObject<Viewer>(window, message, lParam);
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return Guarded(self->parts_.Main, [&]() -> LRESULT { return self->OnMessage(window, message, wParam, lParam); });
}
