// Where the time goes, phase by phase, inside one process, calling the
// program's own code as its runs do:
//   phases.exe conversion PICTURE.jpg FOLDER REPEATS   load, decode, write
//   phases.exe settings FOLDER REPEATS                 read MV.ini, sweep
//   phases.exe import FOLDER REPEATS                   the folder import
//     against a bare walk of the same tree that adds every name to a
//     sorting list box
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/bitmap.h"
#include "core/jpeg_image.h"
#include "core/path_helpers.h"
#include "core/file_helpers.h"
#include "core/rotation_state.h"
#include "core/settings_file.h"
#include "core/win_handles.h"
#include "ui/folder_import.h"

namespace {
double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}
}  // namespace

namespace {
void Conversion(const char* picture, const char* folder, int repeats) {
  const double t0 = Now();
  State.ScreenBits = ScreenBitsPerPixel();
  std::printf("screen depth query %.1f ms\n", Now() - t0);
  const std::string target = std::string(folder) + "\\Wallpaper.bmp";
  for (int i = 0; i < repeats; ++i) {
    const double start = Now();
    JpegImage jpeg;
    jpeg.LoadFromFile(picture);
    const double loaded = Now();
    Bitmap image;
    jpeg.Decode(image, State.ScreenBits);
    const double decoded = Now();
    image.SaveToFile(target);
    const double saved = Now();
    image.Clear();
    const double freed = Now();
    std::printf("load %.1f  decode %.1f  save %.1f  free %.1f ms\n", loaded - start, decoded - loaded,
                saved - decoded, freed - saved);
  }
}

void Settings(const char* folder, int repeats) {
  SetProgramDirForTests(std::string(folder) + "\\");
  for (int i = 0; i < repeats; ++i) {
    ResetRotationState();
    const double start = Now();
    const std::string content = ReadWholeFile(std::string(folder) + "\\MV.ini");
    const double read = Now();
    LoadSettings();
    const double loaded = Now();
    int usable = 0;
    for (int k = 1; k <= State.Count; ++k) usable += FileUsable(State.Names[k]);
    const double tested = Now();
    std::printf("read %.1f  load with sweep %.1f  %d tests %.1f ms (%d usable)\n", read - start, loaded - read,
                State.Count, tested - loaded, usable);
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
    } else if (IsJpegName(name)) {
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((folder + name).c_str()));
    }
  } while (FindNextFileA(search.Get(), &found));
}

HWND NewList() {
  return CreateWindowExA(0, "listbox", nullptr, WS_POPUP | LBS_SORT | LBS_NOTIFY, 0, 0, 300, 300, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

void Import(const char* folderArg, int repeats) {
  const std::string folder = std::string(folderArg) + "\\";
  for (int i = 0; i < repeats; ++i) {
    ResetRotationState();
    HWND bare = NewList();
    double start = Now();
    BareWalk(folder, bare);
    const double walked = Now() - start;
    const int bareRows = static_cast<int>(SendMessageA(bare, LB_GETCOUNT, 0, 0));
    DestroyWindow(bare);

    State.MainWindow = CreateWindowExA(0, "static", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
    State.ListBox = NewList();
    State.PathEdit = CreateWindowExA(0, "edit", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    start = Now();
    ScanFolder(folder);
    const double imported = Now() - start;
    std::printf("%.3f %.3f %d %d\n", imported, walked, State.Count, bareRows);
    DestroyWindow(State.ListBox);
    DestroyWindow(State.PathEdit);
    DestroyWindow(State.MainWindow);
  }
}
}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "conversion" && argc == 5) {
    Conversion(argv[2], argv[3], std::atoi(argv[4]));
  } else if (mode == "import" && argc == 4) {
    Import(argv[2], std::atoi(argv[3]));
  } else if (mode == "settings" && argc == 4) {
    Settings(argv[2], std::atoi(argv[3]));
  } else {
    std::fprintf(stderr, "usage: phases conversion PICTURE.jpg FOLDER REPEATS | settings FOLDER REPEATS | import FOLDER REPEATS\n");
    return 2;
  }
  return 0;
}
