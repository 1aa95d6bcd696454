// Pictures that cannot be shown, met by the window-less run of the real
// Murivo.exe: hostile and damaged JPEG files, text under a picture's name,
// devices, broken bitmaps, and missing pictures by the hundred. Each ends
// in its box or a picture, is named once with the question whether to
// take it off the list (answered No: it stays, shown), and the run goes on
// to the next picture.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "support/damaged_jpegs.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/whole_files.h"
#include "support/window_less_runs.h"

namespace {

// The arithmetic-coded progressive fixture declaring 9440 x 9440 pixels,
// its last scan repeated up to 490 scans: 5 KB that cost minutes of decoding
// where the decode's work is not bounded.
std::string WorkBoundFile() { return JpegWithSize(JpegWithScans(490, "arithmetic.jpg"), 9440, 9440); }

TEST(FaultSuite, HostilePicturesEndInTheirBoxOrAPicture) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  std::vector<DamagedJpeg> pictures = {{"work bound", WorkBoundFile()}};
  for (DamagedJpeg& damaged : FewDamagedJpegs()) pictures.push_back(std::move(damaged));
  int tried = 0, crashes = 0, hangs = 0, lost = 0, pictured = 0, reported = 0;
  for (const auto& [name, bytes] : pictures) {
    SCOPED_TRACE(name);
    ++tried;
    KeepOnly(folder, {});
    const std::string picture = folder.AddFile("picture.jpg", bytes);
    folder.WriteIni(SettingsText({.frequence = 0, .lastChange = 0, .names = {picture}, .shown = "0"}));
    Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += ended.hangs;
    const bool own = EndedInItsOwnWay(ended);
    EXPECT_TRUE(own) << "exit code " << ended.exitCode;
    crashes += !own;
    // Told and answered, a picture that cannot be shown ends the run as
    // one that changed nothing.
    EXPECT_EQ(ended.exitCode, 0u);
    if (ended.boxes.empty()) {
      ++pictured;
      const bool wallpaperWhole = WholeBitmap(ReadBytes(folder.WallpaperPath()));
      EXPECT_TRUE(wallpaperWhole);
      lost += !wallpaperWhole;
    } else {
      ++reported;
      EXPECT_EQ(ended.boxes.size(), 1u);
      EXPECT_EQ(KindOf(ended.boxes.back()), WindowLessKind::kPictureQuestion) << ended.boxes.back().text;
      EXPECT_EQ(ended.boxes.back().text.rfind(kPictureFailureHead + picture + "\r", 0), 0u) << ended.boxes.back().text;
    }
    if (name == "work bound") {
      ASSERT_EQ(ended.boxes.size(), 1u);
      EXPECT_EQ(ended.boxes[0].text, PictureFailureText(picture, kTooLargePicture, true));
    }
    const bool settingsWhole = WholeSettings(folder.ReadIni()).has_value();
    EXPECT_TRUE(settingsWhole);
    lost += !settingsWhole;
  }
  std::printf("hostile pictures: %d became the wallpaper, %d were named as pictures that cannot be shown\n",
              pictured, reported);
  PrintFigures("hostile pictures", tried, crashes, hangs, lost);
}

// A picture that cannot be shown: a text file under a JPEG name.
std::string BrokenJpeg() { return "This is a letter, not a picture.\r\n"; }

TEST(FaultSuite, ThePictureThatCannotBeShownIsSkippedInTheSameRun) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string broken = folder.AddFile("broken.jpg", BrokenJpeg());
  const std::string good = folder.AddFile("good.bmp", TinyBitmap());
  int tried = 0, crashes = 0, hangs = 0, lost = 0, skipped = 0;
  // Ten draws among the two; the good one shown, so the broken one is the
  // cycle's last (it fails, and the new cycle's next picture is the good
  // one); a new cycle, which always begins with the first; then runs one
  // after another, each from the flags the run before left ("").
  std::vector<std::string> shownBefore(10, "00");
  shownBefore.insert(shownBefore.end(), {"01", "01", "11", "", "", "", "", ""});
  std::string left = "00";
  for (const std::string& given : shownBefore) {
    const std::string shown = given.empty() ? left : given;
    SCOPED_TRACE("shown " + shown + ", run " + std::to_string(tried + 1));
    ++tried;
    KeepOnly(folder, {"broken.jpg", "good.bmp"});
    const std::string before = SettingsText({.frequence = 1, .lastChange = 0, .names = {broken, good}, .shown = shown});
    folder.WriteIni(before);
    const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += ended.hangs;
    const bool own = EndedInItsOwnWay(ended);
    crashes += !own;
    EXPECT_EQ(ended.exitCode, 0u);
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(good));
    EXPECT_LE(ended.boxes.size(), 1u) << "a picture reported twice";
    for (const BoxSeen& box : ended.boxes) EXPECT_EQ(box.text, PictureFailureText(broken, kNotAPicture, true));
    skipped += !ended.boxes.empty();
    // Both pictures flagged when the broken one was tried first.
    const std::string after = folder.ReadIni();
    const std::string expected = SettingsText({.frequence = 1,
                                               .lastChange = TodayDayNumber(),
                                               .names = {broken, good},
                                               .shown = ended.boxes.empty() ? "01" : "11"});
    EXPECT_EQ(after, expected);
    lost += !ListOf(after) || ListOf(after) != ListOf(before);
    left = ended.boxes.empty() ? "01" : "11";
  }
  std::printf("a broken picture and a good one: the broken one came first in %d runs\n", skipped);
  EXPECT_GT(skipped, 0);
  PrintFigures("a picture that cannot be shown", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// A picture that cannot be opened or read (here a device's name, which no
// file can take) is the picture's failure, not the wallpaper file's: it is
// named once (by the question about missing files, kept by No), marked
// when tried, and the other JPEG picture is shown in the same run,
// whichever of the two the run tries first.
TEST(FaultSuite, AJpegThatCannotBeReadIsSkippedForTheOtherJpeg) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string device = folder / "COM1.jpg";
  const std::string good = folder.CopyFixture("colour.jpg", "good.jpg");
  const struct {
    bool deviceFirst;
    const char* shown;
    const char* after;
  } cases[] = {
      // The device is the only unshown picture; the new cycle then offers
      // the good one.
      {true, "01", "11"},
      {false, "10", "10"},
      // A new cycle begins with the device, then draws the good one.
      {true, "11", "11"},
      // The good one is the only unshown: shown, the device not touched.
      {true, "10", "11"},
      {false, "01", "11"},
  };
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.deviceFirst ? "device first" : "good first") + ", shown " + c.shown);
    ++tried;
    KeepOnly(folder, {"good.jpg"});
    const std::vector<std::string> names =
        c.deviceFirst ? std::vector<std::string>{device, good} : std::vector<std::string>{good, device};
    const std::string before = SettingsText({.frequence = 1, .lastChange = 0, .names = names, .shown = c.shown});
    folder.WriteIni(before);
    const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += ended.hangs;
    crashes += !EndedInItsOwnWay(ended);
    EXPECT_EQ(ended.exitCode, 0u);
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(folder / "Wallpaper.bmp"));
    EXPECT_TRUE(WholeBitmap(ReadBytes(folder / "Wallpaper.bmp")));
    // The device's name is no file: the run asks whether to take it out
    // of the list, keeps it at the answer No, and asks nothing more.
    ASSERT_EQ(ended.boxes.size(), 1u);
    EXPECT_EQ(ended.boxes[0].text, MissingPicturesBox({device}, IDNO).text.text);
    const std::string after = folder.ReadIni();
    EXPECT_EQ(after, SettingsText({.frequence = 1, .lastChange = TodayDayNumber(), .names = names, .shown = c.after}));
    lost += !ListOf(after) || ListOf(after) != ListOf(before);
  }
  PrintFigures("a JPEG that cannot be read", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// A bitmap that cannot be shown (no file, or headers that are no bitmap's
// or claim more than the file holds) would make the desktop blank for the
// day: it is reported once, marked, and the good bitmap shown in the same
// run, whichever of the two the run tries first. A device is never opened.
TEST(FaultSuite, ABrokenBitmapIsSkippedForTheGoodOne) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string good = folder.AddFile("good.bmp", TinyBitmap());
  std::string huge = TinyBitmap();
  for (size_t at : {18, 22}) {  // 30000 wide and high, in a file of one pixel
    huge[at] = static_cast<char>(30000 & 0xFF);
    huge[at + 1] = static_cast<char>(30000 >> 8);
  }
  const struct {
    const char* name;
    std::optional<std::string> bytes;  // none: not made (a folder, a device)
    bool folder;
    const char* reason;  // for a file that is made
  } cases[] = {
      {"empty.bmp", std::string(), false, kNotAPicture},
      {"text.bmp", std::string("Dear user,\r\nthis is no picture.\r\n"), false, kNotAPicture},
      // Larger than any picture the program decodes, before its missing
      // pixels are looked at.
      {"huge.bmp", huge, false, kTooLargePicture},
      {"cut.bmp", TinyBitmap().substr(0, 56), false, kDamagedPicture},
      {"folder.bmp", std::nullopt, true, nullptr},
      {"NUL.bmp", std::nullopt, false, nullptr},
      {"nul.bmp..", std::nullopt, false, nullptr},
      {"LPT1.bmp", std::nullopt, false, nullptr},
      {"AUX", std::nullopt, false, nullptr},
      {"\\\\.\\PhysicalDrive0", std::nullopt, false, nullptr},
  };
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (const auto& c : cases) {
    const bool absolute = std::string(c.name).rfind("\\\\", 0) == 0 || std::string(c.name) == "AUX";
    const std::string broken = absolute ? c.name : folder / c.name;
    for (bool brokenFirst : {true, false}) {
      SCOPED_TRACE(broken + (brokenFirst ? ", broken first" : ", good first"));
      ++tried;
      KeepOnly(folder, {"good.bmp"});
      if (c.bytes) folder.AddFile(c.name, *c.bytes);
      if (c.folder) CreateDirectoryA(broken.c_str(), nullptr);
      // The broken one is the only unshown picture; the new cycle then
      // offers the good one.
      const std::vector<std::string> names =
          brokenFirst ? std::vector<std::string>{broken, good} : std::vector<std::string>{good, broken};
      const char* shown = brokenFirst ? "01" : "10";
      const std::string before = SettingsText({.frequence = 1, .lastChange = 0, .names = names, .shown = shown});
      folder.WriteIni(before);
      const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
      hangs += ended.hangs;
      crashes += !EndedInItsOwnWay(ended);
      EXPECT_EQ(ended.exitCode, 0u);
      EXPECT_EQ(ReadWallpaperSetting(), StringValue(good));
      // A name that is no file makes the run ask whether to take it out of
      // the list; the answer No keeps it, and it is not named again. A
      // file that is no bitmap is named when it is tried.
      ASSERT_EQ(ended.boxes.size(), 1u) << "a broken bitmap not named, or named twice";
      EXPECT_EQ(ended.boxes[0].text, c.bytes ? PictureFailureText(broken, c.reason, true)
                                             : MissingPicturesBox({broken}, IDNO).text.text);
      const std::string after = folder.ReadIni();
      // The broken one marked; the good one, after a new cycle, is
      // picture 1 or shown with the broken one.
      EXPECT_EQ(after, SettingsText({.frequence = 1,
                                     .lastChange = TodayDayNumber(),
                                     .names = names,
                                     .shown = brokenFirst ? "11" : "10"}));
      lost += !ListOf(after) || ListOf(after) != ListOf(before);
      RemoveDirectoryA(broken.c_str());
    }
  }
  PrintFigures("a broken bitmap", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

TEST(FaultSuite, TheMissingPicturesQuestionAlwaysShowsItsText) {
  WallpaperSentinel sentinel;
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  const std::string head =
      "Программа смены фонового\rизображения обнаружила\rотсутствие файлов, указанных в списке :\r";
  // The most names (30), the most characters of names (20 of 100), and
  // names too long to list more than a few: the names the question shows
  // (of 1000 characters at most) and the count of the others.
  const struct {
    int count, length;  // of each name
    int listed, notListed;
  } cases[] = {{1023, 40, 25, 998}, {199, 300, 12, 187}, {30, 40, 25, 5}, {45, 100, 12, 33}, {45, 60, 16, 29}};
  for (const auto& [count, length, listed, notListed] : cases) {
    SCOPED_TRACE(std::to_string(count) + " missing names of " + std::to_string(length) + " characters");
    ++tried;
    ProgramFolder folder;
    std::vector<std::string> names, shown;
    for (int i = 1; i <= count; ++i) {
      const std::string number = std::to_string(i), name = "C:\\gone\\" + number + "-";
      names.push_back(name + std::string(static_cast<size_t>(length) - name.size() - 4, 'x') + ".bmp");
      // A name of more than 80 characters is shown by its first 32 and its
      // last 45.
      if (i <= listed)
        shown.push_back(length <= 80 ? names.back()
                                     : name + std::string(23 - number.size(), 'x') + "..." + std::string(41, 'x') +
                                           ".bmp");
    }
    const std::string text = SettingsText(
        {.frequence = 5, .lastChange = TodayDayNumber(), .names = names, .shown = std::string(names.size(), '0')});
    folder.WriteIni(text);
    const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += ended.hangs;
    const bool own = EndedInItsOwnWay(ended);
    crashes += !own;
    EXPECT_EQ(ended.exitCode, 0u);
    ASSERT_EQ(ended.boxes.size(), 1u);
    EXPECT_EQ(ended.boxes[0].text, MissingPicturesBox(shown, IDNO, static_cast<size_t>(notListed)).text.text);
    EXPECT_EQ(ended.boxes[0].text.rfind(head, 0), 0u);
    EXPECT_GT(ended.boxes[0].textHeight, 0) << "the question shows no text";
    const RECT& box = ended.boxes[0].window;
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height)
        << "the box (" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom
        << ") does not fit the screen of " << width << " x " << height;
    std::printf("%d missing names of %d characters: a box of %ld x %ld\n", count, length, box.right - box.left,
                box.bottom - box.top);
    const bool kept = folder.ReadIni() == text;
    EXPECT_TRUE(kept);
    lost += !kept;
  }
  PrintFigures("the missing pictures question", tried, crashes, hangs, lost);
}

// A picture the question about missing files named, kept by its No, is
// not named again by the change in the same run: it is marked, passed
// over without a box, and the next picture is shown. So for every kind of
// entry that names no file the program can open.
TEST(FaultSuite, AMissingPictureIsAskedAboutOnce) {
  WallpaperSentinel sentinel;
  const struct {
    const char* name;
    std::function<std::string(const ProgramFolder&)> entry;
  } cases[] = {
      {"a file that is gone", [](const ProgramFolder& f) { return f / "gone.jpg"; }},
      {"a folder named like a picture",
       [](const ProgramFolder& f) {
         CreateDirectoryA((f / "folder.jpg").c_str(), nullptr);
         return f / "folder.jpg";
       }},
      {"a device with a picture's name", [](const ProgramFolder& f) { return f / "nul.png"; }},
      {"a pipe with a picture's name", [](const ProgramFolder&) { return std::string("\\\\.\\pipe\\murivo.jpg"); }},
  };
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++tried;
    ProgramFolder folder;
    const std::string entry = c.entry(folder), good = folder.AddFile("good.bmp", TinyBitmap());
    // The good picture is shown: the entry is the only one left to draw.
    folder.WriteIni(SettingsText({.frequence = 1, .lastChange = 0, .names = {entry, good}, .shown = "01"}));
    const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += ended.hangs;
    crashes += !EndedInItsOwnWay(ended);
    EXPECT_EQ(ended.exitCode, 0u);
    ASSERT_GE(ended.boxes.size(), 1u);
    EXPECT_EQ(ended.boxes[0].text, MissingPicturesBox({entry}, IDNO).text.text);
    for (size_t k = 1; k < ended.boxes.size(); ++k) ADD_FAILURE() << "asked again: " << ended.boxes[k].text;
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(good));
    // Tried and marked, then the new cycle's picture shown.
    const std::string expected =
        SettingsText({.frequence = 1, .lastChange = TodayDayNumber(), .names = {entry, good}, .shown = "11"});
    EXPECT_EQ(folder.ReadIni(), expected);
    lost += ended.boxes.size() != 1 || folder.ReadIni() != expected;
  }
  PrintFigures("a missing picture asked about once", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// Yes to the question about missing files when every picture is missing
// empties the list, and the emptied list is saved, due or not: no change
// follows to write it. The next start asks nothing.
TEST(FaultSuite, AYesToTheMissingPicturesIsSaved) {
  WallpaperSentinel sentinel;
  const struct {
    const char* name;
    int frequence, lastChange;  // -1: today
  } cases[] = {
      {"every picture missing", 1, 0},
      {"every picture missing, no change due", 5, -1},
  };
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++tried;
    ProgramFolder folder;
    const int lastChange = c.lastChange < 0 ? TodayDayNumber() : c.lastChange;
    const std::vector<std::string> names = {folder / "gone1.jpg", folder / "gone2.bmp"};
    folder.WriteIni(SettingsText({.frequence = c.frequence,
                                  .lastChange = lastChange,
                                  .names = names,
                                  .shown = std::string(names.size(), '0')}));
    const Ended ended = RunOnce(folder.Path(), "-w", AnswerYes);
    hangs += ended.hangs;
    crashes += !EndedInItsOwnWay(ended);
    EXPECT_EQ(ended.exitCode, 0u);
    ASSERT_EQ(ended.boxes.size(), 1u);
    EXPECT_EQ(ended.boxes[0].text, MissingPicturesBox({names[0], names[1]}, IDYES).text.text);
    const std::string expected = SettingsText({.frequence = c.frequence, .lastChange = lastChange, .names = {}, .shown = ""});
    EXPECT_EQ(folder.ReadIni(), expected);
    const Ended again = RunOnce(folder.Path(), "-w", AnswerYes);
    hangs += again.hangs;
    for (const BoxSeen& box : again.boxes) ADD_FAILURE() << "asked again: " << box.text;
    lost += folder.ReadIni() != expected || !again.boxes.empty();
  }
  PrintFigures("a Yes to the missing pictures", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// A device's name with a picture's extension is a file that cannot be
// opened, whatever format the name promises: the editor's install command
// says so (the question about missing files, at the start, kept it).
TEST(FaultSuite, ADeviceIsAFileThatCannotBeOpened) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  // In the list box's order.
  const std::vector<std::string> devices = {folder / "aux.gif", folder / "COM1.png", folder / "con.png",
                                            folder / "lpt2.jpg", folder / "nul.webp", folder / "prn.bmp"};
  // The preview names each picture that needs a decoder as the install
  // command then does; a bitmap's preview stays an empty box.
  std::vector<ExpectedBox> boxes = {MissingPicturesBox(devices, IDNO)};
  for (const std::string& device : devices) {
    if (device.substr(device.size() - 4) != ".bmp") boxes.push_back(PictureFailureBox(device, kPictureCannotBeOpened));
    boxes.push_back(PictureFailureBox(device, kPictureCannotBeOpened));
  }
  folder.WriteIni(
      SettingsText({.frequence = 5, .lastChange = TodayDayNumber(), .names = devices, .shown = "000000"}));
  WindowRun run(folder, {.boxes = boxes});
  ASSERT_TRUE(run.WaitUntilReady());
  const std::vector<std::string> rows = run.ListRows();
  for (size_t row = 0; row < rows.size(); ++row) {
    SCOPED_TRACE(rows[row]);
    ASSERT_TRUE(run.SelectRow(static_cast<int>(row)) && run.Settle());
    ASSERT_TRUE(run.Press(IDC_SET));
  }
  EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
  EXPECT_EQ(run.Close(), 0u);
}

}  // namespace
