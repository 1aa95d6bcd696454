// The folder import of the real window through the system's real folder
// chooser: the test finds the chosen folder in the chooser's tree, selects
// it and clicks OK, as a user does.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/platform/path_names.h"
#include "res/resource.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/temp_folder.h"
#include "support/test_groups.h"

namespace {

const char kQuestion[] = "Были проведены изменения.\rСохранить ?";
const char kChooserTitle[] = "Укажите каталог для добавления фоновых изображений:";

// The chooser's tree in the program's process: the item texts are read
// through memory of that process, as the tree answers only there.
class RemoteTree {
 public:
  RemoteTree(DWORD processId, HWND tree)
      : tree_(tree), process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId)) {
    if (process_.Get())
      room_ = static_cast<char*>(VirtualAllocEx(process_.Get(), nullptr, 4096, MEM_COMMIT, PAGE_READWRITE));
  }
  ~RemoteTree() {
    if (room_) VirtualFreeEx(process_.Get(), room_, 0, MEM_RELEASE);
  }
  bool Usable() const { return room_ != nullptr; }

  std::string Text(HTREEITEM item) const {
    TVITEMA query = {};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = room_ + 512;
    query.cchTextMax = 1024;
    if (!WriteProcessMemory(process_.Get(), room_, &query, sizeof query, nullptr)) return {};
    if (!Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(room_))) return {};
    char text[1025] = {};
    ReadProcessMemory(process_.Get(), room_ + 512, text, 1024, nullptr);
    return text;
  }
  HTREEITEM Root() const { return Item(TVGN_ROOT, nullptr); }
  // The item's children, after the tree was asked to show them.
  std::vector<HTREEITEM> Children(HTREEITEM item) const {
    Send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    std::vector<HTREEITEM> children;
    for (HTREEITEM child = Item(TVGN_CHILD, item); child; child = Item(TVGN_NEXT, child)) children.push_back(child);
    return children;
  }
  void Select(HTREEITEM item) const { Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)); }
  // The texts of the selected item and of those above it, the root first.
  std::vector<std::string> SelectedChain() const {
    std::vector<std::string> chain;
    for (HTREEITEM item = Item(TVGN_CARET, nullptr); item; item = Item(TVGN_PARENT, item))
      chain.insert(chain.begin(), Text(item));
    return chain;
  }

 private:
  HTREEITEM Item(WPARAM relation, HTREEITEM from) const {
    return reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
  }
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(tree_, message, wParam, lParam, SMTO_NORMAL, 10000, &result);
    return static_cast<LRESULT>(result);
  }
  HWND tree_;
  ProcessHandle process_;
  char* room_ = nullptr;
};

bool SameName(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// The item of a folder path (drive letter first): the drive is the item
// named "... (C:)" below one of the desktop's items, then one item per
// name.
HTREEITEM FindFolder(const RemoteTree& tree, const std::string& folder) {
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t end; (end = folder.find('\\', start)) != std::string::npos; start = end + 1)
    names.push_back(folder.substr(start, end - start));
  if (start < folder.size()) names.push_back(folder.substr(start));
  if (names.empty()) return nullptr;
  const std::string drive = "(" + names[0] + ")";
  HTREEITEM current = nullptr;
  for (HTREEITEM top : tree.Children(tree.Root())) {
    for (HTREEITEM child : tree.Children(top)) {
      const std::string text = tree.Text(child);
      if (text.size() >= drive.size() && SameName(text.substr(text.size() - drive.size()), drive)) current = child;
    }
    if (current) break;
  }
  for (size_t i = 1; current && i < names.size(); ++i) {
    HTREEITEM next = nullptr;
    for (HTREEITEM child : tree.Children(current))
      if (SameName(tree.Text(child), names[i])) next = child;
    current = next;
  }
  return current;
}

HWND WaitForChooser(WindowRun& run) {
  HWND found = nullptr;
  run.WaitUntil(
      [&] {
        for (HWND window : run.Windows("#32770"))
          if (FindWindowExA(window, nullptr, "SysTreeView32", nullptr)) found = window;
        return found != nullptr;
      },
      10000);
  return found;
}

class ImportWindow : public ::testing::Test {
 protected:
  // Selects the folder (with its final backslash) in the chooser's tree and
  // clicks OK; returns once the import is done.
  static void Choose(WindowRun& run, HWND chooser, const std::string& folder) {
    RemoteTree tree(run.ProcessId(), FindWindowExA(chooser, nullptr, "SysTreeView32", nullptr));
    ASSERT_TRUE(tree.Usable());
    HTREEITEM item = FindFolder(tree, folder.substr(0, folder.size() - 1));
    ASSERT_NE(item, nullptr) << "the chooser shows no item for " << folder;
    tree.Select(item);
    ASSERT_TRUE(ClickOn(GetDlgItem(chooser, IDOK)));
    ASSERT_TRUE(run.WaitUntil([&] { return !IsWindow(chooser); }, 10000));
    ASSERT_TRUE(run.Settle());
  }
  // Imports the folder through the chooser opened by the browse button,
  // the chooser kept off the window: on a composing desktop closing it
  // repaints nothing, and no repaint may stand in for the preview's own
  // request.
  static void ImportBesideTheWindow(WindowRun& run, const std::string& folder) {
    SetWindowPos(run.MainWindow(), nullptr, 470, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(run.Settle());
    ASSERT_TRUE(ClickOn(run.Control(IDC_BROWSE)));
    HWND chooser = WaitForChooser(run);
    ASSERT_NE(chooser, nullptr) << "the folder chooser did not open";
    SetWindowPos(chooser, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(run.Settle());
    RECT overlap, chooserRect = WindowRect(chooser), mainRect = WindowRect(run.MainWindow());
    ASSERT_FALSE(IntersectRect(&overlap, &chooserRect, &mainRect)) << "the chooser does not fit beside the window";
    Choose(run, chooser, folder);
  }
  // A JPEG picture where the name makes one (the import shows the picture
  // it selects last), else a bitmap.
  std::string Picture(const std::string& name) {
    if (path::IsJpegName(name)) return folder_.CopyFixture("colour.jpg", name);
    return folder_.AddFile(name, TinyBitmap());
  }
  void Folder(const std::string& name) { ASSERT_TRUE(CreateDirectoryA((folder_ / name).c_str(), nullptr)); }
  ProgramFolder folder_;
};

}  // namespace

TEST_F(ImportWindow, TheChosenFoldersJpegFilesAreAddedAndTheLastOneSelected) {
  Folder("pictures");
  const std::string root = folder_ / "pictures\\";
  const std::string a = Picture("pictures\\a.JPG"), x = Picture("pictures\\xjpg");
  Picture("pictures\\d.jpg");
  const std::string b = Picture("pictures\\b.jpeg");
  Picture("pictures\\c.bmp");
  Folder("pictures\\y.jpg");
  const std::string e = Picture("pictures\\y.jpg\\e.jpg");
  Folder("pictures\\hidden");
  ASSERT_TRUE(SetFileAttributesA((root + "hidden").c_str(), FILE_ATTRIBUTE_HIDDEN));
  const std::string h = Picture("pictures\\hidden\\h.jpg");
  const std::string listed = root + "D.JPG";  // d.jpg, listed already with other capitals
  folder_.WriteIni(SettingsText({.names = {listed}, .shown = "0"}));

  WindowRun run(folder_, {.boxes = {SaveQuestionBox(IDYES)}});
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_TRUE(ClickOn(run.Control(IDC_BROWSE)));
  HWND chooser = WaitForChooser(run);
  ASSERT_NE(chooser, nullptr) << "the folder chooser did not open";
  EXPECT_EQ(GetWindow(chooser, GW_OWNER), run.MainWindow());
  Choose(run, chooser, root);
  if (HasFatalFailure()) return;

  std::vector<std::string> expected = {listed, a, b, x, e, h};
  std::vector<std::string> rows = run.ListRows();
  std::sort(expected.begin(), expected.end());
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, expected);
  EXPECT_TRUE(run.Boxes().empty()) << "a listed picture is skipped without a word";

  // The walk meets a folder's entries in the order of their names, letter
  // case aside (NTFS keeps them so, and Wine sorts them alike): e.jpg in
  // y.jpg comes last.
  const int selected = run.Selection();
  ASSERT_GE(selected, 0);
  EXPECT_EQ(run.ListRows()[static_cast<size_t>(selected)], e);

  // The import is a change of the list: closing asks to save it.
  EXPECT_EQ(run.Close(), 0u);
  ASSERT_EQ(run.Boxes().size(), 1u);
  EXPECT_EQ(run.Boxes()[0].text, kQuestion);
  const std::string ini = folder_.ReadIni();
  for (const std::string& path : {a, x, e, h}) EXPECT_NE(ini.find("=" + path + "\r\n"), std::string::npos) << path;
}

// After an import the highlighted row, the path edit and the preview name
// the same picture: the one the install command would install.
TEST_F(ImportWindow, ThePreviewShowsThePictureTheImportSelected) {
  Folder("pictures");
  const std::string root = folder_ / "pictures\\";
  const std::string added = Picture("pictures\\new.jpg");
  const std::string earlier = Picture("earlier.bmp");
  folder_.WriteIni(SettingsText({.names = {earlier}, .shown = "0"}));

  WindowRun run(folder_, {.boxes = {SaveQuestionBox(IDNO)}});
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_TRUE(run.SelectRow(0));
  ASSERT_EQ(ControlText(run.Control(0)), "[" + earlier + "]");
  ImportBesideTheWindow(run, root);
  if (HasFatalFailure()) return;

  const std::vector<std::string> rows = run.ListRows();
  const int selected = run.Selection();
  ASSERT_GE(selected, 0);
  EXPECT_EQ(rows[static_cast<size_t>(selected)], added);
  EXPECT_EQ(run.PathText(), added);
  EXPECT_EQ(ControlText(run.Control(0)), "[" + added + "]") << "the preview still shows the earlier picture";
  EXPECT_TRUE(run.Boxes().empty());
  EXPECT_EQ(run.Close(), 0u);
}

// The picture the import selected cannot be shown: its one box, and then
// the row, the path edit and the preview's caption still name it, so the
// install command would install what the user sees named.
TEST_F(ImportWindow, APictureTheImportSelectedThatFailsGivesItsOneBoxAndStaysSelected) {
  Folder("pictures");
  const std::string root = folder_ / "pictures\\";
  const std::string added = folder_.AddFile("pictures\\new.jpg", "\xFF\xD8 no picture after the start marker");
  const std::string earlier = Picture("earlier.bmp");
  folder_.WriteIni(SettingsText({.names = {earlier}, .shown = "0"}));

  WindowRun run(folder_, {.boxes = {PictureFailureBox(added, kDamagedPicture), SaveQuestionBox(IDNO)}});
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_TRUE(run.SelectRow(0));
  ImportBesideTheWindow(run, root);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(run.WaitUntil([&] { return run.Boxes().size() == 1; }, 10000)) << "the damaged picture gave no box";
  ASSERT_TRUE(run.Settle());

  const std::vector<std::string> rows = run.ListRows();
  const int selected = run.Selection();
  ASSERT_GE(selected, 0);
  EXPECT_EQ(rows[static_cast<size_t>(selected)], added);
  EXPECT_EQ(run.PathText(), added);
  EXPECT_EQ(ControlText(run.Control(0)), "[" + added + "]");
  EXPECT_EQ(run.Boxes().size(), 1u) << "the failure was reported more than once";
  EXPECT_EQ(run.Close(), 0u);
}

GROUPED_TEST_F(kAlsoUnderCodePage1252, ImportWindow, WhatTheListCouldNotOpenIsToldInOneBoxOverTheMainWindow) {
  // Three pictures whose paths the ANSI calls cannot take, beside one they
  // can: one box after the walk, owned by the main window, not one
  // "missing" box a file. One name holds a letter of the system's code
  // page outside ASCII ("ё" under 1251, "é" under 1252): the box shows it
  // as the file system names it, beside the program's Russian (the test
  // runs under 1252 too).
  Folder("pictures");
  const std::string root = folder_ / "pictures\\";
  const std::string a = Picture("pictures\\a.jpg");
  const std::string letter = GetACP() == 1252 ? "\xE9" : "\xB8";
  // Each in a folder of its own, k0 to k2, which the walk meets in the
  // order of their names (NTFS's, and Wine's alike).
  std::vector<std::wstring> skipped;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "long" + (i == 1 ? letter : std::string()) + std::to_string(i) + ".jpg";
    Folder("pictures\\k" + std::to_string(i));
    FileAtLength(root + "k" + std::to_string(i) + "\\", MAX_PATH + 10 * i, name);
    skipped.push_back(Wide(name));
  }
  std::wstring expected = Wide(1251, "Не все найденные изображения добавлены в список.\rПропущено файлов: 3.\r"
                                     "Путь длиннее 259 знаков: 3.\r\r");
  for (const std::wstring& name : skipped) expected += name + L"\r";
  ASSERT_NE(expected.find(GetACP() == 1252 ? L"long\u00E91.jpg" : L"long\u04511.jpg"), std::wstring::npos);
  folder_.WriteIni(kDefaultSettingsText);

  HWND owner = nullptr;
  std::wstring shown;
  ProgramRun* self = nullptr;
  WindowRun run(folder_, {.boxes = {SkippedBox(3, 0, skipped), SaveQuestionBox(IDNO)},
                          .onBox = [&](const BoxSeen& box) {
                            if (owner) return;
                            owner = box.owner;
                            if (HWND seen = self ? FindBoxOfProcess(self->ProcessId()) : nullptr)
                              shown = ShownText(GetDlgItem(seen, 0xFFFF));
                          }});
  self = &run;
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_TRUE(ClickOn(run.Control(IDC_BROWSE)));
  HWND chooser = WaitForChooser(run);
  ASSERT_NE(chooser, nullptr) << "the folder chooser did not open";
  Choose(run, chooser, root);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(run.WaitUntil([&] { return run.Boxes().size() == 1; }));
  EXPECT_EQ(owner, run.MainWindow());
  EXPECT_EQ(shown, expected) << Utf8(shown);
  EXPECT_EQ(run.ListRows(), std::vector<std::string>{a});
  EXPECT_EQ(run.Close(), 0u);
}

// The chooser's words above its tree are the program's: read as the screen
// shows them, they are the Russian text under any code page (the test runs
// under 1252 too).
GROUPED_TEST_F(kAlsoUnderCodePage1252, ImportWindow, TheChooserAsksForTheFolderInTheProgramsWords) {
  folder_.WriteIni(kDefaultSettingsText);
  WindowRun run(folder_);
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_TRUE(ClickOn(run.Control(IDC_BROWSE)));
  HWND chooser = WaitForChooser(run);
  ASSERT_NE(chooser, nullptr) << "the folder chooser did not open";
  std::vector<std::wstring> texts;
  std::string shown;
  for (HWND child = GetWindow(chooser, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    texts.push_back(ShownText(child));
    shown += " \"" + Utf8(texts.back()) + "\"";
  }
  EXPECT_EQ(std::count(texts.begin(), texts.end(), Wide(1251, kChooserTitle)), 1) << "the chooser shows" << shown;
  ASSERT_TRUE(ClickOn(GetDlgItem(chooser, IDCANCEL)));
  ASSERT_TRUE(run.WaitUntil([&] { return !IsWindow(chooser); }, 10000));
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}

// The names of a folder's path below its drive: "C:\\a\\b\\" gives a, b.
std::vector<std::string> NamesBelowTheDrive(const std::string& folder) {
  std::vector<std::string> names;
  size_t start = folder.find('\\');
  for (size_t end; start != std::string::npos && (end = folder.find('\\', start + 1)) != std::string::npos;
       start = end)
    names.push_back(folder.substr(start + 1, end - start - 1));
  if (start != std::string::npos && start + 1 < folder.size()) names.push_back(folder.substr(start + 1));
  return names;
}

// Whether the chooser's selection ends with the folder's names, drive
// first: "... (C:)", then each name below it.
std::string SelectionProblem(const std::vector<std::string>& chain, const std::string& folder) {
  std::vector<std::string> names = NamesBelowTheDrive(folder);
  std::string shown;
  for (const std::string& text : chain) shown += " > " + text;
  const std::string drive = "(" + folder.substr(0, 2) + ")";
  if (chain.size() < names.size() + 1) return "the chooser selects" + shown;
  const size_t first = chain.size() - names.size();
  const std::string& driveText = chain[first - 1];
  if (driveText.size() < drive.size() || !SameName(driveText.substr(driveText.size() - drive.size()), drive))
    return "the chooser selects" + shown;
  for (size_t i = 0; i < names.size(); ++i)
    if (!SameName(chain[first + i], names[i])) return "the chooser selects" + shown;
  return {};
}

// The chooser opens where a user's pictures are: at the folder of the last
// import in this run, and before any at the user's Pictures folder, not
// at the desktop six levels above.
TEST_F(ImportWindow, TheChooserOpensAtTheLastImportElseAtThePicturesFolder) {
  wchar_t pictures[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_MYPICTURES, nullptr, SHGFP_TYPE_CURRENT, pictures), S_OK);
  std::string picturesFolder;
  for (const wchar_t* c = pictures; *c; ++c) {
    ASSERT_LT(*c, 0x80) << "a Pictures folder in plain letters";
    picturesFolder += static_cast<char>(*c);
  }
  Folder("first");
  Folder("first\\second");
  const std::string chosen = folder_ / "first\\second\\";
  folder_.WriteIni(kDefaultSettingsText);
  WindowRun run(folder_);
  ASSERT_TRUE(run.WaitUntilReady());
  auto openChooser = [&] {
    EXPECT_TRUE(ClickOn(run.Control(IDC_BROWSE)));
    return WaitForChooser(run);
  };
  auto selection = [&](HWND chooser) {
    RemoteTree tree(run.ProcessId(), FindWindowExA(chooser, nullptr, "SysTreeView32", nullptr));
    EXPECT_TRUE(tree.Usable());
    return tree.SelectedChain();
  };

  HWND chooser = openChooser();
  ASSERT_NE(chooser, nullptr) << "the folder chooser did not open";
  EXPECT_EQ(SelectionProblem(selection(chooser), picturesFolder), "");
  Choose(run, chooser, chosen);
  if (HasFatalFailure()) return;

  chooser = openChooser();
  ASSERT_NE(chooser, nullptr) << "the folder chooser did not open";
  EXPECT_EQ(SelectionProblem(selection(chooser), chosen.substr(0, chosen.size() - 1)), "");
  ASSERT_TRUE(ClickOn(GetDlgItem(chooser, IDCANCEL)));
  ASSERT_TRUE(run.WaitUntil([&] { return !IsWindow(chooser); }, 10000));
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty()) << "nothing imported, nothing asked";
}

// The folder of the last import is kept with the list: the editor opened
// again opens the chooser there, and at the user's Pictures folder once
// that folder is gone.
TEST_F(ImportWindow, TheChooserReopensAtTheKeptFolderOrWhereItIsGoneAtThePicturesFolder) {
  wchar_t pictures[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_MYPICTURES, nullptr, SHGFP_TYPE_CURRENT, pictures), S_OK);
  const std::string picturesFolder(pictures, pictures + lstrlenW(pictures));
  Folder("kept");
  Folder("kept\\inner");
  const std::string picture = Picture("kept\\inner\\a.jpg");
  const std::string kept = folder_ / "kept\\inner";
  folder_.WriteIni(kDefaultSettingsText);
  // The chooser's selection when it opens (then cancelled).
  const auto selectionAtOpening = [&](WindowRun& run) {
    std::vector<std::string> chain;
    EXPECT_TRUE(ClickOn(run.Control(IDC_BROWSE)));
    HWND chooser = WaitForChooser(run);
    EXPECT_NE(chooser, nullptr) << "the folder chooser did not open";
    if (!chooser) return chain;
    chain = RemoteTree(run.ProcessId(), FindWindowExA(chooser, nullptr, "SysTreeView32", nullptr)).SelectedChain();
    EXPECT_TRUE(ClickOn(GetDlgItem(chooser, IDCANCEL)));
    EXPECT_TRUE(run.WaitUntil([&] { return !IsWindow(chooser); }, 10000));
    return chain;
  };
  {
    WindowRun run(folder_, {.boxes = {SaveQuestionBox(IDYES)}});
    ASSERT_TRUE(run.WaitUntilReady());
    ASSERT_TRUE(ClickOn(run.Control(IDC_BROWSE)));
    HWND chooser = WaitForChooser(run);
    ASSERT_NE(chooser, nullptr) << "the folder chooser did not open";
    Choose(run, chooser, kept + "\\");
    if (HasFatalFailure()) return;
    EXPECT_EQ(run.ListRows(), std::vector<std::string>{picture});
    EXPECT_EQ(run.Close(), 0u);
  }
  const std::string keptLine = "[Unicode]\r\nSelDir=" + kept + "\r\n";
  EXPECT_EQ(folder_.ReadIni(), SettingsText({.names = {picture}, .shown = "0"}) + keptLine);
  {
    WindowRun run(folder_);
    ASSERT_TRUE(run.WaitUntilReady());
    EXPECT_EQ(SelectionProblem(selectionAtOpening(run), kept), "");
    EXPECT_EQ(run.Close(), 0u);
    EXPECT_TRUE(run.Boxes().empty());
  }
  ASSERT_TRUE(DeleteFileA(picture.c_str()));
  ASSERT_TRUE(RemoveDirectoryA(kept.c_str()));
  folder_.WriteIni(SettingsText({}) + keptLine);
  {
    WindowRun run(folder_);
    ASSERT_TRUE(run.WaitUntilReady());
    EXPECT_EQ(SelectionProblem(selectionAtOpening(run), picturesFolder), "");
    EXPECT_EQ(run.Close(), 0u);
    EXPECT_TRUE(run.Boxes().empty());
  }
}

TEST_F(ImportWindow, CancellingTheChooserImportsNothing) {
  Picture("a.jpg");
  folder_.WriteIni(kDefaultSettingsText);
  WindowRun run(folder_);
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_TRUE(ClickOn(run.Control(IDC_BROWSE)));
  HWND chooser = WaitForChooser(run);
  ASSERT_NE(chooser, nullptr);
  ASSERT_TRUE(ClickOn(GetDlgItem(chooser, IDCANCEL)));
  ASSERT_TRUE(run.WaitUntil([&] { return !IsWindow(chooser); }, 10000));
  ASSERT_TRUE(run.Settle());
  EXPECT_TRUE(run.ListRows().empty());
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty()) << "nothing changed, nothing asked";
}


// The import takes the names of every format the program shows, in any
// case, and leaves bitmaps out; what a file holds plays no part.
TEST_F(ImportWindow, TheImportTakesJpegPngGifAndWebpNamesInAnyCaseAndNoBitmap) {
  Folder("tree");
  const std::string root = folder_ / "tree\\";
  Folder("tree\\deeper.png");
  const std::vector<std::string> taken = {
      folder_.CopyFixture("colour.jpg", "tree\\a.jpg"),
      folder_.CopyFixture("colour.jpg", "tree\\b.JPEG"),
      folder_.CopyFixture("formats\\png_rgb.png", "tree\\c.png"),
      folder_.CopyFixture("formats\\png_rgba.png", "tree\\D.PNG"),
      folder_.CopyFixture("formats\\gif_still.gif", "tree\\e.gif"),
      folder_.CopyFixture("formats\\gif_animated.gif", "tree\\F.Gif"),
      folder_.CopyFixture("formats\\webp_lossy.webp", "tree\\g.webp"),
      folder_.CopyFixture("formats\\webp_lossless.webp", "tree\\deeper.png\\H.WebP"),
      folder_.CopyFixture("formats\\png_rgb.png", "tree\\deeper.png\\i.jfif"),
  };
  folder_.AddFile("tree\\j.bmp", TinyBitmap());
  folder_.AddFile("tree\\K.BMP", TinyBitmap());
  folder_.CopyFixture("formats\\png_rgb.png", "tree\\png-as-bitmap.bmp");
  folder_.CopyFixture("formats\\webp_lossy.webp", "tree\\l.web");
  folder_.CopyFixture("formats\\gif_still.gif", "tree\\m.gif.txt");
  folder_.WriteIni(SettingsText({.names = {}, .shown = ""}));

  WindowRun run(folder_, {.boxes = {SaveQuestionBox(IDNO)}});
  ASSERT_TRUE(run.WaitUntilReady());
  ImportBesideTheWindow(run, root);
  if (HasFatalFailure()) return;

  std::vector<std::string> expected = taken, rows = run.ListRows();
  std::sort(expected.begin(), expected.end());
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, expected);
  EXPECT_TRUE(run.Boxes().empty());
  EXPECT_EQ(run.Close(), 0u);
}
