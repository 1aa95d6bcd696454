// Presses buttons of another program's windows, as a user would, one after
// the other: for each text given, it waits (up to 60 s) for a visible,
// enabled button with that text in a visible top-level window and clicks
// it. The setup test runs it beside the uninstaller's own pages and box.
//   press_buttons.exe TEXT...      (texts without their "&" marks)
// Exit code 0 when every button was pressed, 1 otherwise. It sees only the
// windows of its own Wine prefix.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
  std::string text;
  HWND found = nullptr;
};

std::string WithoutMnemonic(const char* text) {
  std::string plain;
  for (const char* c = text; *c; ++c)
    if (*c != '&') plain += *c;
  return plain;
}

BOOL CALLBACK CheckChild(HWND child, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  char className[32] = {}, text[256] = {};
  GetClassNameA(child, className, sizeof className);
  GetWindowTextA(child, text, sizeof text);
  if (lstrcmpiA(className, "Button") == 0 && IsWindowVisible(child) && IsWindowEnabled(child) &&
      WithoutMnemonic(text) == search->text) {
    search->found = child;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK CheckTopLevel(HWND window, LPARAM parameter) {
  if (!IsWindowVisible(window)) return TRUE;
  EnumChildWindows(window, CheckChild, parameter);
  return reinterpret_cast<Search*>(parameter)->found == nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    Search search{argv[i]};
    for (int tries = 0; tries < 600 && !search.found; ++tries) {
      EnumWindows(CheckTopLevel, reinterpret_cast<LPARAM>(&search));
      if (!search.found) Sleep(100);
    }
    if (!search.found) {
      std::fprintf(stderr, "press_buttons: no button \"%s\" came\n", argv[i]);
      return 1;
    }
    // Posted: a click that opens a modal box would not return until the
    // box is answered, by the next text.
    PostMessageA(search.found, BM_CLICK, 0, 0);
    // Until the window has taken the click (the button goes, or is
    // disabled, or its page changes), so that the next search does not
    // find the same button again.
    for (int tries = 0; tries < 100; ++tries) {
      Sleep(100);
      if (!IsWindow(search.found) || !IsWindowVisible(search.found) || !IsWindowEnabled(search.found)) break;
    }
  }
  return 0;
}
