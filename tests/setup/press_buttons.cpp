// Presses buttons of another program's windows, as a user would, one after
// the other: for each text given, it waits (up to 60 s) for a visible,
// enabled button with that text in a visible top-level window and clicks
// it (a check box's click changes its state). The setup test runs it
// beside the setup's and the uninstaller's own pages and box.
//   press_buttons.exe [--texts FILE] TEXT...      (texts without their "&" marks)
// With --texts, before each click it adds to FILE (UTF-8) a line "==" and
// then the caption of the button's window and the text of each of its
// visible controls, each followed by a line break (the texts' own line
// breaks are written as single "\n").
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

BOOL CALLBACK WriteChildText(HWND child, LPARAM parameter) {
  if (IsWindowVisible(child)) {
    wchar_t text[4096] = {};
    GetWindowTextW(child, text, 4096);
    if (text[0]) reinterpret_cast<std::wstring*>(parameter)->append(text).append(L"\n");
  }
  return TRUE;
}

// The window's caption and the texts of its visible controls, each
// followed by a line break.
std::wstring TextsOf(HWND window) {
  std::wstring texts;
  wchar_t caption[1024] = {};
  GetWindowTextW(window, caption, 1024);
  texts.append(caption).append(L"\n");
  EnumChildWindows(window, WriteChildText, reinterpret_cast<LPARAM>(&texts));
  std::erase(texts, L'\r');
  return texts;
}

BOOL CALLBACK FindVisiblePage(HWND child, LPARAM parameter) {
  char className[32] = {};
  GetClassNameA(child, className, sizeof className);
  if (lstrcmpA(className, "#32770") == 0 && IsWindowVisible(child)) {
    *reinterpret_cast<bool*>(parameter) = true;
    return FALSE;
  }
  return TRUE;
}

// The texts of the window once it shows all of them. A setup's window has
// its buttons before the page inside it is made and filled: a message box
// (its text is the control 0xFFFF) is whole at once, any other window is
// waited for until a page shows in it, and then until its texts have stayed
// the same for half a second (up to 30 s in all).
std::wstring SettledTextsOf(HWND window) {
  bool page = GetDlgItem(window, 0xFFFF) != nullptr;
  for (int tries = 0; tries < 300 && !page; ++tries) {
    EnumChildWindows(window, FindVisiblePage, reinterpret_cast<LPARAM>(&page));
    if (!page) Sleep(100);
  }
  std::wstring texts = TextsOf(window);
  for (int same = 0, tries = 0; same < 5 && tries < 300; ++tries) {
    Sleep(100);
    std::wstring now = TextsOf(window);
    same = now == texts ? same + 1 : 0;
    texts = std::move(now);
  }
  return texts;
}

// Appends the window's texts to the file, as the option above says.
void WriteTexts(const char* file, HWND window) {
  const std::wstring texts = SettledTextsOf(window);
  std::string utf8(texts.size() * 4, '\0');
  const int n = WideCharToMultiByte(CP_UTF8, 0, texts.data(), static_cast<int>(texts.size()), utf8.data(),
                                    static_cast<int>(utf8.size()), nullptr, nullptr);
  utf8.resize(static_cast<size_t>(n > 0 ? n : 0));
  if (FILE* out = std::fopen(file, "ab")) {
    std::fprintf(out, "==\n%s", utf8.c_str());
    std::fclose(out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* textsFile = nullptr;
  int first = 1;
  if (argc > 2 && std::string(argv[1]) == "--texts") {
    textsFile = argv[2];
    first = 3;
  }
  for (int i = first; i < argc; ++i) {
    Search search{argv[i]};
    for (int tries = 0; tries < 600 && !search.found; ++tries) {
      EnumWindows(CheckTopLevel, reinterpret_cast<LPARAM>(&search));
      if (!search.found) Sleep(100);
    }
    if (!search.found) {
      std::fprintf(stderr, "press_buttons: no button \"%s\" came\n", argv[i]);
      return 1;
    }
    if (textsFile) WriteTexts(textsFile, GetAncestor(search.found, GA_ROOT));
    // A check box takes the click by changing its state.
    const LRESULT checked = SendMessageA(search.found, BM_GETCHECK, 0, 0);
    // Posted: a click that opens a modal box would not return until the
    // box is answered, by the next text.
    PostMessageA(search.found, BM_CLICK, 0, 0);
    // Until the window has taken the click (the button goes, or is
    // disabled, or its page changes, or the box's state changes), so that
    // the next search does not find the same button again.
    for (int tries = 0; tries < 100; ++tries) {
      Sleep(100);
      if (!IsWindow(search.found) || !IsWindowVisible(search.found) || !IsWindowEnabled(search.found) ||
          SendMessageA(search.found, BM_GETCHECK, 0, 0) != checked)
        break;
    }
  }
  return 0;
}
