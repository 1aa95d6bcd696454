#include "ui/list_editing.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/platform/failure.h"
#include "core/rotation/session.h"
#include "core/settings/store.h"
#include "support/box_answerer.h"
#include "support/editor_windows.h"
#include "support/fixtures.h"
#include "support/held_pictures.h"
#include "support/list_box.h"
#include "support/program_boxes.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"
#include "support/test_groups.h"
#include "ui/list_box.h"
#include "ui/window_state.h"

namespace {

std::vector<std::string> NamesInUse(const WindowState& parts) { return HeldPaths(parts.Session); }

GROUPED_SUITE(kShowsBoxes, AddPicture);

// Every add leaves the rotation's pictures in the order of the list's
// rows, whether they followed the list before or still held the settings
// file's order.
TEST(AddPicture, LeavesNamesEqualToTheListsRows) {
  WindowState parts;
  TestListBox list(parts);
  TempFolder folder;
  // Listed as the settings file had them, out of the list's order.
  for (const char* name : {"m.jpg", "C.jpg", "x.bmp"}) {
    WriteBytes(folder / name, "x");
    AddHeldPicture(parts.Session, folder / name);
    ListAddPicture(parts.ListBox, parts.Session.rotation.pictures.back(), parts.Session.rotation.pictures.size() - 1);
  }
  ASSERT_NE(NamesInUse(parts), list.Rows());

  std::vector<std::string> added;
  for (int i = 0; i < 40; ++i) {  // scattered over the sorted list: first, last, between
    const std::string name = std::string(1, static_cast<char>("aZbYcX"[i % 6])) + std::to_string((i * 37) % 101) +
                             (i % 3 ? ".jpg" : ".JPG");
    WriteBytes(folder / name, "x");
    AddPicture(parts, folder / name, false);
    ASSERT_EQ(NamesInUse(parts), list.Rows()) << "after adding " << name;
    EXPECT_EQ(ListGetText(parts.ListBox, ListGetCurSel(parts.ListBox)), folder / name);
  }
  EXPECT_EQ(parts.Session.statedCount, 43);

  // A row taken off takes its picture; later adds go on from there.
  ListDeleteString(parts.ListBox, 5);
  PutRotationInListOrder(parts);
  WriteBytes(folder / "0.jpg", "x");
  AddPicture(parts, folder / "0.jpg", false);
  EXPECT_EQ(NamesInUse(parts), list.Rows());
  // A duplicate in other Latin capitals changes nothing.
  AddPicture(parts, folder / "M.JPG", false);
  EXPECT_EQ(NamesInUse(parts), list.Rows());
  EXPECT_EQ(parts.Session.statedCount, 43);
}

// A path the file calls cannot take is refused as too long, not as
// missing, typed or found by the import; one just short of the limit is
// added.
TEST(AddPicture, APathOfMaxPathCharactersIsRefusedAsTooLong) {
  WindowState parts;
  TestListBox list(parts);
  TempFolder folder;
  const std::string fits = FileAtLength(folder.Path(), MAX_PATH - 1, "fits.jpg");
  const std::string tooLong = FileAtLength(folder.Path(), MAX_PATH, "long.jpg");
  const std::string absent = tooLong.substr(0, tooLong.size() - 8) + "gone.jpg";
  for (bool interactive : {true, false}) {
    BoxAnswerer boxes({PathTooLongBox(), PathTooLongBox()});
    AddPicture(parts, tooLong, interactive);
    AddPicture(parts, absent, interactive);
  }
  EXPECT_TRUE(list.Rows().empty());
  EXPECT_FALSE(parts.Session.modified);
  BoxAnswerer none;
  AddPicture(parts, fits, false);
  EXPECT_EQ(list.Rows(), std::vector<std::string>{fits});
}

}  // namespace

namespace {

// The flags as a text, one character a position: '1' shown, '0' not.
std::string FlagsInUse(const WindowState& parts) {
  std::string flags;
  for (const Picture& picture : parts.Session.rotation.pictures) flags += picture.shown ? '1' : '0';
  return flags;
}

// A list as a settings file leaves it: Names and Were in the file's order,
// the non-empty names as the list box's rows.
void ListAsRead(WindowState& parts, const TempFolder& folder, const std::vector<std::string>& names,
                const std::string& flags) {
  // Read in the file's order, each row holding its position.
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string path = names[i].empty() ? std::string() : folder / names[i];
    if (!path.empty()) WriteBytes(path, "x");
    AddHeldPicture(parts.Session, path, flags[i] == '1');
    if (!path.empty()) ListAddPicture(parts.ListBox, parts.Session.rotation.pictures.back(), i);
  }
}

// Each picture keeps its own flag whatever moves it in Names: the sorting
// into the list's order at the first edit, an add before it, a delete.
TEST(ShownFlags, TravelWithTheirPictures) {
  const struct {
    const char* what;
    std::vector<std::string> file;  // names in the settings file's order
    std::string flags;
    std::function<void(WindowState&, const TempFolder&)> edit;
    std::vector<std::string> names;  // afterwards, in the list's order
    std::string expected;
  } cases[] = {
      {"sorted into the list's order", {"m.jpg", "c.jpg", "x.bmp"}, "100", [](WindowState& parts, const TempFolder&) { PutRotationInListOrder(parts); },
       {"c.jpg", "m.jpg", "x.bmp"}, "010"},
      {"an add before them", {"b.jpg", "c.jpg"}, "10",
       [](WindowState& parts, const TempFolder& f) {
         WriteBytes(f / "a.jpg", "x");
         AddPicture(parts, f / "a.jpg", false);
       },
       {"a.jpg", "b.jpg", "c.jpg"}, "010"},
      {"an add into an unsorted file", {"d.jpg", "b.jpg"}, "01",
       [](WindowState& parts, const TempFolder& f) {
         WriteBytes(f / "c.jpg", "x");
         AddPicture(parts, f / "c.jpg", false);
       },
       {"b.jpg", "c.jpg", "d.jpg"}, "100"},
      // The first of three, flagged shown, shown, not: the other two keep theirs.
      {"a delete of the first", {"a.jpg", "b.jpg", "c.jpg"}, "110",
       [](WindowState& parts, const TempFolder&) {
         ListDeleteString(parts.ListBox, 0);
         PutRotationInListOrder(parts);
       },
       {"b.jpg", "c.jpg"}, "10"},
      {"an empty name dropped", {"a.jpg", "", "c.jpg"}, "011", [](WindowState& parts, const TempFolder&) { PutRotationInListOrder(parts); },
       {"a.jpg", "c.jpg"}, "01"},
      {"the same path twice", {"b.jpg", "a.jpg", "b.jpg"}, "101", [](WindowState& parts, const TempFolder&) { PutRotationInListOrder(parts); },
       {"a.jpg", "b.jpg", "b.jpg"}, "011"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WindowState parts;
    TestListBox list(parts);
    TempFolder folder;
    ListAsRead(parts, folder, c.file, c.flags);
    c.edit(parts, folder);
    std::vector<std::string> expected;
    for (const auto& name : c.names) expected.push_back(folder / name);
    EXPECT_EQ(NamesInUse(parts), expected);
    EXPECT_EQ(FlagsInUse(parts), c.expected);
  }
}

// Places past Count hold nothing once the list shrinks: an emptied list
// leaves no picture the user removed.
TEST(PutRotationInListOrder, ClearsThePlacesPastTheList) {
  WindowState parts;
  TestListBox list(parts);
  TempFolder folder;
  ListAsRead(parts, folder, {"a.jpg", "b.jpg", "c.jpg"}, "111");
  for (int rows = 3; rows > 0; --rows) {
    ListDeleteString(parts.ListBox, 0);
    PutRotationInListOrder(parts);
    ASSERT_EQ(parts.Session.statedCount, rows - 1);
    EXPECT_EQ(parts.Session.rotation.pictures.size(), static_cast<size_t>(rows - 1)) << 4 - rows << " deletes";
  }
}

// Names the system's search reads as wildcards name no picture, even when
// some file matches; a folder is no picture either. Each gets the
// missing-file message, also in an import. (Its boxes take the focus: it
// runs with the window tests, alone.)
// A device's name is no file, in any folder and in any spelling: the add
// refuses it as missing, by its name alone. Under Wine the look-up of such
// a name already fails; Windows may answer it for the device, which a
// look-up does not tell from a file.
TEST(AddPicture, ADevicesNameIsRefusedAsMissing) {
  WindowState parts;
  TestListBox list(parts);
  TempFolder folder;
  for (const std::string& typed : {folder / "NUL.bmp", folder / "com1.jpg", folder / "LPT1.bmp", folder / "nul.bmp.",
                                   std::string("AUX"), std::string("CON"), std::string("\\\\.\\PhysicalDrive0")}) {
    BoxAnswerer answerer({MissingFileBox()});
    AddPicture(parts, typed, false);
    EXPECT_EQ(parts.Session.statedCount, 0) << typed;
    EXPECT_TRUE(list.Rows().empty()) << typed;
    EXPECT_FALSE(parts.Session.modified) << typed;
  }
}

GROUPED_SUITE(kRunsAlone, ListEditingWindow);

TEST(ListEditingWindow, AWildcardOrAFolderIsRefused) {
  WindowState parts;
  TestListBox list(parts);
  TempFolder folder;
  WriteBytes(folder / "a.jpg", "x");
  CreateDirectoryA((folder / "sub").c_str(), nullptr);
  WriteBytes(folder / "sub\\b.jpg", "x");
  for (const std::string& typed : {folder / "*.jpg", folder / "a.jp?", folder / "<.jpg", folder / "sub",
                                  folder / "sub\\", folder / "s*"}) {
    for (bool interactive : {true, false}) {
      BoxAnswerer answerer({MissingFileBox()});
      AddPicture(parts, typed, interactive);
      EXPECT_EQ(parts.Session.statedCount, 0) << typed;
      EXPECT_TRUE(list.Rows().empty()) << typed;
      EXPECT_FALSE(parts.Session.modified) << typed;
    }
  }
}

}  // namespace

namespace {

// An add or a delete is a change of the list at once: a picture whose
// preview then fails is in the list all the same, and closing must ask.
TEST(ListEditingWindow, AnEditWhosePreviewFailsIsStillAChange) {
  const struct {
    const char* what;
    std::vector<std::string> rows;  // before, under the folder
    std::function<void(WindowState&, const TempFolder&)> edit;
    std::vector<std::string> after;
    std::vector<ExpectedBox> boxes;
  } cases[] = {
      {"an add of a damaged picture", {"a.bmp"},
       [](WindowState& parts, const TempFolder& f) { AddPicture(parts, f / "bad.jpg", true); }, {"a.bmp", "bad.jpg"},
       {}},
      {"a delete onto a damaged picture", {"a.bmp", "bad.jpg"},
       [](WindowState& parts, const TempFolder&) {
         ListSetCurSel(parts.ListBox, 0);
         DeleteSelected(parts);
       },
       {"bad.jpg"}, {SureToDeleteBox(IDYES)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorWindows windows;
    TempFolder folder;
    WriteBytes(folder / "a.bmp", ReadBytes(FixturePath("picture.bmp")));
    WriteBytes(folder / "bad.jpg", ReadBytes(FixturePath("damaged.jpg")));
    std::vector<std::string> rows, after;
    for (const auto& name : c.rows) rows.push_back(folder / name);
    for (const auto& name : c.after) after.push_back(folder / name);
    windows.Fill(rows);
    windows.Parts().Session.modified = false;
    BoxAnswerer answerer(c.boxes);
    EXPECT_THROW(c.edit(windows.Parts(), folder), Failure);
    EXPECT_EQ(NamesInUse(windows.Parts()), after);
    EXPECT_TRUE(windows.Parts().Session.modified);
  }
}

}  // namespace

// A typed name the code page cannot spell, of a file that has no short
// name (none is there, or NTFS makes none), has no form the list could
// hold: the box says why, naming the path as typed, and nothing is added.
TEST(ListEditingWindow, ATypedNameOutsideTheCodePageWithoutAShortNameIsToldAndNotAdded) {
  EditorWindows windows;
  TempFolder folder;
  const std::wstring typed = Wide(folder.Path()) + L"\u65e5\u672c.jpg";  // "日本.jpg", not made
  SetWindowTextW(windows.Edit(), typed.c_str());
  {
    // The box's reader gives the text in Windows-1251: the two Japanese
    // letters come as question marks.
    BoxAnswerer answerer({{"Ошибка", "Файл не добавлен в список:\rимя с буквами, которых нет в кодировке системы.\r\r" +
                                         folder.Path() + "??.jpg"}});
    AddPicture(windows.Parts(), {}, true);
  }
  EXPECT_EQ(windows.Parts().Session.statedCount, 0);
  EXPECT_EQ(ListGetCount(windows.Parts().ListBox), 0);
  EXPECT_FALSE(windows.Parts().Session.modified);
}

namespace {

// The order the saved file lists its pictures in: the settings file's own
// until the first edit, then the list box's, whose comparison (the
// locale's, case ignored) puts capitals among small letters, digits as
// characters and not as numbers, blanks before letters, long names that
// differ at their end where their end says, and Cyrillic after Latin, Ё
// (under Wine) just before Е.
TEST(ListEditingWindow, AnEditSavesTheListInTheListBoxsOrder) {
  TempFolder folder;
  const std::string longName(180, 'x');
  const std::vector<std::string> sorted = {
      "a b.jpg", "ab.jpg",  "B.jpg",   "c.JPG",  "p01.jpg", "p1.jpg", "p10.jpg", "p2.jpg",
      longName + "1.jpg",   longName + "2.jpg", "ёж.jpg", "Ёлка.jpg", "Ель.jpg", "яблоко.jpg", "Яма.jpg"};
  // The file's order: none of the list box's.
  const std::vector<size_t> fileOrder = {9, 3, 14, 0, 7, 11, 5, 2, 12, 8, 1, 13, 6, 10, 4};
  std::vector<std::string> inFile;
  for (size_t k : fileOrder) inFile.push_back(folder / sorted[k]);
  std::string text = "[MV]\r\nFrequence=3\r\nCount=" + std::to_string(inFile.size()) + "\r\nLastChange=0\r\n[Names]\r\n";
  for (size_t i = 0; i < inFile.size(); ++i) text += "Name" + std::to_string(i + 1) + "=" + inFile[i] + "\r\n";
  text += "[Were]\r\n";
  for (size_t i = 0; i < inFile.size(); ++i) text += "Was" + std::to_string(i + 1) + "=" + (i % 2 ? "1" : "0") + "\r\n";
  for (const std::string& name : sorted) WriteBytes(folder / name, "x");
  WriteBytes(folder / "m.jpg", "x");
  WriteBytes(folder / "MV.ini", text);
  SetProgramDirForTests(folder.Path());
  {
    EditorWindows windows;
    std::vector<std::string> rows;
    for (const std::string& name : sorted) rows.push_back(folder / name);
    std::vector<std::string> shown;
    for (int i = 0; i < ListGetCount(windows.Parts().ListBox); ++i) shown.push_back(ListGetText(windows.Parts().ListBox, i));
    EXPECT_EQ(shown, rows);

    // Saved unedited: the file's order, each flag with its picture.
    SaveSettings(windows.Parts().Session);
    StoredSettings saved = ReadSettingsFile(folder / "MV.ini");
    std::vector<std::string> names;
    for (const Picture& picture : saved.rotation.pictures) names.push_back(picture.path);
    EXPECT_EQ(names, inFile);

    AddPicture(windows.Parts(), folder / "m.jpg", false);
    SaveSettings(windows.Parts().Session);
    saved = ReadSettingsFile(folder / "MV.ini");
    rows.insert(rows.begin() + 4, folder / "m.jpg");
    names.clear();
    std::string flags;
    for (const Picture& picture : saved.rotation.pictures) {
      names.push_back(picture.path);
      flags += picture.shown ? '1' : '0';
    }
    EXPECT_EQ(names, rows);
    // Where each picture of the file went, its flag (odd file positions
    // shown) went too; the new one is unshown.
    EXPECT_EQ(flags, "1011000001011010");
  }
  SetProgramDirForTests("");
}

}  // namespace
