#include "ui/window_text.h"

#include "core/platform/display_text.h"

int ShowBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
  return ShowBox(owner, ProgramText(text), caption, style);
}

int ShowBox(HWND owner, const std::wstring& text, const std::string& caption, UINT style) {
  return MessageBoxW(owner, text.c_str(), ProgramText(caption).c_str(), style);
}

HWND CreateTextWindow(const char* className, const std::wstring& text, DWORD style, int x, int y, int width,
                      int height, HWND parent, HMENU menuOrId, void* creation) {
  // A null text stays null: a window made without one has no caption at all.
  return CreateWindowExW(0, ProgramText(className).c_str(), text.empty() ? nullptr : text.c_str(), style, x, y,
                         width, height, parent, menuOrId, GetModuleHandleW(nullptr), creation);
}

void SetControlText(HWND control, const std::wstring& text) { SetWindowTextW(control, text.c_str()); }

INT_PTR ShowDialog(HWND owner, const char* templateName, DLGPROC procedure, LPARAM init) {
  return DialogBoxParamW(GetModuleHandleW(nullptr), ProgramText(templateName).c_str(), owner, procedure, init);
}
