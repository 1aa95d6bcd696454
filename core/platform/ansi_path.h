// The names the ANSI file calls and the list take for files that the wide
// calls name: the folder import's walk and a path the user typed.
#pragma once

#include <optional>
#include <string>

// The text exactly in the ANSI code page; nothing when a character of it
// has no place there (a best fit, "cafe" for "café", would name another
// file).
std::optional<std::string> AnsiForm(const std::wstring& text);

// An existing file or folder for the ANSI calls: its own path where the
// code page spells it, else its short (8.3) form; nothing when neither
// survives the code page (NTFS may be set to make no short names).
std::optional<std::string> AnsiPathOf(const std::wstring& path);
