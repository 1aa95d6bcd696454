#include "ui/preview.h"

#include <windows.h>

#include <memory>

#include "core/bitmap.h"
#include "core/display_text.h"
#include "core/jpeg_render.h"
#include "core/path_helpers.h"
#include "core/rotation_state.h"
#include "core/win_handles.h"
#include "ui/viewer.h"

// Why a repaint is not a request. A JPEG that does not decode throws out of
// ShowPicture, and the window procedure's guard shows the failure in a box.
// That box (its modal loop, and closing it) repaints the main window, and a
// repaint that decoded again would fail again and show a second box, and so
// on for as long as the picture stays selected. So the path whose decode
// failed is remembered in State.PreviewFailedPath before the decode starts and
// forgotten when a decode succeeds; RepaintPicture draws such a picture as a
// caption and an empty box without trying it, while ShowPicture, the
// deliberate request (a new selection, the view command, Enter, the viewer's
// arrow keys, an add or a delete), always tries again. The path alone is the
// key, not the mode: the decode is the same for both modes, so the preview's
// repaint after a failed view must not try the same file a second time.

namespace {

// The preview box in the main window's client area: the frame's right and
// bottom edges are exclusive, so its border runs just around the picture.
constexpr int PreviewX = 326, PreviewY = 189, PreviewWidth = 200, PreviewHeight = 150;
constexpr RECT PreviewFrame = {325, 188, 527, 340};
// The main window's light-grey background.
constexpr COLORREF PreviewWipe = RGB(192, 192, 192);

struct Target {
  HWND window;
  int x, y, width, height;
};

Target FixTarget(const std::string& path, bool fullScreen) {
  if (fullScreen) {
    RECT client = {};
    GetClientRect(State.ViewerWindow, &client);
    return {State.ViewerWindow, 0, 0, client.right, client.bottom};
  }
  // The caption changes before a slow decode starts.
  if (State.PreviewLabel) SetControlText(State.PreviewLabel, path.empty() ? std::wstring() : L"[" + PathText(path) + L"]");
  return {State.MainWindow, PreviewX, PreviewY, PreviewWidth, PreviewHeight};
}

Bitmap& ImageBitmap() {
  if (!State.ImageBitmap) State.ImageBitmap = std::make_unique<Bitmap>();
  return *State.ImageBitmap;
}

bool NeedsRendering(const std::string& path, bool fullScreen) {
  return !path.empty() && (State.PreviewPath.empty() || ImageBitmap().Empty() || State.PreviewPath != path ||
                           State.PreviewFullScreen != fullScreen);
}

// A failure (only a JPEG's decode can fail) leaves the cache as it was, so
// that the next request for the path tries again.
void Render(const std::string& path, bool fullScreen, const Target& target) {
  if (IsJpegName(path)) {
    State.PreviewFailedPath = path;
    RenderJpeg(path, RECT{0, 0, target.width, target.height}, false);
    State.PreviewFailedPath.clear();
  } else {
    // A file that does not load as a bitmap leaves the bitmap empty, which
    // makes the next call try again; nothing is said.
    ImageBitmap().TakeHandle(static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, target.width,
                                                             target.height, LR_CREATEDIBSECTION | LR_LOADFROMFILE)));
  }
  State.PreviewPath = path;
  State.PreviewFullScreen = fullScreen;
}

// The rendering is drawn only where it is of this path and mode; otherwise
// the box is wiped (or the viewer filled with its background) rather than
// leave an old picture under a new caption.
bool HasRenderingOf(const std::string& path, bool fullScreen) {
  return !path.empty() && State.PreviewPath == path && State.PreviewFullScreen == fullScreen &&
         State.ImageBitmap && !State.ImageBitmap->Empty();
}

void DrawFrame(HDC dc, bool wipe) {
  LOGBRUSH style = wipe ? LOGBRUSH{BS_SOLID, PreviewWipe, 0} : LOGBRUSH{BS_NULL, 0, 0};
  GdiObject<HBRUSH> brush(CreateBrushIndirect(&style));
  SelectedObject selected(dc, brush.Get());
  Rectangle(dc, PreviewFrame.left, PreviewFrame.top, PreviewFrame.right, PreviewFrame.bottom);
}

void Draw(const std::string& path, bool fullScreen, const Target& target) {
  WindowDC dc(target.window);
  if (!dc.Get()) return;
  const bool picture = HasRenderingOf(path, fullScreen);
  if (!fullScreen) {
    DrawFrame(dc.Get(), !picture);
  } else if (!path.empty() && !picture) {
    // The viewer's own background, as its class paints it.
    RECT client = {0, 0, target.width, target.height};
    FillRect(dc.Get(), &client, reinterpret_cast<HBRUSH>(GetClassLongPtrA(target.window, GCLP_HBRBACKGROUND)));
  }
  if (!picture) return;
  MemoryDC memory(dc.Get());
  memory.Select(State.ImageBitmap->Handle());
  BitBlt(dc.Get(), target.x, target.y, target.width, target.height, memory.Get(), 0, 0, SRCCOPY);
}

void ShowOrRepaint(const std::string& path, bool fullScreen, bool request) {
  if (fullScreen && path.empty()) return;
  if (fullScreen) {
    // The viewer paints its background before a slow decode starts.
    ShowWindow(State.ViewerWindow, SW_SHOWMAXIMIZED);
    UpdateWindow(State.ViewerWindow);
  }
  const Target target = FixTarget(path, fullScreen);
  const bool failedBefore = !path.empty() && path == State.PreviewFailedPath;
  if ((request || !failedBefore) && NeedsRendering(path, fullScreen)) {
    try {
      Render(path, fullScreen, target);
    } catch (...) {
      // The failure goes on to a box owned by the main window. The box
      // must show beside an empty frame under the new caption, not the old
      // picture; and the topmost viewer would cover it: the viewer goes.
      if (fullScreen)
        HideViewer();
      else
        Draw(path, fullScreen, target);
      throw;
    }
  }
  Draw(path, fullScreen, target);
}

}  // namespace

void ShowPicture(const std::string& path, bool fullScreen) { ShowOrRepaint(path, fullScreen, true); }

void RepaintPicture(const std::string& path, bool fullScreen) { ShowOrRepaint(path, fullScreen, false); }
