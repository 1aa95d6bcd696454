#include "ui/preview.h"

#include <windows.h>

#include <memory>

#include "core/pictures/bitmap.h"
#include "core/wallpaper/desktop_placement.h"
#include "core/platform/display_text.h"
#include "core/platform/failure.h"
#include "core/platform/path_helpers.h"
#include "core/pictures/decoder.h"
#include "core/pictures/names.h"
#include "core/pictures/render.h"
#include "core/wallpaper/placement.h"
#include "core/platform/win_handles.h"
#include "ui/placed_view.h"
#include "ui/preview_box.h"
#include "ui/viewer_popup.h"
#include "ui/window_state.h"
#include "ui/window_text.h"

// Why a repaint is not a request. A picture that does not decode throws out of
// ShowPicture, and the window procedure's guard shows the failure in a box.
// That box (its modal loop, and closing it) repaints the main window, and a
// repaint that decoded again would fail again and show a second box, and so on
// for as long as the picture stays selected. So the path whose decode failed is
// remembered in Window().PreviewFailedPath before the decode starts and forgotten
// when a decode succeeds; RepaintPicture draws such a picture as a caption and
// an empty box without trying it, while ShowPicture, the deliberate request (a
// new selection, the view command, Enter, the viewer's arrow keys, an add or a
// delete), always tries again. The path alone is the key, not the mode: the
// decode is the same for both modes, so the preview's repaint after a failed
// view must not try the same file a second time.

namespace {

// The main window's light-grey background.
constexpr COLORREF PreviewWipe = RGB(192, 192, 192);

struct Target {
  HWND window;
  int x, y, width, height;
};

Target FixTarget(const std::string& path, bool fullScreen) {
  if (fullScreen) {
    RECT client = {};
    GetClientRect(Window().ViewerWindow, &client);
    return {Window().ViewerWindow, 0, 0, client.right, client.bottom};
  }
  // The caption changes before a slow decode starts.
  if (Window().PreviewLabel) SetControlText(Window().PreviewLabel, path.empty() ? std::wstring() : L"[" + PathText(path) + L"]");
  return {Window().Main, PreviewPicture.left, PreviewPicture.top, PreviewPicture.right - PreviewPicture.left,
          PreviewPicture.bottom - PreviewPicture.top};
}

Bitmap& ImageBitmap() {
  if (!Window().ImageBitmap) Window().ImageBitmap = std::make_unique<Bitmap>();
  return *Window().ImageBitmap;
}

bool NeedsRendering(const std::string& path, bool fullScreen) {
  return !path.empty() &&
         (Window().PreviewPath.empty() || ImageBitmap().Empty() || Window().PreviewPath != path ||
          Window().PreviewFullScreen != fullScreen || Window().PreviewPlacement != Window().Session.rotation.placement);
}

// Round a picture placed on the screen drawn: the box's own wipe, or the
// viewer's background as its class paints it.
HBRUSH OutsideOfScreen(bool fullScreen) {
  return fullScreen ? reinterpret_cast<HBRUSH>(GetClassLongPtrA(Window().ViewerWindow, GCLP_HBRBACKGROUND))
                    : static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
}

// The decoder the preview hands the path to, by what the file holds. A
// file that cannot be opened fails as the picture its name promises (a
// JPEG, PNG, GIF or WebP name), or shows as a bitmap that does not load.
PictureFormat PreviewFormatOf(const std::string& path) {
  try {
    return FormatToDecode(path);
  } catch (const Failure&) {
    if (!IsImportedPictureName(path)) return PictureFormat::Bmp;
    Window().PreviewFailedPath = path;
    throw;
  }
}

// A failure (only a converted picture's decode can fail) leaves the cache
// as it was, so that the next request for the path tries again.
void Render(const std::string& path, bool fullScreen, const Target& target) {
  // A chosen placement shows as the desktop will show it; the system's own
  // fills the area with the whole picture.
  const Placement placement = Window().Session.rotation.placement;
  const bool placed = placement != Placement::AsWindowsHas;
  // A picture that cannot be shown is reported by its name.
  NamingPicture(path, [&] {
    const PictureFormat format = PreviewFormatOf(path);
    if (format != PictureFormat::Bmp) {
      Window().PreviewFailedPath = path;
      if (placed)
        RenderPlacedPicture(path, format, placement, target.width, target.height, OutsideOfScreen(fullScreen),
                            ImageBitmap());
      else
        RenderPictureForScreen(path, format, target.width, target.height, ScreenBitsPerPixel(), DesktopBackground(),
                               ImageBitmap());
      Window().PreviewFailedPath.clear();
    } else if (placed) {
      RenderPlacedPicture(path, format, placement, target.width, target.height, OutsideOfScreen(fullScreen),
                          ImageBitmap());
    } else {
      // A file that does not load as a bitmap leaves the bitmap empty, which
      // makes the next call try again; nothing is said. A device is never
      // opened, and shows as such a file.
      const HANDLE loaded = IsDeviceName(path) ? nullptr
                                               : LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, target.width,
                                                            target.height, LR_CREATEDIBSECTION | LR_LOADFROMFILE);
      ImageBitmap().TakeHandle(static_cast<HBITMAP>(loaded));
    }
  });
  Window().PreviewPath = path;
  Window().PreviewFullScreen = fullScreen;
  Window().PreviewPlacement = Window().Session.rotation.placement;
}

// The rendering is drawn only where it is of this path and mode; otherwise
// the box is wiped (or the viewer filled with its background) rather than
// leave an old picture under a new caption.
bool HasRenderingOf(const std::string& path, bool fullScreen) {
  return !path.empty() && Window().PreviewPath == path && Window().PreviewFullScreen == fullScreen &&
         Window().PreviewPlacement == Window().Session.rotation.placement && Window().ImageBitmap &&
         !Window().ImageBitmap->Empty();
}

void DrawFrame(HDC dc, bool wipe) {
  LOGBRUSH style = wipe ? LOGBRUSH{BS_SOLID, PreviewWipe, 0} : LOGBRUSH{BS_NULL, 0, 0};
  GdiObject<HBRUSH> brush(CreateBrushIndirect(&style));
  SelectedObject selected(dc, brush.Get());
  Rectangle(dc, PreviewFrame.left, PreviewFrame.top, PreviewFrame.right, PreviewFrame.bottom);
}

// In the empty box of a picture that cannot be shown, why, in the
// program's small font, in the middle.
void DrawReason(HDC dc, const std::wstring& reason) {
  SelectedObject font(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  RECT area = {PreviewPicture.left + 6, PreviewPicture.top + 6, PreviewPicture.right - 6, PreviewPicture.bottom - 6};
  RECT needed = area;
  const UINT format = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;
  DrawTextW(dc, reason.c_str(), static_cast<int>(reason.size()), &needed, format | DT_CALCRECT);
  const int height = needed.bottom - needed.top;
  if (height < area.bottom - area.top) area.top += (area.bottom - area.top - height) / 2;
  DrawTextW(dc, reason.c_str(), static_cast<int>(reason.size()), &area, format);
}

void Draw(const std::string& path, bool fullScreen, const Target& target) {
  WindowDC dc(target.window);
  if (!dc.Get()) return;
  const bool picture = HasRenderingOf(path, fullScreen);
  if (!fullScreen) {
    DrawFrame(dc.Get(), !picture);
    if (!picture && !path.empty() && path == Window().PreviewFailedPath && !Window().PreviewFailedReason.empty())
      DrawReason(dc.Get(), Window().PreviewFailedReason);
  } else if (!path.empty() && !picture) {
    // The viewer's own background, as its class paints it.
    RECT client = {0, 0, target.width, target.height};
    FillRect(dc.Get(), &client, reinterpret_cast<HBRUSH>(GetClassLongPtrA(target.window, GCLP_HBRBACKGROUND)));
  }
  if (!picture) return;
  MemoryDC memory(dc.Get());
  memory.Select(Window().ImageBitmap->Handle());
  BitBlt(dc.Get(), target.x, target.y, target.width, target.height, memory.Get(), 0, 0, SRCCOPY);
}

void ShowOrRepaint(const std::string& path, bool fullScreen, bool request) {
  if (fullScreen && path.empty()) return;
  if (fullScreen) {
    // The viewer paints its background before a slow decode starts.
    ShowViewer();
  }
  const Target target = FixTarget(path, fullScreen);
  const bool failedBefore = !path.empty() && path == Window().PreviewFailedPath;
  if ((request || !failedBefore) && NeedsRendering(path, fullScreen)) {
    try {
      Render(path, fullScreen, target);
    } catch (...) {
      // The box says why the picture cannot be shown, where it is the
      // picture's own failure, until a decode of it succeeds.
      try {
        throw;
      } catch (const Failure& failure) {
        Window().PreviewFailedReason = failure.OfPicture() ? ProgramText(PictureReason(failure)) : std::wstring();
      } catch (...) {
        Window().PreviewFailedReason.clear();
      }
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
