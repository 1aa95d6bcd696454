// The expected-boxes form fails a test where it should: on a box not
// declared, on one that differs, on a declared box that never came, and on
// a box that ignores its button; and so does a box in a test that declared
// none at all.
#include "support/box_answerer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(BoxAnswerer, PressesTheDeclaredButtonOfEachBoxInTurn) {
  int first = 0, second = 0;
  {
    BoxAnswerer boxes({{"Murivo", "Один", MB_YESNO, IDNO}, {"Murivo", Matching("Два #\\d+"), MB_OK, IDOK}});
    first = MessageBoxA(nullptr, "Один", "Murivo", MB_YESNO);
    second = MessageBoxA(nullptr, "Два #42", "Murivo", MB_OK);
  }
  EXPECT_EQ(first, IDNO);
  EXPECT_EQ(second, IDOK);
}

TEST(BoxAnswerer, FailsOnABoxNotDeclared) {
  EXPECT_NONFATAL_FAILURE(
      {
        BoxAnswerer none;
        MessageBoxA(nullptr, "Unlooked for", "Murivo", MB_OK);
      },
      "Unexpected message box 1: caption \"Murivo\", text \"Unlooked for\", MB_OK");
}

TEST(BoxAnswerer, FailsOnABoxThatDiffersFromTheDeclaredOne) {
  const struct {
    const char* caption;
    const char* text;
    UINT buttons;
    const char* differs;
  } cases[] = {
      {"WinMurivo", "Текст", MB_OK, "differs in the caption"},
      {"Murivo", "Другой текст", MB_OK, "differs in the text"},
      {"Murivo", "Текст", MB_OKCANCEL, "differs in the buttons"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.differs);
    EXPECT_NONFATAL_FAILURE(
        {
          BoxAnswerer boxes({{"Murivo", "Текст"}});
          MessageBoxA(nullptr, c.text, c.caption, c.buttons);
        },
        c.differs);
  }
}

TEST(BoxAnswerer, FailsOnADeclaredBoxThatNeverCame) {
  EXPECT_NONFATAL_FAILURE({ BoxAnswerer boxes({{"Murivo", "Awaited"}}); },
                          "Declared message box 1 never came: caption \"Murivo\", text \"Awaited\", MB_OK");
}

TEST(BoxAnswerer, AnyNumberOfTakesNoneOrMany) {
  const ExpectedBox report{"Murivo", "Снова"};
  for (int count : {0, 3}) {
    BoxAnswerer boxes({AnyNumberOf(report), {"Murivo", "Конец"}});
    for (int i = 0; i < count; ++i) MessageBoxA(nullptr, "Снова", "Murivo", MB_OK);
    MessageBoxA(nullptr, "Конец", "Murivo", MB_OK);
  }
}

// A dialog that looks like a message box but ignores its button.
INT_PTR CALLBACK IgnoringProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG || message == WM_COMMAND;
}

HWND ShowIgnoringBox() {
  // A dialog template in memory: the box, its text (id 0xFFFF) and an OK
  // button, each item DWORD-aligned.
  alignas(4) WORD t[128] = {};
  auto* dialog = reinterpret_cast<DLGTEMPLATE*>(t);
  dialog->style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME;
  dialog->cdit = 2;
  dialog->cx = 120;
  dialog->cy = 50;
  WORD* p = t + sizeof(DLGTEMPLATE) / sizeof(WORD);
  *p++ = 0;  // no menu
  *p++ = 0;  // the dialog class
  for (const char c : std::string("Murivo")) *p++ = static_cast<WORD>(c);
  *p++ = 0;
  auto item = [&](DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom, const char* text) {
    p = reinterpret_cast<WORD*>((reinterpret_cast<uintptr_t>(p) + 3) & ~uintptr_t{3});
    auto* entry = reinterpret_cast<DLGITEMTEMPLATE*>(p);
    entry->style = WS_CHILD | WS_VISIBLE | style;
    entry->x = x;
    entry->y = y;
    entry->cx = cx;
    entry->cy = cy;
    entry->id = id;
    p += sizeof(DLGITEMTEMPLATE) / sizeof(WORD);
    *p++ = 0xFFFF;
    *p++ = atom;
    while (*text) *p++ = static_cast<WORD>(*text++);
    *p++ = 0;
    *p++ = 0;  // no creation data
  };
  item(SS_LEFT, 5, 5, 110, 10, 0xFFFF, 0x0082, "Stuck");
  item(BS_DEFPUSHBUTTON, 40, 25, 40, 14, IDOK, 0x0080, "OK");
  return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialog, nullptr, IgnoringProc, 0);
}

TEST(BoxAnswerer, FailsOnABoxThatIgnoresItsButtonAndNeverPressesItAgain) {
  int presses = 0;
  EXPECT_NONFATAL_FAILURE(
      {
        BoxAnswerer boxes({{"Murivo", "Stuck"}});
        HWND box = ShowIgnoringBox();
        ASSERT_NE(box, nullptr);
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < kPressMs + 2000) {
          MSG message;
          while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.hwnd == box && message.message == WM_COMMAND) ++presses;
            DispatchMessageA(&message);
          }
          Sleep(10);
        }
        DestroyWindow(box);
      },
      "ignored the press of button 1");
  EXPECT_EQ(presses, 1);
}

// No BoxAnswerer here: the default of the test programs answers the box at
// once and fails the test with what it showed, where it would otherwise
// wait for a user until the test's time ran out.
TEST(UndeclaredBoxes, FailATestWithoutAnAnswererAtOnceWithTheirText) {
  int answer = 0;
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
      answer = MessageBoxA(nullptr, "Nobody waited for it", "Murivo", MB_YESNO),
      "did not declare (it has no BoxAnswerer): caption \"Murivo\", text \"Nobody waited for it\", MB_YESNO");
  EXPECT_EQ(answer, IDNO);
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(answer = MessageBoxA(nullptr, "Second", "WinMurivo", MB_OK),
                                         "caption \"WinMurivo\", text \"Second\", MB_OK");
  EXPECT_EQ(answer, IDOK);
}

}  // namespace
