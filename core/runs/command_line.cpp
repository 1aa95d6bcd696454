#include "core/runs/command_line.h"

#include "core/platform/plain_text.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::string FirstArgument(const std::string& commandLine) {
  size_t i = 0, n = commandLine.size();
  // The program name: quoted up to the next quote, else up to a blank; no
  // escapes in it.
  if (i < n && commandLine[i] == '"') {
    ++i;
    while (i < n && commandLine[i] != '"') ++i;
    if (i < n) ++i;
  } else {
    while (i < n && !IsBlank(commandLine[i])) ++i;
  }
  while (i < n && IsBlank(commandLine[i])) ++i;

  std::string argument;
  bool quoted = false;
  while (i < n && (quoted || !IsBlank(commandLine[i]))) {
    size_t slashes = 0;
    while (i < n && commandLine[i] == '\\') {
      ++slashes;
      ++i;
    }
    if (i < n && commandLine[i] == '"') {
      argument.append(slashes / 2, '\\');
      if (slashes % 2) {
        argument += '"';
      } else if (quoted && i + 1 < n && commandLine[i + 1] == '"') {
        argument += '"';  // "" inside quotes is a literal quote
        ++i;
      } else {
        quoted = !quoted;
      }
      ++i;
    } else {
      argument.append(slashes, '\\');
      if (i < n && (quoted || !IsBlank(commandLine[i]))) argument += commandLine[i++];
    }
  }
  return argument;
}

bool IsNextPictureArg(const std::string& normalized) { return text::SameLowerAscii(normalized, "next"); }

std::string NormalizeCommandArg(const std::string& argument) {
  if (argument.size() < 2) return argument;
  std::string normal = argument.substr(1);
  if (normal[0] >= 'a' && normal[0] <= 'z') normal[0] = static_cast<char>(normal[0] - 32);
  return normal;
}

ApplyMode ApplyModeOf(const std::string& normalArg) {
  return normalArg == "W" ? ApplyMode::AtNextLogon : ApplyMode::Now;
}
