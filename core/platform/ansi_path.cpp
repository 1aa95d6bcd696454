#include "core/platform/ansi_path.h"

#include <windows.h>

#include "core/platform/display_text.h"

std::optional<std::string> AnsiForm(const std::wstring& text) {
  if (text.empty()) return std::nullopt;
  // UTF-8 as the ANSI code page takes no flags and holds every name.
  const bool utf8 = GetACP() == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL defaulted = FALSE;
  const int length = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr,
                                        utf8 ? nullptr : &defaulted);
  if (bytes <= 0 || defaulted) return std::nullopt;
  std::string ansi(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, flags, text.data(), length, ansi.data(), bytes, nullptr, nullptr);
  if (PathText(ansi) != text) return std::nullopt;  // it must name the same file again
  return ansi;
}

std::optional<std::string> AnsiPathOf(const std::wstring& path) {
  if (auto ansi = AnsiForm(path)) return ansi;
  wchar_t alias[MAX_PATH];
  const DWORD got = GetShortPathNameW(path.c_str(), alias, MAX_PATH);
  if (got == 0 || got >= MAX_PATH) return std::nullopt;
  return AnsiForm(alias);
}
