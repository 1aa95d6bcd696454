// The settings file's text as its reader and its keepers both see it: how
// much of it is read, and how the content splits into lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How much of a settings file is read: more than 1024 entries of paths of
// any length the system takes can need, so a file grown huge by damage (or
// by an editor) costs bounded memory and time; what lies beyond is not read.
inline constexpr size_t MaxSettingsBytes = 4u << 20;
inline constexpr size_t MaxSettingsLines = 8192;

// The file's lines as the reader takes them: each ends at LF, and the CRs
// before it are not part of it (an editor that turns CR LF into CR CR LF
// changes nothing). At most `most` of them, from the first.
std::vector<std::string> SettingsLines(const std::string& content, size_t most = SIZE_MAX);
