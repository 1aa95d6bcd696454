// The wallpaper file composed for two monitors of 1920 x 1080 from two
// pictures, against the two single changes of the same pictures: each
// converted on its own into a file placed at 1920 x 1080. Both fill, both
// through the same writing of the wallpaper file, in the same process.
//   composed_change.exe pair A.jpg B.jpg FOLDER REPEATS
// prints one line per repeat, "composed_ms singles_ms stacked_ms" (the
// monitors side by side, the single changes, the monitors one above the
// other), taking turns at going first;
//   composed_change.exe composed|singles A.jpg B.jpg FOLDER
// makes the one composition or the two single conversions in a fresh
// process and prints "peak_before peak_after", the process's peak working
// set in bytes before and after it.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/clock.h"
#include "core/platform/failure.h"
#include "core/wallpaper/composed_file.h"
#include "core/wallpaper/wallpaper_file.h"

namespace {

constexpr COLORREF kBackground = RGB(0, 0, 0);
constexpr PictureSize kScreen = {1920, 1080};

// Side by side, each row of a monitor is a write of its own at its offset
// in the file; one above the other, the rows of a monitor are whole rows
// of the file and gather into writes of a megabyte.
double Composed(const std::string& a, const std::string& b, const std::string& folder, bool stacked = false) {
  const std::vector<MonitorArea> monitors = {
      {RECT{0, 0, 1920, 1080}, true},
      {stacked ? RECT{0, 1080, 1920, 2160} : RECT{1920, 0, 3840, 1080}, false}};
  const std::string pictures[] = {a, b};
  const MonitorPictures candidates = {
      [&](size_t monitor) -> std::optional<std::string> { return pictures[monitor]; },
      [](size_t, const std::string& path, const Failure& failure) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), failure.Message().c_str());
        std::exit(1);
      }};
  const double start = NowMs();
  const ComposedInstall composed = ComposeWallpaperFile(monitors, candidates, {folder + "Composed.bmp", ""},
                                                        Placement::Fill, ComposedSpread::Spanned, kBackground);
  const double took = NowMs() - start;
  if (composed.file.empty()) std::exit(1);
  return took;
}

double Singles(const std::string& a, const std::string& b, const std::string& folder) {
  const WallpaperLayout layout = {true, Placement::Fill, kScreen, kBackground};
  const double start = NowMs();
  for (const std::string& picture : {a, b})
    ConvertPictureToWallpaper(picture, PictureFormat::Jpeg, {folder + "Single.bmp", ""}, 24, kBackground, layout);
  return NowMs() - start;
}

size_t PeakWorkingSet() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: composed_change pair|composed|singles A.jpg B.jpg FOLDER [REPEATS]\n");
    return 2;
  }
  const std::string mode = argv[1], a = argv[2], b = argv[3], folder = argv[4];
  try {
    if (mode == "pair") {
      const int repeats = argc > 5 ? std::atoi(argv[5]) : 1;
      for (int i = 0; i < repeats; ++i) {
        double took[3];
        for (int k = 0; k < 3; ++k) {
          const int which = (i + k) % 3;
          took[which] = which == 0 ? Composed(a, b, folder) : which == 1 ? Singles(a, b, folder)
                                                                         : Composed(a, b, folder, true);
        }
        std::printf("%.3f %.3f %.3f\n", took[0], took[1], took[2]);
      }
    } else if (mode == "composed" || mode == "singles") {
      const size_t before = PeakWorkingSet();
      if (mode == "composed")
        Composed(a, b, folder);
      else
        Singles(a, b, folder);
      std::printf("%u %u\n", static_cast<unsigned>(before), static_cast<unsigned>(PeakWorkingSet()));
    } else {
      return 2;
    }
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s\n", failure.Message().c_str());
    return 1;
  }
  return 0;
}
