#include "ui/folder_import.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/display_text.h"
#include "core/rotation/picture_name.h"
#include "core/rotation/session.h"
#include "support/box_answerer.h"
#include "support/fixtures.h"
#include "support/held_pictures.h"
#include "support/list_box.h"
#include "support/program_boxes.h"
#include "support/program_boxes.h"
#include "support/temp_folder.h"
#include "support/test_groups.h"
#include "ui/list_box.h"
#include "ui/window_state.h"

namespace {


class FolderImport : public ::testing::Test {
 protected:
  void SetUp() override {
    list_ = std::make_unique<TestListBox>(parts_);
  }
  void TearDown() override { list_.reset(); }

  // A file of the tree; its path.
  std::string File(const std::string& name) {
    WriteBytes(root_ / name, "not read by the import");
    return root_ / name;
  }
  std::string Folder(const std::string& name) {
    EXPECT_TRUE(CreateDirectoryA((root_ / name).c_str(), nullptr)) << name;
    return root_ / name + "\\";
  }
  // Listed already, as LoadSettings lists an entry.
  void Listed(const std::string& path) {
    AddHeldPicture(parts_.Session, path);
    ListAddPicture(parts_.ListBox, parts_.Session.rotation.pictures.back(), parts_.Session.rotation.pictures.size() - 1);
  }
  std::string Selected() const { return ListGetText(parts_.ListBox, ListGetCurSel(parts_.ListBox)); }
  std::vector<std::string> Rows() const { return list_->Rows(); }

  TempFolder root_;
  // The editor's parts the import works on: no main window, the list box.
  WindowState parts_;
  std::unique_ptr<TestListBox> list_;
};

// The system's short name of a file, empty when it has none.
std::wstring ShortNameOf(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return {};
  FindClose(search);
  return found.cAlternateFileName;
}

std::vector<std::string> Sorted(std::vector<std::string> rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace

GROUPED_SUITE(kShowsBoxes, FolderImport);

TEST_F(FolderImport, AddsExactlyTheJpegNamedFilesOfTheWholeTree) {
  const std::string a = File("a.JPG"), x = File("xjpg");
  File("d.jpg");
  const std::string b = File("b.jpeg"), sunset = File("закат.JPEG"), jpe = File("c.jpe"), jfif = File("e.Jfif");
  File("c.bmp");
  File("xjpeg");
  const std::string y = Folder("y.jpg");
  const std::string e = File("y.jpg\\e.jpg"), f = File("y.jpg\\f.Jpg");
  File("y.jpg\\g.png");
  const std::string hidden = Folder("hidden");
  ASSERT_TRUE(SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(GetFileAttributesA(hidden.c_str()) & FILE_ATTRIBUTE_HIDDEN);
  const std::string h = File("hidden\\h.jpg");
  Folder("empty");
  // Listed already: d.jpg with other Latin capitals, and one picture of
  // another folder.
  const std::string dUpper = root_ / "D.JPG";
  Listed(dUpper);
  const std::string other = File("y.jpg\\g.png");
  Listed(other);

  BoxAnswerer boxes;
  ScanFolder(parts_, PathText(root_.Path()));

  EXPECT_EQ(Sorted(Rows()), Sorted({dUpper, other, a, x, b, sunset, jpe, jfif, e, f, h}));
  EXPECT_EQ(parts_.Session.statedCount, 11);
  EXPECT_EQ(HeldPaths(parts_.Session), Rows());
  EXPECT_TRUE(parts_.Session.modified);

  // The walk meets a folder's entries in the order of their names, letter
  // case aside: NTFS keeps them so, and Wine sorts them alike. Its last
  // picture is the Cyrillic name, after "y.jpg" and all within it.
  EXPECT_EQ(Selected(), sunset) << "the entry added last is selected";
}

// A file that fails the test of a usable file stops the walk for its box;
// the box's modal loop may repaint the window, which then shows the entry
// added last, as it would have been selected after every add.
TEST_F(FolderImport, ABoxOnTheWayFindsTheEntryAddedLastSelected) {
  for (const char* name : {"a1.jpg", "a2.jpg", "a3.jpg", "a4.jpg"}) File(name);
  SetFileDate(root_ / "a3.jpg", 1975, 6, 1);
  std::string selectedAtBox = "(no box)";
  BoxAnswerer boxes({MissingFileBox()}, [&](const SeenBox&) { selectedAtBox = Selected(); });
  ScanFolder(parts_, PathText(root_.Path()));

  // The walk meets the names in their order (NTFS's, and Wine's alike).
  EXPECT_EQ(selectedAtBox, root_ / "a2.jpg");
  EXPECT_EQ(Selected(), root_ / "a4.jpg");
}

TEST_F(FolderImport, ACyrillicFolderIsWalkedLikeAnyOther) {
  const std::string folder = root_ / "Мои картинки";
  if (!CreateDirectoryA(folder.c_str(), nullptr))
    GTEST_SKIP() << "this Wine cannot make a folder with a Cyrillic name (error " << GetLastError()
                 << "): it maps non-ASCII names only with a ru_RU.UTF-8 locale";
  const std::string picture = folder + "\\Лето.jpg";
  WriteBytes(picture, "not read");
  BoxAnswerer boxes;
  ScanFolder(parts_, PathText(root_.Path()));
  EXPECT_EQ(Rows(), std::vector<std::string>{picture});
}

TEST_F(FolderImport, AnEmptyTreeAddsNothingAndSaysNothing) {
  Folder("a");
  Folder("a\\b");
  File("a\\b\\notes.txt");
  BoxAnswerer boxes;
  ScanFolder(parts_, PathText(root_.Path()));
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(parts_.Session.modified);
  EXPECT_EQ(ListGetCurSel(parts_.ListBox), LB_ERR);
}

TEST_F(FolderImport, StopsAtTheBoundOfTheListWithOneMessage) {
  std::vector<std::string> pictures;
  for (int i = 0; i < MaxPictures + 30; ++i) pictures.push_back(File("p" + std::to_string(i) + ".jpg"));
  BoxAnswerer boxes({ListFullBox()});
  ScanFolder(parts_, PathText(root_.Path()));

  EXPECT_EQ(parts_.Session.statedCount, MaxPictures);
  EXPECT_EQ(Rows().size(), static_cast<size_t>(MaxPictures));
  EXPECT_TRUE(parts_.Session.modified);
}

TEST_F(FolderImport, AFullListTakesNoMoreButItsOwnPicturesAreNoNews) {
  // The list is full with the pictures of this very folder.
  std::vector<std::string> pictures;
  for (int i = 0; i < MaxPictures; ++i) Listed(File("p" + std::to_string(i) + ".jpg"));
  {
    BoxAnswerer boxes;
    ScanFolder(parts_, PathText(root_.Path()));
  }
  File("zz new.jpg");
  BoxAnswerer boxes({ListFullBox()});
  ScanFolder(parts_, PathText(root_.Path()));
  EXPECT_EQ(parts_.Session.statedCount, MaxPictures);
  EXPECT_FALSE(parts_.Session.modified);
}

TEST_F(FolderImport, LinksBackToTheTreeDoNotMakeTheWalkGoRound) {
  // Under Wine the links are symbolic links made by the machine: Wine
  // marks them as reparse points but gives no reparse tag, so here it is
  // the walk's own record of the folders it has been in that stops it.
  const std::string loop = FixturePath("trees\\loop\\");
  BoxAnswerer boxes;
  ScanFolder(parts_, PathText(loop));
  EXPECT_EQ(Sorted(Rows()), Sorted({loop + "p.jpg", loop + "sub\\q.jpg"}));
}

TEST_F(FolderImport, ATreeDeeperThanThePathLimitIsWalkedWholeAndItsDeepFilesReported) {
  // The fixture's deepest picture lies in a folder past the path limit:
  // only the wide calls reach it, and the list could not open it.
  const std::string deep = FixturePath("trees\\deep\\");
  BoxAnswerer boxes({SkippedBox(1, 0, {L"deepest.jpg"})});
  ScanFolder(parts_, PathText(deep));
  EXPECT_EQ(Rows(), std::vector<std::string>{deep + "shallow.jpg"});
}

TEST_F(FolderImport, FilesWhosePathsTheAnsiCallsCannotTakeAreSkippedWithOneBox) {
  // Seven pictures of 260 to 296 characters in a folder that is not too
  // long itself, beside one of 259: one box for the seven, naming the
  // first five as the walk met them, and nothing of them in the list.
  const std::string fits = FileAtLength(root_.Path(), MAX_PATH - 1, "fits.jpg");
  // Each in a folder of its own, k0 to k6, which the walk meets in the
  // order of their names (NTFS's, and Wine's alike).
  for (int i = 0; i < 7; ++i)
    FileAtLength(Folder("k" + std::to_string(i)), MAX_PATH + i * 6, "long" + std::to_string(i) + ".jpg");
  const std::vector<std::wstring> met = {L"long0.jpg", L"long1.jpg", L"long2.jpg", L"long3.jpg", L"long4.jpg"};
  BoxAnswerer boxes({SkippedBox(7, 0, met, true)});
  ScanFolder(parts_, PathText(root_.Path()));
  EXPECT_EQ(Rows(), std::vector<std::string>{fits});
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].owner, parts_.Main);
}

TEST_F(FolderImport, NamesOutsideTheCodePageAreListedByTheirShortNamesOrSkipped) {
  // Windows-1251 has Ё but neither é nor the Japanese letters. Such a name
  // is held by the short name the system gives it, which opens the same
  // file through the ANSI calls, and shown by its own name, which the
  // picture keeps; a name without one cannot be listed.
  const std::wstring folder = Wide(root_.Path());
  const std::wstring names[] = {L"caf\u00e9.jpg", L"\u65e5\u672c.jpg", L"\u0401\u043b\u043a\u0430.jpg",
                                L"caf\u00e9 d\u00e9j\u00e0.jfif"};
  for (const std::wstring& name : names) WriteBytesWide(folder + name, "the picture " + std::to_string(name.size()));
  std::vector<std::string> expected = {root_ / "Ёлка.jpg"};
  std::vector<std::wstring> shownExpected = {folder + names[2]}, skipped;
  for (const std::wstring& name : {names[0], names[1]}) {
    const std::wstring shortName = ShortNameOf(folder + name);
    if (shortName.empty()) {
      skipped.push_back(name);
    } else {
      expected.push_back(root_.Path() + std::string(shortName.begin(), shortName.end()));
      shownExpected.push_back(folder + name);
    }
  }
  // A short name has three letters of extension: ".JFI" would be listed,
  // and then shown, as a bitmap. The picture is skipped with its reason.
  skipped.push_back(names[3]);
  std::vector<ExpectedBox> boxes;
  if (!skipped.empty()) boxes.push_back(SkippedBox(0, static_cast<int>(skipped.size()), skipped));
  BoxAnswerer answerer(boxes);
  ScanFolder(parts_, PathText(root_.Path()));
  std::vector<std::string> held;
  std::vector<std::wstring> shown, kept;
  for (const Picture& picture : parts_.Session.rotation.pictures) {
    held.push_back(picture.path);
    shown.push_back(PictureName(picture));
    if (!picture.fullName.empty()) kept.push_back(picture.fullName);
  }
  EXPECT_EQ(Sorted(held), Sorted(expected));
  for (const std::string& path : held) {
    EXPECT_EQ(path.find('?'), std::string::npos) << path;
    EXPECT_TRUE(ReadBytes(path).starts_with("the picture ")) << path << " opens no file";
  }
  std::sort(shown.begin(), shown.end());
  std::sort(shownExpected.begin(), shownExpected.end());
  EXPECT_TRUE(shown == shownExpected);
  EXPECT_EQ(kept.size(), shownExpected.size() - 1) << "the name the code page spells keeps no full name";
  // The rows show the names as the pictures' own.
  std::vector<std::wstring> rows;
  for (int row = 0; row < ListGetCount(parts_.ListBox); ++row) {
    wchar_t text[MAX_PATH] = {};
    SendMessageW(parts_.ListBox, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    rows.push_back(text);
  }
  std::sort(rows.begin(), rows.end());
  EXPECT_TRUE(rows == shownExpected);
}

TEST(AnsiNameOf, TheOwnNameWhereItSurvivesTheCodePageElseTheShortName) {
  const struct {
    std::wstring name, shortName;
    std::optional<std::string> listed;
  } cases[] = {
      {L"a.jpg", L"", "a.jpg"},
      {L"Long name.jpeg", L"LONGNA~1.JPE", "Long name.jpeg"},
      {L"\u0401\u043b\u043a\u0430.jpg", L"", "Ёлка.jpg"},
      {L"caf\u00e9.jpg", L"CAFE~1.JPG", "CAFE~1.JPG"},
      {L"caf\u00e9.jpg", L"", std::nullopt},  // no best fit: "cafe.jpg" would be another file
      {L"\u65e5\u672c.jpg", L"", std::nullopt},
      {L"\u65e5\u672c.jpg", L"\u65e5~1.JPG", std::nullopt},  // a short name outside it too
  };
  for (const auto& c : cases)
    EXPECT_EQ(AnsiNameOf(c.name, c.shortName), c.listed) << std::string(c.shortName.begin(), c.shortName.end());
}

TEST_F(FolderImport, AMissingFolderIsSkippedSilently) {
  BoxAnswerer boxes;
  ScanFolder(parts_, PathText(root_ / "gone\\"));
  ScanFolder(parts_, PathText(root_ / "con\\"));
  EXPECT_TRUE(Rows().empty());
}

TEST(FolderAlias, JunctionsSymbolicLinksAndMountedVolumesAreNotWalkedInto) {
  const DWORD folder = FILE_ATTRIBUTE_DIRECTORY, reparse = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  const struct {
    DWORD attributes, tag;
    bool alias;
  } cases[] = {
      {folder, 0, false},
      {folder, IO_REPARSE_TAG_MOUNT_POINT, false},  // the tag counts only on a reparse point
      {reparse, IO_REPARSE_TAG_MOUNT_POINT, true},  // a junction or a mounted volume
      {reparse, IO_REPARSE_TAG_SYMLINK, true},
      {reparse, 0x9000601A, false},  // a cloud file placeholder: a real folder
      {reparse, 0x80000013, false},  // deduplicated data
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsFolderAlias(c.attributes, c.tag), c.alias) << std::hex << c.attributes << " " << c.tag;
}
