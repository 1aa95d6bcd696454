#include "core/platform/staged_path.h"

#include <windows.h>

namespace {
// The characters the ANSI calls turn the path into fit below MAX_PATH.
bool Fits(const std::string& path) {
  const int characters =
      path.empty() ? 0 : MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  return characters < MAX_PATH;
}
}  // namespace

std::string StagedPathFor(const std::string& path) {
  const std::string appended = path + ".tmp";
  if (Fits(appended) || !Fits(path)) return appended;
  const size_t name = path.find_last_of('\\') + 1, dot = path.rfind('.');
  if (dot == std::string::npos || dot < name) return appended;
  return path.substr(0, dot) + ".tmp";
}
