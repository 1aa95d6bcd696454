#include "core/platform/display_text.h"

namespace {

// Windows-1251 is installed on every Windows, whatever its language; the
// conversion never goes through the ANSI code page.
constexpr UINT kProgramCodePage = 1251;

std::wstring Widened(UINT codePage, const std::string& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  if (wide <= 0) return {};
  std::wstring result(static_cast<size_t>(wide), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), length, result.data(), wide);
  return result;
}

}  // namespace

std::wstring ProgramText(const std::string& text) { return Widened(kProgramCodePage, text); }

std::wstring PathText(const std::string& path) { return Widened(CP_ACP, path); }

std::wstring ResourceText(UINT id) {
  // With a room of 0 the call gives a pointer to the table's own text,
  // which is not zero-terminated: its length comes with it.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 && text ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}
