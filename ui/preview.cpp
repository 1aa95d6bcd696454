#include "ui/preview.h"

#include <windows.h>

#include <memory>

#include "core/pictures/bitmap.h"
#include "core/wallpaper/desktop_placement.h"
#include "core/platform/display_text.h"
#include "core/platform/failure.h"
#include "core/platform/path_names.h"
#include "core/pictures/decoder.h"
#include "core/pictures/names.h"
#include "core/pictures/render.h"
#include "core/wallpaper/placement.h"
#include "core/platform/win_handles.h"
#include "ui/list_box.h"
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
// remembered in the parts' PreviewFailedPath before the decode starts and forgotten
// when a decode succeeds; RepaintPicture draws such a picture as a caption and
// an empty box without trying it, while ShowPicture, the deliberate request (a
// new selection, the view command, Enter, the viewer's arrow keys, an add or a
// delete), always tries again. The path alone is the key, not the mode: the
// decode is the same for both modes, so the preview's repaint after a failed
// view must not try the same file a second time.
//
// One request follows a repaint rather than the user: a list box may select a
// row when the mouse button goes down and notify when it comes up, and a
// repaint in between (the list box's own redraw asks the main window
// for its colours, which repaints the preview after a wallpaper change) is
// the first to try the picture. Its failure is then the selection's report,
// and the notice in the preview that follows does not try the same picture a
// second time; the view command, and the next request of any kind, do.

namespace {

// The main window's light-grey background.
constexpr COLORREF PreviewWipe = RGB(192, 192, 192);

struct Target {
  HWND window;
  int x, y, width, height;
};

Target FixTarget(const WindowState& parts, const std::string& path, bool fullScreen) {
  if (fullScreen) {
    RECT client = {};
    GetClientRect(parts.ViewerWindow, &client);
    return {parts.ViewerWindow, 0, 0, client.right, client.bottom};
  }
  // The caption changes before a slow decode starts.
  if (parts.PreviewLabel)
    SetControlText(parts.PreviewLabel,
                   path.empty() ? std::wstring() : L"[" + ListedName(parts.Session.rotation.pictures, path) + L"]");
  return {parts.Main, PreviewPicture.left, PreviewPicture.top, PreviewPicture.right - PreviewPicture.left,
          PreviewPicture.bottom - PreviewPicture.top};
}

Bitmap& ImageBitmap(WindowState& parts) {
  if (!parts.ImageBitmap) parts.ImageBitmap = std::make_unique<Bitmap>();
  return *parts.ImageBitmap;
}

bool NeedsRendering(WindowState& parts, const std::string& path, bool fullScreen) {
  return !path.empty() &&
         (parts.PreviewPath.empty() || ImageBitmap(parts).Empty() || parts.PreviewPath != path ||
          parts.PreviewFullScreen != fullScreen || parts.PreviewPlacement != parts.Session.rotation.placement);
}

// Round a picture placed on the screen drawn: the box's own wipe, or the
// viewer's background as its class paints it.
HBRUSH OutsideOfScreen(const WindowState& parts, bool fullScreen) {
  return fullScreen ? reinterpret_cast<HBRUSH>(GetClassLongPtrA(parts.ViewerWindow, GCLP_HBRBACKGROUND))
                    : static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
}

// The decoder the preview hands the path to, by what the file holds. A
// file that cannot be opened fails as the picture its name promises (a
// JPEG, PNG, GIF or WebP name), or shows as a bitmap that does not load.
PictureFormat PreviewFormatOf(WindowState& parts, const std::string& path) {
  try {
    return FormatToDecode(path);
  } catch (const Failure&) {
    if (!IsImportedPictureName(path)) return PictureFormat::Bmp;
    parts.PreviewFailedPath = path;
    throw;
  }
}

// A failure (only a converted picture's decode can fail) leaves the cache
// as it was, so that the next request for the path tries again.
void Render(WindowState& parts, const std::string& path, bool fullScreen, const Target& target) {
  // A chosen placement shows as the desktop will show it; the system's own
  // fills the area with the whole picture.
  const Placement placement = parts.Session.rotation.placement;
  const bool placed = placement != Placement::AsWindowsHas;
  // A picture that cannot be shown is reported by its name.
  NamingPicture(ListedName(parts.Session.rotation.pictures, path), [&] {
    const PictureFormat format = PreviewFormatOf(parts, path);
    if (format != PictureFormat::Bmp) {
      parts.PreviewFailedPath = path;
      if (placed)
        RenderPlacedPicture(path, format, placement, target.width, target.height, OutsideOfScreen(parts, fullScreen),
                            ImageBitmap(parts));
      else
        RenderPictureForScreen(path, format, target.width, target.height, ScreenBitsPerPixel(), DesktopBackground(),
                               ImageBitmap(parts));
      parts.PreviewFailedPath.clear();
    } else if (placed) {
      RenderPlacedPicture(path, format, placement, target.width, target.height, OutsideOfScreen(parts, fullScreen),
                          ImageBitmap(parts));
    } else {
      // A file that does not load as a bitmap leaves the bitmap empty, which
      // makes the next call try again; nothing is said. A device is never
      // opened, and shows as such a file.
      const HANDLE loaded = path::IsDeviceName(path) ? nullptr
                                               : LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, target.width,
                                                            target.height, LR_CREATEDIBSECTION | LR_LOADFROMFILE);
      ImageBitmap(parts).TakeHandle(static_cast<HBITMAP>(loaded));
    }
  });
  parts.PreviewPath = path;
  parts.PreviewFullScreen = fullScreen;
  parts.PreviewPlacement = parts.Session.rotation.placement;
}

// The rendering is drawn only where it is of this path and mode; otherwise
// the box is wiped (or the viewer filled with its background) rather than
// leave an old picture under a new caption.
bool HasRenderingOf(const WindowState& parts, const std::string& path, bool fullScreen) {
  return !path.empty() && parts.PreviewPath == path && parts.PreviewFullScreen == fullScreen &&
         parts.PreviewPlacement == parts.Session.rotation.placement && parts.ImageBitmap &&
         !parts.ImageBitmap->Empty();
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

void Draw(const WindowState& parts, const std::string& path, bool fullScreen, const Target& target) {
  WindowDC dc(target.window);
  if (!dc.Get()) return;
  const bool picture = HasRenderingOf(parts, path, fullScreen);
  if (!fullScreen) {
    DrawFrame(dc.Get(), !picture);
    if (!picture && !path.empty() && path == parts.PreviewFailedPath && !parts.PreviewFailedReason.empty())
      DrawReason(dc.Get(), parts.PreviewFailedReason);
  } else if (!path.empty() && !picture) {
    // The viewer's own background, as its class paints it.
    RECT client = {0, 0, target.width, target.height};
    FillRect(dc.Get(), &client, reinterpret_cast<HBRUSH>(GetClassLongPtrA(target.window, GCLP_HBRBACKGROUND)));
  }
  if (!picture) return;
  MemoryDC memory(dc.Get());
  memory.Select(parts.ImageBitmap->Handle());
  BitBlt(dc.Get(), target.x, target.y, target.width, target.height, memory.Get(), 0, 0, SRCCOPY);
}

void ShowOrRepaint(WindowState& parts, const std::string& path, bool fullScreen, bool request) {
  if (fullScreen && path.empty()) return;
  if (fullScreen) {
    // The viewer paints its background before a slow decode starts.
    ShowViewer(parts);
  }
  const Target target = FixTarget(parts, path, fullScreen);
  const bool failedBefore = !path.empty() && path == parts.PreviewFailedPath;
  const bool reportedByRepaint = !fullScreen && !path.empty() && path == parts.RepaintReportedPath;
  if (request) parts.RepaintReportedPath.clear();
  const bool tries = request ? !reportedByRepaint : !failedBefore;
  if (tries && NeedsRendering(parts, path, fullScreen)) {
    try {
      Render(parts, path, fullScreen, target);
    } catch (...) {
      if (!request) parts.RepaintReportedPath = path;
      // The box says why the picture cannot be shown, where it is the
      // picture's own failure, until a decode of it succeeds.
      try {
        throw;
      } catch (const Failure& failure) {
        parts.PreviewFailedReason = failure.OfPicture() ? ProgramText(PictureReason(failure)) : std::wstring();
      } catch (...) {
        parts.PreviewFailedReason.clear();
      }
      // The failure goes on to a box owned by the main window. The box
      // must show beside an empty frame under the new caption, not the old
      // picture; and the topmost viewer would cover it: the viewer goes.
      if (fullScreen)
        HideViewer(parts);
      else
        Draw(parts, path, fullScreen, target);
      throw;
    }
  }
  Draw(parts, path, fullScreen, target);
}

}  // namespace

void ShowPicture(WindowState& parts, const std::string& path, bool fullScreen) {
  ShowOrRepaint(parts, path, fullScreen, true);
}

void RepaintPicture(WindowState& parts, const std::string& path, bool fullScreen) {
  ShowOrRepaint(parts, path, fullScreen, false);
}
