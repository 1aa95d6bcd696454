// The window-less run as the autostart entry makes it at logon: read the
// settings file (or create it), ask about missing pictures, and when the
// interval has passed install the next picture and write the file back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/screen.h"
#include "support/test_groups.h"

namespace {

// The wallpaper file against the reference decoding: same size, the depth
// the screen and the picture call for, and the same picture up to the
// rounding of two decoders and of the grey quantiser.
void ExpectSamePicture(const std::string& wallpaperFile, const std::string& referenceFile, int bits) {
  const BmpFile got = ParseBmp(ReadBytes(wallpaperFile));
  const BmpFile want = ParseBmp(ReadBytes(referenceFile));
  ASSERT_EQ(want.pixels.problem, "") << referenceFile;
  ASSERT_EQ(want.layoutProblem, "") << referenceFile;
  ASSERT_EQ(got.pixels.problem, "") << wallpaperFile;
  ASSERT_EQ(got.layoutProblem, "") << wallpaperFile;
  EXPECT_EQ(got.pixels.width, want.pixels.width);
  EXPECT_EQ(got.pixels.height, want.pixels.height);
  EXPECT_EQ(got.bits, bits);
  if (bits == 8) {
    EXPECT_GE(got.palette.size(), 1u);
    EXPECT_LE(got.palette.size(), 236u);
  }
  ASSERT_EQ(got.pixels.rgb.size(), want.pixels.rgb.size());
  uint64_t total = 0;
  int worst = 0;
  for (size_t i = 0; i < got.pixels.rgb.size(); ++i) {
    const Rgb& a = got.pixels.rgb[i];
    const Rgb& b = want.pixels.rgb[i];
    for (const int d : {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) {
      total += d;
      worst = std::max(worst, d);
    }
  }
  EXPECT_LE(static_cast<double>(total) / (3.0 * got.pixels.rgb.size()), 2.0) << "mean difference per channel";
  EXPECT_LE(worst, 24) << "largest difference in one channel";
}

// ---------------------------------------------------------------------------

TEST(FirstRun, WritesTheDefaultSettingsAndNothingElse) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  ProgramRun first(folder, "-w");
  EXPECT_EQ(first.WaitForExit(), 0u);
  EXPECT_EQ(folder.ReadIni(), kDefaultSettingsText);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"MV.ini", "Murivo.exe"}));
  EXPECT_TRUE(FolderEntries(folder.WorkingDir()).empty());
  EXPECT_TRUE(first.Boxes().empty());
  EXPECT_TRUE(first.WallpaperCalls().empty());
  EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());

  // The default content reads back as an empty list: the next run finds
  // nothing to do and leaves the file alone.
  SetFileDate(folder.IniPath(), 2020, 1, 2);
  const uint64_t written = LastWriteTime(folder.IniPath());
  ProgramRun second(folder, "-w");
  EXPECT_EQ(second.WaitForExit(), 0u);
  EXPECT_EQ(folder.ReadIni(), kDefaultSettingsText);
  EXPECT_EQ(LastWriteTime(folder.IniPath()), written);
  EXPECT_TRUE(second.Boxes().empty());
}

struct NotDueCase {
  const char* name;
  int frequence;
  int daysSinceChange;  // today's day number minus LastChange
};

const NotDueCase kNotDueCases[] = {
    {"ChangedTodayIntervalOne", 1, 0},
    {"IntervalNotReached", 3, 2},
    {"LastChangeAheadOfToday", 3, -2},
};

void PrintTo(const NotDueCase& c, std::ostream* out) { *out << c.name; }

class NoChangeDue : public testing::TestWithParam<NotDueCase> {};

TEST_P(NoChangeDue, TheSettingsFileIsOnlyRead) {
  const NotDueCase& c = GetParam();
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string a = folder.AddFile("a.bmp", TinyBitmap());
  const std::string b = folder.CopyFixture("colour.jpg");
  const std::string content = SettingsText(
      {.frequence = c.frequence, .lastChange = TodayDayNumber() - c.daysSinceChange, .names = {a, b}, .shown = "00"});
  folder.WriteIni(content);
  SetFileDate(folder.IniPath(), 2020, 1, 2);
  const uint64_t written = LastWriteTime(folder.IniPath());

  ProgramRun run(folder, "-w");
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_EQ(folder.ReadIni(), content);
  EXPECT_EQ(LastWriteTime(folder.IniPath()), written);
  EXPECT_FALSE(PathExists(folder.WallpaperPath()));
  EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
  EXPECT_TRUE(run.Boxes().empty());
  EXPECT_TRUE(run.WallpaperCalls().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, NoChangeDue, testing::ValuesIn(kNotDueCases),
                         [](const testing::TestParamInfo<NotDueCase>& info) { return info.param.name; });

TEST(EmptyList, NothingIsChosenOrWritten) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string content = SettingsText({.frequence = 1, .lastChange = 0});
  folder.WriteIni(content);
  SetFileDate(folder.IniPath(), 2020, 1, 2);
  const uint64_t written = LastWriteTime(folder.IniPath());

  ProgramRun run(folder, "-now");
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_EQ(folder.ReadIni(), content);
  EXPECT_EQ(LastWriteTime(folder.IniPath()), written);
  EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
  EXPECT_TRUE(run.Boxes().empty());
  EXPECT_TRUE(run.WallpaperCalls().empty());
}

// A due change with the list (shown, the picture, shown): the picture is the
// only unshown one, so it is the choice.
struct PictureCase {
  const char* name;
  const char* fixture;
  const char* fileName;  // its name in the program's folder
  const char* tail;
  int convertedBits;  // 0: recorded under its own path, no conversion
};

const PictureCase kPictureCases[] = {
    {"Bitmap", "picture.bmp", "picture.bmp", "-w", 0},
    {"Jpeg", "colour.jpg", "colour.jpg", "-w", 24},
    {"JpegNamedInCapitals", "colour.jpg", "SEA.JPG", "-w", 24},
    {"DotJpeg", "colour.jpg", "закат.jpeg", "-w", 24},
    {"DotJpeInCapitals", "colour.jpg", "SEA.JPE", "-w", 24},
    {"DotJfif", "colour.jpg", "sea.jfif", "-w", 24},
    {"GreyscaleJpeg", "grey.jpg", "grey.jpg", "-w", 8},
    {"YcckJpeg", "ycck.jpg", "Печать.jpg", "-w", 24},
    {"CmykJpeg", "cmyk.jpg", "cmyk.jpg", "-w", 24},
    {"ProgressiveJpeg", "progressive.jpg", "progressive.jpg", "-w", 24},
    {"JpegOf1001By10", "wide.jpg", "wide.jpg", "-w", 24},
    {"JpegAppliedAtOnce", "colour.jpg", "colour.jpg", "-now", 24},
    {"BitmapAppliedAtOnce", "picture.bmp", "picture.bmp", "/now", 0},
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class ChangeDue : public testing::TestWithParam<PictureCase> {};

TEST_P(ChangeDue, InstallsTheUnshownPictureAndWritesTheSettings) {
  const PictureCase& c = GetParam();
  const bool applied = std::string(c.tail) != "-w";
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string first = folder.AddFile("first.bmp", TinyBitmap());
  const std::string picture = folder.CopyFixture(c.fixture, c.fileName);
  const std::string third = folder.AddFile("third.bmp", TinyBitmap());
  folder.WriteIni(SettingsText({.frequence = 2, .lastChange = 0, .names = {first, picture, third}, .shown = "101"}));

  ProgramRun run(folder, c.tail);
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
  EXPECT_EQ(folder.ReadIni(), SettingsText({.frequence = 2,
                                            .lastChange = TodayDayNumber(),
                                            .names = {first, picture, third},
                                            .shown = "111"}));
  std::vector<std::string> entries = {"MV.ini", "Murivo.exe", c.fileName, "first.bmp", "third.bmp"};
  const std::string shown = c.convertedBits ? folder.WallpaperPath() : picture;
  if (c.convertedBits) {
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(folder.WallpaperPath()));
    std::string reference = c.fixture;
    reference.replace(reference.size() - 4, 4, ".ref.bmp");
    ExpectSamePicture(folder.WallpaperPath(), FixturePath(reference), c.convertedBits);
    entries.push_back("Wallpaper.bmp");
  } else {
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(picture));
  }
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(folder.Entries(), entries);
  const std::vector<SystemParametersCall> calls = run.WallpaperCalls();
  ASSERT_EQ(calls.size(), applied ? 1u : 0u);
  if (applied) {
    EXPECT_EQ(calls[0].wallpaperPath, shown) << "the bitmap the setting names is applied";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ChangeDue, testing::ValuesIn(kPictureCases),
                         [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

// A file whose bytes name no picture format, under a name that is no JPEG,
// PNG, GIF or WebP name, is taken for a bitmap: it has no bitmap's
// headers, and would leave the desktop blank. It is reported, marked, and
// the next picture (after the new cycle, the first) shown.
TEST(ChangeDue, AFileOfNoFormatUnderABitmapsNameIsReportedAndTheNextIsShown) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string first = folder.AddFile("first.bmp", TinyBitmap());
  // A JPEG's start-of-image marker, with no marker after it.
  const std::string picture = folder.AddFile("sea.bmp", std::string("\xFF\xD8 cut short"));
  const std::string third = folder.AddFile("third.bmp", TinyBitmap());
  folder.WriteIni(SettingsText({.frequence = 2, .lastChange = 0, .names = {first, picture, third}, .shown = "101"}));

  ProgramRun run(folder, "-now", {.boxes = {PictureQuestionBox(picture, kNotAPicture, IDNO)}});
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_EQ(folder.ReadIni(), SettingsText({.frequence = 2,
                                            .lastChange = TodayDayNumber(),
                                            .names = {first, picture, third},
                                            .shown = "100"}));
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(first));
  const std::vector<SystemParametersCall> calls = run.WallpaperCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].wallpaperPath, first);
  EXPECT_FALSE(PathExists(folder.WallpaperPath()));
}

struct CycleCase {
  const char* name;
  std::string shown;
  std::string shownAfter;
};

const CycleCase kCycleCases[] = {
    {"AllThreeShown", "111", "100"},
    {"TwoShown", "11", "10"},
    {"OnePictureShown", "1", "1"},
};

void PrintTo(const CycleCase& c, std::ostream* out) { *out << c.name; }

class NewCycle : public testing::TestWithParam<CycleCase> {};

TEST_P(NewCycle, StartsAgainWithTheFirstPicture) {
  const CycleCase& c = GetParam();
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  std::vector<std::string> names;
  for (size_t i = 0; i < c.shown.size(); ++i)
    names.push_back(folder.AddFile("picture" + std::to_string(i + 1) + ".bmp", TinyBitmap()));
  folder.WriteIni(SettingsText({.frequence = 1, .lastChange = 0, .names = names, .shown = c.shown}));

  ProgramRun run(folder, "-w");
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(names[0]));
  EXPECT_EQ(folder.ReadIni(),
            SettingsText({.frequence = 1, .lastChange = TodayDayNumber(), .names = names, .shown = c.shownAfter}));
}

INSTANTIATE_TEST_SUITE_P(Table, NewCycle, testing::ValuesIn(kCycleCases),
                         [](const testing::TestParamInfo<CycleCase>& info) { return info.param.name; });

// The list: present, gone, last written in 1975 (not usable), present;
// shown, shown, shown, not shown.
struct SweepCase {
  const char* name;
  int answer;
  bool changeDue;
};

const SweepCase kSweepCases[] = {
    {"YesWithChangeDue", IDYES, true},
    {"NoWithChangeDue", IDNO, true},
    {"YesWithoutChangeDue", IDYES, false},
};

void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.name; }

class MissingPictures : public testing::TestWithParam<SweepCase> {};
GROUPED_SUITE(kAlsoUnderCodePage1252, MissingPictures);

TEST_P(MissingPictures, AreOfferedForRemovalBeforeAnyChange) {
  const SweepCase& c = GetParam();
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string present = folder.AddFile("present.bmp", TinyBitmap());
  const std::string gone = folder / "gone.bmp";
  const std::string old = folder.AddFile("old.bmp", TinyBitmap());
  SetFileDate(old, 1975, 6, 1);
  const std::string last = folder.AddFile("last.bmp", TinyBitmap());
  const int lastChange = c.changeDue ? 0 : TodayDayNumber();
  const std::string before =
      SettingsText({.frequence = 1, .lastChange = lastChange, .names = {present, gone, old, last}, .shown = "1110"});
  folder.WriteIni(before);
  SetFileDate(folder.IniPath(), 2020, 1, 2);
  const uint64_t written = LastWriteTime(folder.IniPath());
  const std::string question =
      "Программа смены фонового\rизображения обнаружила\rотсутствие файлов, указанных в списке :\r" + gone + "\r" +
      old + "\rУдалить их из списка ?";

  ProgramRun run(folder, "-w",
                 {.boxes = {MissingPicturesBox({gone, old}, c.answer)}, .onBox = [&](const BoxSeen&) {
                    EXPECT_EQ(folder.ReadIni(), before) << "changed before the answer";
                    EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value()) << "changed before the answer";
                  }});
  EXPECT_EQ(run.WaitForExit(), 0u);
  ASSERT_EQ(run.Boxes().size(), 1u);
  const BoxSeen& box = run.Boxes()[0];
  EXPECT_EQ(box.caption, "Murivo");
  EXPECT_EQ(box.text, question);
  EXPECT_TRUE(box.hasYes && box.hasNo);
  EXPECT_FALSE(box.hasOk);
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.icon, IconColour::Yellow);

  const int today = TodayDayNumber();
  if (!c.changeDue) {
    // Removed in memory only: with no change to write, the file keeps the
    // entries, and the next run asks again.
    EXPECT_EQ(folder.ReadIni(), before);
    EXPECT_EQ(LastWriteTime(folder.IniPath()), written);
    EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
    ProgramRun again(folder, "-w", {.boxes = {MissingPicturesBox({gone, old}, IDNO)}});
    EXPECT_EQ(again.WaitForExit(), 0u);
    ASSERT_EQ(again.Boxes().size(), 1u);
    EXPECT_EQ(again.Boxes()[0].text, question);
  } else if (c.answer == IDYES) {
    // The last picture moves to position 2 with its own flag: it is the
    // one not shown yet, and the change installs it.
    EXPECT_EQ(folder.ReadIni(),
              SettingsText({.frequence = 1, .lastChange = today, .names = {present, last}, .shown = "11"}));
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(last));
  } else {
    EXPECT_EQ(folder.ReadIni(),
              SettingsText({.frequence = 1, .lastChange = today, .names = {present, gone, old, last}, .shown = "1111"}));
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(last));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MissingPictures, testing::ValuesIn(kSweepCases),
                         [](const testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

// The list holds 1024 pictures. A file that states more is cut to its first
// 1024 entries with their own flags (which stand after all the name lines
// the file states); the entries beyond are not read, not swept, and lost at
// the next write.
TEST(MoreThan1024Entries, TheFirst1024AreKept) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string common = folder.AddFile("common.bmp", TinyBitmap());
  const std::string chosen = folder.AddFile("chosen.bmp", TinyBitmap());
  SettingsContent settings{.frequence = 1, .lastChange = 0};
  for (int i = 1; i <= 1030; ++i) {
    settings.names.push_back(i == 700 ? chosen : i == 1027 ? folder / "missing.bmp" : common);
    settings.shown += i == 700 || i > 1024 ? '0' : '1';
  }
  folder.WriteIni(SettingsText(settings));

  ProgramRun run(folder, "-w");
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_TRUE(run.Boxes().empty()) << "an entry beyond 1024 was swept";
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(chosen));
  SettingsContent after{.frequence = 1, .lastChange = TodayDayNumber()};
  after.names.assign(settings.names.begin(), settings.names.begin() + 1024);
  after.shown.assign(1024, '1');
  EXPECT_EQ(folder.ReadIni(), SettingsText(after));
}

}  // namespace

// The wallpaper the user had before Murivo's first change is kept for the
// uninstaller to put back: written once, at that first change, and never
// replaced by a later one nor by Murivo's own wallpaper file.
TEST(EarlierWallpaper, IsKeptAtTheFirstChangeAndNeverReplaced) {
  const char kKey[] = "Software\\Murivo", kName[] = "EarlierWallpaper";
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.CopyFixture("colour.jpg", "a.jpg");
  const std::string settings = SettingsText({.lastChange = 0, .names = {picture}, .shown = "0"});
  auto changeOnce = [&] {
    folder.WriteIni(settings);
    ProgramRun run(folder, "-w");
    EXPECT_EQ(run.WaitForExit(), 0u);
    EXPECT_TRUE(run.Boxes().empty());
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(folder.WallpaperPath()));
  };

  DeleteUserValue(kKey, kName);
  WriteUserString(kDesktopKey, "WallPaper", "C:\\Users\\me\\holiday.bmp");
  changeOnce();
  EXPECT_EQ(ReadUserValue(kKey, kName), StringValue("C:\\Users\\me\\holiday.bmp"));
  // A later change, also over another picture the user chose meanwhile.
  changeOnce();
  WriteUserString(kDesktopKey, "WallPaper", "C:\\Users\\me\\other.bmp");
  changeOnce();
  EXPECT_EQ(ReadUserValue(kKey, kName), StringValue("C:\\Users\\me\\holiday.bmp"));

  // With no value kept, Murivo's own wallpaper is no earlier one; and a
  // desktop without a picture is kept as that, an empty path.
  DeleteUserValue(kKey, kName);
  changeOnce();
  EXPECT_EQ(ReadUserValue(kKey, kName), std::nullopt);
  WriteUserString(kDesktopKey, "WallPaper", "");
  changeOnce();
  EXPECT_EQ(ReadUserValue(kKey, kName), StringValue(""));
  DeleteUserValue(kKey, kName);
}
