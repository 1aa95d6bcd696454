// Where the time goes, phase by phase, inside one process, calling the
// program's own code as its runs do:
//   phases.exe conversion PICTURE.jpg FOLDER REPEATS   load, decode, write;
//     and the decode alone
//   phases.exe settings REPEATS                        read the MV.ini beside
//     phases.exe, as the program reads the one beside itself; sweep
//   phases.exe preview PICTURE.jpg|.png REPEATS        preview and viewer
//     against the bare decode of the same picture
//   phases.exe import FOLDER REPEATS                   the folder import
//     against a bare walk of the same tree that adds every name to a
//     sorting list box
//   phases.exe listing NAMES.txt REPEATS               the names of a load
//     listed as the window run lists them, against the sorting list box's
//     own adds of the same names
//   phases.exe logon [WIDTHxHEIGHT]                    the logon run's steps
//     once, each first in its process as in the run, over the MV.ini beside
//     phases.exe: the process's start (its creation to main), the settings'
//     read, the desktop's plan (the screen's size for a placement that
//     scales), the depth, the desktop colour, the conversion, the registry
//     and the settings' save; a placement that scales written at the size
//     given, where one is
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bare_decode.h"
#include "bench/bare_png.h"
#include "bench/clock.h"
#include "core/pictures/bitmap.h"
#include "core/wallpaper/bmp_file.h"
#include "core/pictures/jpeg_image.h"
#include "core/pictures/decoder.h"
#include "core/pictures/render.h"
#include "core/rotation/random_source.h"
#include "core/platform/file_checks.h"
#include "core/platform/file_reading.h"
#include "core/platform/file_replace.h"
#include "core/platform/file_writing.h"
#include "core/platform/path_names.h"
#include "core/platform/program_files.h"
#include "core/platform/display_text.h"
#include "core/rotation/schedule.h"
#include "core/rotation/session.h"
#include "core/settings/lock.h"
#include "core/settings/store.h"
#include "core/pictures/decoder.h"
#include "core/platform/registry_key.h"
#include "core/wallpaper/desktop_placement.h"
#include "core/wallpaper/earlier_wallpaper.h"
#include "core/wallpaper/wallpaper_depth.h"
#include "core/wallpaper/wallpaper_file.h"
#include "core/wallpaper/writer_thread.h"
#include "core/platform/win_handles.h"
#include "res/resource.h"
#include "ui/commands.h"
#include "ui/folder_import.h"
#include "ui/list_box.h"
#include "ui/preview.h"
#include "ui/preview_box.h"
#include "ui/window_state.h"


namespace {
// Rows decoded into one row's room and dropped: the decode alone.
class DroppedRows : public RowSink {
 public:
  explicit DroppedRows(const PictureForm& form) : row_(BmpRowSize(form.width, form.bitsPerPixel)) {}
  uint8_t* Place(int) override { return row_.data(); }
  void Filled(int) override {}

 private:
  std::vector<uint8_t> row_;
};

void Conversion(const char* picture, const char* folder, int repeats) {
  const double t0 = NowMs();
  const int depth = ScreenBitsPerPixel();
  std::printf("screen depth query %.1f ms\n", NowMs() - t0);
  const std::string target = std::string(folder) + "\\Wallpaper.bmp";
  for (int i = 0; i < repeats; ++i) {
    double start = NowMs();
    {
      JpegImage jpeg;
      jpeg.LoadFromFile(picture);
      jpeg.StartDecode(depth);
      DroppedRows rows(jpeg.Form());
      jpeg.FinishDecode(rows);
    }
    const double decodeOnly = NowMs() - start;
    start = NowMs();
    JpegImage jpeg;
    jpeg.LoadFromFile(picture);
    const double loaded = NowMs();
    jpeg.StartDecode(depth);
    const double started = NowMs();
    file::ReplaceWith(
        target,
        [&](HANDLE file) {
          BmpFileRows rows(file, jpeg.Form());
          jpeg.FinishDecode(rows);
          rows.Finish();
        },
        {}, file::Content::Derived);
    const double streamed = NowMs();
    // The same through the writer thread, as the wallpaper file is written.
    const double behindStart = NowMs();
    {
      JpegImage behindJpeg;
      behindJpeg.LoadFromFile(picture);
      behindJpeg.StartDecode(depth);
      file::ReplaceWith(
          target,
          [&](HANDLE file) {
            BmpFileRows rows(file, behindJpeg.Form());
            WriterThreadRows behind(behindJpeg.Form(), rows);
            behindJpeg.FinishDecode(behind);
            behind.Finish();
            rows.Finish();
          },
          {}, file::Content::Derived);
    }
    const double behind = NowMs() - behindStart;
    std::printf("load %.1f  start %.1f  rows and write %.1f  (rows alone, decode only: %.1f)  total %.1f ms;  "
                "through the writer thread, all %.1f ms\n",
                loaded - start, started - loaded, streamed - started, decodeOnly, streamed - start, behind);
  }
}

// Milliseconds since the process was created, by the system's clock.
double SinceCreation() {
  FILETIME created, exited, kernel, user, now;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& t) { return (uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
  return static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
}

// screen: the size a placement that scales is written at, where given
// ("1920x1080"), in place of the session's.
void Logon(double atMain, const char* screen) {
  double start = NowMs();
  const auto step = [&](const char* name) {
    const double now = NowMs();
    std::printf("%s %.1f  ", name, now - start);
    start = now;
  };
  std::printf("creation to main %.1f  ", atMain);
  const SettingsLock turn(ProgramDir());
  RotationSession session;
  LoadSettings(session, [](const std::wstring&) { return false; });
  CheckSchedule(session);
  step("settings");
  const std::string picture = session.rotation.pictures.at(0).path;
  const PictureFormat format = FormatToDecode(picture);
  step("format");
  const DesktopPlan plan = PlanDesktop(session.rotation.placement);
  step("plan");
  const int depth = format == PictureFormat::Jpeg ? WallpaperScreenDepth() : 24;
  step("depth");
  const COLORREF background = DesktopBackground();
  step("background");
  WallpaperLayout layout;
  if (plan.placedInFile) layout = {true, plan.placement, plan.screen, background};
  if (plan.placedInFile && screen) std::sscanf(screen, "%dx%d", &layout.screen.width, &layout.screen.height);
  const std::string written =
      ConvertPictureToWallpaper(picture, format, ProgramWallpaperFiles(), depth, background, layout);
  step("conversion");
  RegistryKey desktop;
  desktop.Open(HKEY_CURRENT_USER, "Control Panel\\Desktop", KEY_ALL_ACCESS);
  KeepEarlierWallpaper(desktop);
  desktop.SetString("WallPaper", written);
  step("registry");
  session.modified = true;
  SaveSettings(session);
  step("save");
  std::printf("\n");
}

void Settings(int repeats) {
  for (int i = 0; i < repeats; ++i) {
    RotationSession session;
    const double start = NowMs();
    const std::string content = file::ReadWhole(SettingsFilePath());
    const double read = NowMs();
    LoadSettings(session, [](const std::wstring&) { return false; });  // a missing picture stays listed
    const double loaded = NowMs();
    int usable = 0;
    for (const Picture& picture : session.rotation.pictures) usable += file::Usable(picture.path);
    const double tested = NowMs();
    std::printf("read %.1f  load with sweep %.1f  %d tests %.1f ms (%d usable)\n", read - start, loaded - read,
                session.statedCount, tested - loaded, usable);
  }
}
// A bare walk: every JPEG-named file of the tree into the list box.
void BareWalk(const std::string& folder, HWND list) {
  WIN32_FIND_DATAA found;
  FindHandle search(FindFirstFileA((folder + "*.*").c_str(), &found));
  if (!search) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      BareWalk(folder + name + "\\", list);
    } else if (path::IsJpegName(name)) {
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((folder + name).c_str()));
    }
  } while (FindNextFileA(search.Get(), &found));
}

// The list box as the main window has it: a child shown on the screen.
HWND NewList(HWND parent) {
  return CreateWindowExA(0, "listbox", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY,
                         10, 50, 305, 300, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// The two take turns at going first, so that neither always finds the
// folders' entries warm from the other.
void Import(const char* folderArg, int repeats) {
  const std::string folder = std::string(folderArg) + "\\";
  for (int i = 0; i < repeats; ++i) {
    WindowState parts;
    HWND parent = CreateWindowExA(0, "static", nullptr, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 550, 415,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    double walked = 0, imported = 0;
    int bareRows = 0;
    auto bareWalk = [&] {
      HWND bare = NewList(parent);
      const double start = NowMs();
      // The bare walk at its best: the list drawn once, at the end.
      SendMessageA(bare, WM_SETREDRAW, FALSE, 0);
      BareWalk(folder, bare);
      SendMessageA(bare, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(bare, nullptr, TRUE);
      walked = NowMs() - start;
      bareRows = static_cast<int>(SendMessageA(bare, LB_GETCOUNT, 0, 0));
      DestroyWindow(bare);
    };
    auto import = [&] {
      parts.Main = parent;
      parts.ListBox = NewList(parent);
      parts.PathEdit = CreateWindowExA(0, "edit", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
      const double start = NowMs();
      ScanFolder(parts, PathText(folder));
      imported = NowMs() - start;
    };
    if (i % 2 == 0) {
      bareWalk();
      import();
    } else {
      import();
      bareWalk();
    }
    std::printf("%.3f %.3f %d %d\n", imported, walked, parts.Session.statedCount, bareRows);
    DestroyWindow(parts.ListBox);
    DestroyWindow(parts.PathEdit);
    DestroyWindow(parent);
  }
}

// The names of a file, one a line.
std::vector<std::string> NamesOf(const char* path) {
  std::vector<std::string> names;
  std::string line;
  for (char c : file::ReadWhole(path)) {
    if (c == '\r') continue;
    if (c != '\n') {
      line += c;
      continue;
    }
    names.push_back(line);
    line.clear();
  }
  if (!line.empty()) names.push_back(line);
  return names;
}

// The two take turns at going first, each into a new list box of a shown
// window, drawn once at the end.
void Listing(const char* namesFile, int repeats) {
  const std::vector<std::string> names = NamesOf(namesFile);
  std::vector<Picture> pictures;
  for (const std::string& name : names) pictures.push_back({name, false});
  HWND parent = CreateWindowExA(0, "static", nullptr, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 550, 415,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  for (int i = 0; i < repeats; ++i) {
    double listed = 0, added = 0;
    int rows = 0, bareRows = 0;
    auto program = [&] {
      HWND list = NewList(parent);
      const double start = NowMs();
      ListNames(list, pictures);
      listed = NowMs() - start;
      rows = ListGetCount(list);
      DestroyWindow(list);
    };
    auto bare = [&] {
      HWND list = NewList(parent);
      const double start = NowMs();
      SendMessageA(list, WM_SETREDRAW, FALSE, 0);
      for (const std::string& name : names) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      SendMessageA(list, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(list, nullptr, TRUE);
      added = NowMs() - start;
      bareRows = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
      DestroyWindow(list);
    };
    if (i % 2 == 0) {
      program();
      bare();
    } else {
      bare();
      program();
    }
    std::printf("%.3f %.3f %d %d\n", listed, added, rows, bareRows);
  }
  DestroyWindow(parent);
}

HWND MakeWindow(const char* className, DWORD style, int width, int height, HWND parent) {
  return CreateWindowExA(0, className, nullptr, style, 0, 0, width, height, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "preview: %s\n", what);
  std::exit(1);
}

bool IsPngName(const char* picture) { return std::string(picture).ends_with(".png"); }

// The bare decode of the picture's own format, by its name; a JPEG
// picture at eighths of its size.
void BareDecodeOf(const char* picture, unsigned eighths) {
  BarePicture bare;
  if (IsPngName(picture))
    BarePngDecode(picture, bare);
  else
    BareDecode(picture, bare, eighths);
}

// The program's decoder at the size an area of width x height asks,
// its rows dropped: the decode alone. Gives the eighths a JPEG picture
// was decoded at.
unsigned DecodeAtSize(const char* picture, int width, int height) {
  const std::unique_ptr<PictureDecoder> decoder = OpenPicture(picture, FormatToDecode(picture));
  decoder->StartDecode({ScreenBitsPerPixel(), 0, {width, height}});
  DroppedRows rows(decoder->Form());
  decoder->FinishDecode(rows);
  const int own = decoder->OwnSize().width, got = decoder->Form().width;
  for (unsigned n = 1; n < 8; ++n)
    if ((own * static_cast<int>(n) + 7) / 8 == got) return n;
  return 8;
}

// The rendering alone: decoded at the area's size and averaged into a
// bitmap of that size, which is not drawn.
void RenderAtSize(const char* picture, int width, int height) {
  Bitmap image;
  RenderPictureForScreen(picture, FormatToDecode(picture), width, height, ScreenBitsPerPixel(), 0, image);
  if (image.Empty()) Fail("the picture rendered to nothing");
}

// The steps of a request for an area of width x height, each alone: the
// bare decode at the eighths the program's decoder chose, the program's
// decode at that size, and the rendering into a bitmap.
struct Steps {
  double bare, decode, render;
};
Steps StepsAt(const char* picture, unsigned eighths, int width, int height) {
  Steps steps;
  double start = NowMs();
  BareDecodeOf(picture, eighths);
  steps.bare = NowMs() - start;
  start = NowMs();
  DecodeAtSize(picture, width, height);
  steps.decode = NowMs() - start;
  start = NowMs();
  RenderAtSize(picture, width, height);
  steps.render = NowMs() - start;
  return steps;
}

// The main window's pieces that a preview touches, as the window run makes
// them, and the three requests a user makes of a picture: a selection
// change that renders and paints it in the preview box, a repaint with that
// rendering kept, and the viewer opened on it up to its painted picture.
// Each request is checked to have done what it is timed for. Then, for the
// preview's area and the viewer's, the steps the request is made of.
void Preview(const char* picture, int repeats) {
  ScreenBitsPerPixel();
  WindowState parts;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = "BenchWindow";
  RegisterClassA(&wc);
  parts.Main = MakeWindow("BenchWindow", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 550, 415, nullptr);
  // The viewer covers the screen, as the program's does.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  parts.ViewerWindow = MakeWindow("BenchWindow", WS_POPUP, screenWidth, screenHeight, parts.Main);
  parts.ListBox = MakeWindow("listbox", WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY, 305, 300, parts.Main);
  // The list command takes the run's source of chance.
  RandomSource random(std::mt19937::default_seed);
  parts.PathEdit = MakeWindow("edit", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 305, 20, parts.Main);
  parts.PreviewLabel = MakeWindow("static", WS_CHILD | WS_VISIBLE | SS_CENTER, 222, 20, parts.Main);
  parts.ImageBitmap = std::make_unique<Bitmap>();
  parts.Session.rotation.pictures = {{picture, false}};
  ListNames(parts.ListBox, parts.Session.rotation.pictures);
  ListSetCurSel(parts.ListBox, 0);
  UpdateWindow(parts.Main);
  const int boxWidth = PreviewPicture.right - PreviewPicture.left, boxHeight = PreviewPicture.bottom - PreviewPicture.top;
  const unsigned boxEighths = DecodeAtSize(picture, boxWidth, boxHeight);
  const unsigned viewerEighths = DecodeAtSize(picture, screenWidth, screenHeight);
  for (int i = 0; i < repeats; ++i) {
    double start = NowMs();
    BareDecodeOf(picture, 8);
    const double decode = NowMs() - start;
    // The least a preview of a JPEG picture costs: its bare decode at 1/8.
    start = NowMs();
    if (!IsPngName(picture)) BareDecodeOf(picture, 1);
    const double eighth = NowMs() - start;

    parts.PreviewPath.clear();
    start = NowMs();
    HandleCommand(parts, IDC_LIST, LBN_SELCHANGE, random);
    GdiFlush();
    const double selected = NowMs() - start;
    if (parts.PreviewPath != picture || parts.PreviewFullScreen || parts.ImageBitmap->Empty())
      Fail("the selection change rendered no preview");
    const HBITMAP rendering = parts.ImageBitmap->Handle();
    start = NowMs();
    RepaintPicture(parts, picture, false);
    GdiFlush();
    const double repaint = NowMs() - start;
    if (parts.ImageBitmap->Handle() != rendering) Fail("the repaint rendered the preview again");
    start = NowMs();
    ShowPicture(parts, picture, true);
    GdiFlush();
    const double viewer = NowMs() - start;
    if (!parts.PreviewFullScreen || parts.ImageBitmap->Empty() || !IsWindowVisible(parts.ViewerWindow))
      Fail("the viewer did not open on the picture");
    ShowWindow(parts.ViewerWindow, SW_HIDE);

    const Steps box = StepsAt(picture, boxEighths, boxWidth, boxHeight);
    const Steps full = StepsAt(picture, viewerEighths, screenWidth, screenHeight);
    std::printf("%.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %u %u\n", decode, selected, repaint, viewer,
                eighth, box.bare, box.decode, box.render, full.bare, full.decode, full.render, boxEighths,
                viewerEighths);
  }
}
}  // namespace

int main(int argc, char** argv) {
  const double atMain = SinceCreation();
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "conversion" && argc == 5) {
    Conversion(argv[2], argv[3], std::atoi(argv[4]));
  } else if (mode == "preview" && argc == 4) {
    Preview(argv[2], std::atoi(argv[3]));
  } else if (mode == "import" && argc == 4) {
    Import(argv[2], std::atoi(argv[3]));
  } else if (mode == "listing" && argc == 4) {
    Listing(argv[2], std::atoi(argv[3]));
  } else if (mode == "logon" && argc <= 3) {
    Logon(atMain, argc == 3 ? argv[2] : nullptr);
  } else if (mode == "settings" && argc == 3) {
    Settings(std::atoi(argv[2]));
  } else {
    std::fprintf(stderr, "usage: phases conversion PICTURE.jpg FOLDER REPEATS | settings REPEATS | preview PICTURE.jpg REPEATS | import FOLDER REPEATS | listing NAMES.txt REPEATS | logon [WIDTHxHEIGHT]\n");
    return 2;
  }
  return 0;
}
