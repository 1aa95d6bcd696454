#include "core/settings/format.h"

std::vector<std::string> SettingsLines(const std::string& content, size_t most) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (lines.size() < most && start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    size_t stop = end;
    while (stop > start && content[stop - 1] == '\r') --stop;
    lines.emplace_back(content, start, stop - start);
    start = end + 1;
  }
  return lines;
}
