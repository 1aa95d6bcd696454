#include "support/fixtures.h"

std::string WindowsPathOf(const std::string& unixPath) {
  std::string path = "Z:" + unixPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string FixturePath(const std::string& name) { return WindowsPathOf(MURIVO_FIXTURE_DIR "/" + name); }
