#include "core/wallpaper/composed_layout.h"

#include <algorithm>
#include <climits>

namespace {

bool HasArea(const RECT& area) { return area.right > area.left && area.bottom > area.top; }

// a modulo n in [0, n), for any a.
int Wrapped(long long a, int n) {
  const long long r = a % n;
  return static_cast<int>(r < 0 ? r + n : r);
}

}  // namespace

ComposedLayout LayoutOnFile(const std::vector<MonitorArea>& monitors, ComposedSpread spread) {
  ComposedLayout layout;
  RECT bounds = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
  const MonitorArea* primary = nullptr;
  for (const MonitorArea& monitor : monitors) {
    if (!HasArea(monitor.area)) continue;
    bounds.left = std::min(bounds.left, monitor.area.left);
    bounds.top = std::min(bounds.top, monitor.area.top);
    bounds.right = std::max(bounds.right, monitor.area.right);
    bounds.bottom = std::max(bounds.bottom, monitor.area.bottom);
    if (!primary || (monitor.primary && !primary->primary)) primary = &monitor;
  }
  layout.monitors.resize(monitors.size());
  if (!primary) return layout;
  layout.file = {static_cast<int>(bounds.right - bounds.left), static_cast<int>(bounds.bottom - bounds.top)};
  // The virtual screen's point that the file's top left pixel shows.
  const POINT origin = spread == ComposedSpread::Spanned ? POINT{bounds.left, bounds.top}
                                                          : POINT{primary->area.left, primary->area.top};
  for (size_t i = 0; i < monitors.size(); ++i) {
    const RECT& area = monitors[i].area;
    if (!HasArea(area)) continue;
    PlacedRect& place = layout.monitors[i];
    place.left = Wrapped(static_cast<long long>(area.left) - origin.x, layout.file.width);
    place.top = Wrapped(static_cast<long long>(area.top) - origin.y, layout.file.height);
    place.width = static_cast<int>(area.right - area.left);
    place.height = static_cast<int>(area.bottom - area.top);
  }
  return layout;
}

std::vector<std::pair<int, int>> UncoveredRuns(const ComposedLayout& layout, int y) {
  const int width = layout.file.width, height = layout.file.height;
  std::vector<std::pair<int, int>> covered;
  for (const PlacedRect& place : layout.monitors) {
    if (place.width <= 0 || place.height <= 0) continue;
    if (Wrapped(static_cast<long long>(y) - place.top, height) >= place.height) continue;
    covered.emplace_back(place.left, std::min(width, place.left + place.width));
    if (place.left + place.width > width) covered.emplace_back(0, place.left + place.width - width);
  }
  std::sort(covered.begin(), covered.end());
  std::vector<std::pair<int, int>> runs;
  int x = 0;
  for (const auto& [first, last] : covered) {
    if (first > x) runs.emplace_back(x, first);
    x = std::max(x, last);
  }
  if (x < width) runs.emplace_back(x, width);
  return runs;
}
