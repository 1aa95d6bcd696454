#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/list_box.h"

#include "core/rotation/session.h"
#include "core/settings/store.h"
#include "support/asked_questions.h"
#include "support/editor_windows.h"
#include "support/list_box.h"
#include "support/program_boxes.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"
#include "support/test_groups.h"

namespace {

// Names whose order a plain byte comparison gets wrong: capitals, Cyrillic
// with its Ё, names equal but for case, hyphens and apostrophes (which a
// word sort weighs apart), digits.
const std::vector<std::vector<std::string>> kSequences = {
    {"C:\\b.jpg", "C:\\a.jpg", "C:\\B.JPG", "C:\\A.jpg", "C:\\c.bmp"},
    {"D:\\Ёлка.jpg", "D:\\ёлка.jpg", "D:\\Елка.jpg", "D:\\яблоко.jpg", "D:\\Яблоко.jpg", "D:\\z.jpg", "D:\\Z.jpg"},
    {"E:\\a-b.jpg", "E:\\ab.jpg", "E:\\a'c.jpg", "E:\\ac.jpg", "E:\\a_b.jpg", "E:\\a b.jpg", "E:\\a~b.jpg"},
    {"F:\\p10.jpg", "F:\\p9.jpg", "F:\\p1.jpg", "F:\\p01.jpg", "F:\\P1.JPG", "F:\\p1.jpg"},
};

// Each add of the program's own gives the list, and the row, that the list
// box's own sorted add gives: in any order, and in the list's order (as a
// settings file written from the list brings the names back). This holds
// it against Wine's list box, which sorts by CompareStringW with its locale
// and case ignored; Windows documents only that its list box sorts by its
// locale (LB_SETLOCALE), and ignores case as that comparison does.
TEST(ListAddString, PutsEveryNameWhereTheSortedListBoxPutsIt) {
  for (const auto& sequence : kSequences) {
    std::vector<std::string> all = sequence;
    for (const auto& other : kSequences)
      if (&other != &sequence) all.insert(all.end(), other.begin(), other.end());
    std::vector<std::string> listOrder;
    {
      TestListBox reference;
      for (const auto& name : all)
        SendMessageA(reference.Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      listOrder = reference.Rows();
    }
    std::vector<std::string> reversed(listOrder.rbegin(), listOrder.rend());
    const std::vector<std::string>* orders[] = {&sequence, &all, &listOrder, &reversed};
    for (const auto* order : orders) {
      TestListBox reference;
      TestListBox list;  // the one the program's operations act on
      for (const auto& name : *order) {
        const LRESULT expected =
            SendMessageA(reference.Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        ASSERT_EQ(ListAddString(list.Handle(), name), expected) << name;
      }
      EXPECT_EQ(list.Rows(), reference.Rows());
    }
  }
}

// Pictures of those paths, as a list just read holds them.
std::vector<Picture> Pictures(const std::vector<std::string>& paths) {
  std::vector<Picture> pictures;
  for (const std::string& path : paths) pictures.push_back({path, false});
  return pictures;
}

// The rows' positions, in the rows' order.
std::vector<size_t> Positions(const TestListBox& list) {
  std::vector<size_t> positions;
  for (int row = 0; row < ListGetCount(list.Handle()); ++row)
    positions.push_back(ListPositionOf(list.Handle(), row).value_or(9999));
  return positions;
}

// A list just read goes in whole, each name in its sorted row holding its
// position; an empty name has no row.
TEST(ListNames, PutsEachNameInItsSortedRowAndNoRowForAnEmptyOne) {
  TestListBox list;
  ListNames(list.Handle(), Pictures({"C:\\c.jpg", "", "C:\\Ёлка.jpg", "C:\\B.jpg", "C:\\ёж.jpg"}));
  EXPECT_EQ(list.Rows(), (std::vector<std::string>{"C:\\B.jpg", "C:\\c.jpg", "C:\\ёж.jpg", "C:\\Ёлка.jpg"}));
  EXPECT_EQ(Positions(list), (std::vector<size_t>{3, 0, 4, 2}));
  ListNames(list.Handle(), Pictures({"C:\\a.jpg", "C:\\я.jpg"}));
  EXPECT_EQ(list.Rows(), (std::vector<std::string>{"C:\\a.jpg", "C:\\B.jpg", "C:\\c.jpg", "C:\\ёж.jpg",
                                                   "C:\\Ёлка.jpg", "C:\\я.jpg"}));
}

// After pictures leave the rotation, their rows go and every other row
// holds its picture's new position; an empty name, which has no row, takes
// none.
TEST(ListFollowRemovals, TakesOffTheRowsOfThePicturesGoneAndMovesTheOthersPositions) {
  TestListBox list;
  const std::vector<std::string> before = {"C:\\d.jpg", "", "C:\\c.jpg", "C:\\b.jpg", "C:\\a.jpg", "C:\\e.jpg"};
  ListNames(list.Handle(), Pictures(before));
  EXPECT_EQ(Positions(list), (std::vector<size_t>{4, 3, 2, 0, 5}));
  ListFollowRemovals(list.Handle(), before, {{"C:\\d.jpg"}, {"C:\\b.jpg"}, {"C:\\e.jpg"}});
  EXPECT_EQ(list.Rows(), (std::vector<std::string>{"C:\\b.jpg", "C:\\d.jpg", "C:\\e.jpg"}));
  EXPECT_EQ(Positions(list), (std::vector<size_t>{1, 0, 2}));
}

// The window's load: the list box shows the file's names sorted, and loses
// the rows of the missing pictures taken off.
TEST(ListBoxLoad, ShowsTheFileSortedAndLosesTheRowsOfTheMissingTakenOff) {
  TempFolder folder;
  SetProgramDirForTests(folder.Path());
  const std::string b = folder / "b.bmp", a = folder / "A.bmp", gone = folder / "c gone.bmp";
  WriteBytes(b, "BM");
  WriteBytes(a, "BM");
  WriteBytes(folder / "MV.ini", "[MV]\r\nFrequence=1\r\nCount=3\r\nLastChange=0\r\n[Names]\r\nName1=" + b +
                                    "\r\nName2=" + gone + "\r\nName3=" + a + "\r\n[Were]\r\n");
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
    RotationSession session;
    TestListBox list;
    AskedQuestions asked({MissingPicturesBox({gone}, answer)});
    std::vector<std::string> listed;
    LoadSettings(session, asked.Answerer(),
                 {[&](const std::vector<std::string>& names) {
                    listed = names;
                    ListNames(list.Handle(), session.rotation.pictures);
                  },
                  [&](const std::vector<std::string>&) {
                    ListFollowRemovals(list.Handle(), listed, session.rotation.pictures);
                  }});
    if (answer == IDYES) {
      EXPECT_EQ(list.Rows(), (std::vector<std::string>{a, b}));
      EXPECT_EQ(Positions(list), (std::vector<size_t>{1, 0}));
    } else {
      EXPECT_EQ(list.Rows(), (std::vector<std::string>{a, b, gone}));
      EXPECT_EQ(Positions(list), (std::vector<size_t>{2, 0, 1}));
    }
  }
  SetProgramDirForTests("");
}

}  // namespace

namespace {

// The text's width in the list box's font, in pixels.
int TextWidth(HWND list, const std::string& text) {
  HDC dc = GetDC(list);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
  SIZE size = {};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  return size.cx;
}

bool ShowsHorizontalScrollBar(HWND list) { return (GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL) != 0; }

}  // namespace

// The editor's list box: a row wider than the list gets the horizontal
// scroll bar, which reaches the widest row, through every way rows come
// and go; when no row is wider, there is none. The editor's main window
// is made here, which a window run started beside it would take for an
// editor already open: it runs alone.
GROUPED_TEST(kRunsAlone, ListBoxExtent, ReachesTheWidestRowAndShowsTheScrollBarOnlyForIt) {
  EditorWindows windows;
  const HWND list = windows.List();
  RECT client = {};
  GetClientRect(list, &client);
  const std::string narrow = "C:\\a.jpg", wide = "C:\\" + std::string(120, 'w') + ".jpg",
                    wider = "C:\\" + std::string(160, 'W') + ".jpg";
  ASSERT_GT(TextWidth(list, wide), client.right);
  const auto reaches = [&](const std::string& text) {
    const int extent = ListHorizontalExtent(list), width = TextWidth(list, text);
    return extent >= width && extent <= width + 10;
  };

  windows.Fill({narrow});
  EXPECT_FALSE(ShowsHorizontalScrollBar(list)) << "no row is wider than the list";
  windows.Fill({wide});
  EXPECT_TRUE(reaches(wide)) << ListHorizontalExtent(list);
  EXPECT_TRUE(ShowsHorizontalScrollBar(list));
  windows.Fill({wider});
  EXPECT_TRUE(reaches(wider));
  // The widest row taken off: the extent comes back to the next widest.
  for (int row = 0; row < ListGetCount(list); ++row)
    if (ListGetText(list, row) == wider) ListDeleteString(list, row);
  EXPECT_TRUE(reaches(wide));
  // A list read anew, and the rows of pictures gone taken off.
  const std::vector<Picture> read = Pictures({narrow, wider});
  ListRotation(list, read);
  EXPECT_TRUE(reaches(wider));
  ListFollowRemovals(list, PathsOf(read), Pictures({narrow}));
  EXPECT_TRUE(reaches(narrow));
  EXPECT_FALSE(ShowsHorizontalScrollBar(list));
}
