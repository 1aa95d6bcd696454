// The command line chooses the run: none opens the window, any argument
// makes one scheduled change and ends, and only the autostart argument -w
// (which becomes "W") records the wallpaper without applying it at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/murivo_driver.h"
#include "support/program_boxes.h"

namespace {

const char kMainCaption[] = "Изменение фоновых изображений Windows";

enum class Run { Window, Recorded, Applied };

struct ArgumentCase {
  const char* name;
  std::string tail;  // what follows the program's path on the command line
  Run run;
};

// Every window-less case finds a change due, so the run shows how it
// installs: "Recorded" writes the setting only, "Applied" also asks the
// system to show the picture now.
const ArgumentCase kArgumentCases[] = {
    {"None", "", Run::Window},
    {"EmptyQuotedPair", "\"\"", Run::Window},
    {"DashW", "-w", Run::Recorded},
    {"SlashW", "/w", Run::Recorded},
    {"DashCapitalW", "-W", Run::Recorded},
    {"XW", "xw", Run::Recorded},
    {"DashWThenSecondArgument", "-w second", Run::Recorded},
    {"DashWThenTabAndSecond", "-w\tsecond", Run::Recorded},
    {"BlanksAroundDashW", "   -w   ", Run::Recorded},
    {"UnclosedQuoteDashW", "\"-w", Run::Recorded},
    {"W", "w", Run::Applied},
    {"Dash", "-", Run::Applied},
    {"DashWait", "-wait", Run::Applied},
    {"DoubleDashW", "--w", Run::Applied},
    {"DashT", "-t", Run::Applied},  // the scheduled task's, here with a change due
    {"QuotedDashWBlankX", "\"-w x\"", Run::Applied},
    // Odd arguments: each still selects the window-less run and ends well.
    {"ThirtyThousandCharacters", "-" + std::string(30000, 'a'), Run::Applied},
    {"LongQuotedWithBlank", "\"" + std::string(3000, 'x') + " " + std::string(3000, 'y') + "\"", Run::Applied},
    {"QuotesInside", "a\"b c\"d", Run::Applied},
    {"Backslashes", "\\\\server\\share\\\\\"quoted\\\"\\", Run::Applied},
    {"Cyrillic", "-жёлтый", Run::Applied},
    {"CyrillicPathWithBlank", "C:\\Фото\\новая папка\\", Run::Applied},
};

void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }

class ArgumentSelectsRun : public testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentSelectsRun, AndHowTheDueChangeIsInstalled) {
  const ArgumentCase& c = GetParam();
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.AddFile("picture.bmp", TinyBitmap());
  const std::string before = SettingsText({.frequence = 1, .lastChange = 0, .names = {picture}, .shown = "0"});
  folder.WriteIni(before);

  ProgramRun run(folder, c.tail);
  if (c.run == Run::Window) {
    HWND main = run.WaitForWindow("Murivo");
    ASSERT_TRUE(main) << "no main window";
    EXPECT_EQ(WindowTextOf(main), kMainCaption);
    PostClose(main);
    EXPECT_EQ(run.WaitForExit(), 0u);
    // The window run makes no scheduled change.
    EXPECT_EQ(folder.ReadIni(), before);
    EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
  } else {
    // It ends by itself: a window would keep it running past the limit.
    EXPECT_EQ(run.WaitForExit(), 0u);
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(picture));
    EXPECT_EQ(folder.ReadIni(),
              SettingsText({.frequence = 1, .lastChange = TodayDayNumber(), .names = {picture}, .shown = "1"}));
  }
  EXPECT_TRUE(run.Boxes().empty());
  const std::vector<SystemParametersCall> applied = run.WallpaperCalls();
  if (c.run == Run::Applied) {
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].uiParam, 0u);
    // The path itself: a null one only reverts to the system's default.
    EXPECT_EQ(applied[0].wallpaperPath, picture);
    EXPECT_EQ(applied[0].winIni, static_cast<UINT>(SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
    EXPECT_TRUE(run.InProgramImage(applied[0].returnAddress)) << "the call comes from elsewhere";
  } else {
    EXPECT_TRUE(applied.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ArgumentSelectsRun, testing::ValuesIn(kArgumentCases),
                         [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

// An empty entry the user keeps (No to the question) installs nothing: the
// setting stays, and the system is asked to apply the wallpaper it has,
// never given the empty path, which would remove the wallpaper.
TEST(EmptyEntry, AppliesTheWallpaperTheSystemHasAndWritesNoPath) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  folder.WriteIni(SettingsText({.frequence = 1, .lastChange = 0, .names = {""}, .shown = "0"}));
  ProgramRun run(folder, "x", {.boxes = {MissingPicturesBox({""}, IDNO)}});
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
  const std::vector<SystemParametersCall> applied = run.WallpaperCalls();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].pvParam, 0u);
  EXPECT_EQ(applied[0].winIni, static_cast<UINT>(SPIF_SENDCHANGE));
}

TEST(SecondWindowRun, OnlyTellsThatTheProgramRuns) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.AddFile("picture.bmp", TinyBitmap());
  folder.WriteIni(SettingsText({.frequence = 1, .lastChange = 0, .names = {picture}, .shown = "0"}));

  ProgramRun first(folder, "");
  HWND main = first.WaitForWindow("Murivo");
  ASSERT_TRUE(main) << "no main window";

  ProgramRun second(folder, "", {.boxes = {AlreadyRunningBox()}});
  EXPECT_EQ(second.WaitForExit(), 0u);
  ASSERT_EQ(second.Boxes().size(), 1u);
  const BoxSeen& notice = second.Boxes()[0];
  EXPECT_EQ(notice.caption, "Murivo");
  EXPECT_EQ(notice.text, "Приложение уже запущено !");
  EXPECT_TRUE(notice.hasOk);
  EXPECT_FALSE(notice.hasYes || notice.hasNo);
  EXPECT_EQ(notice.owner, nullptr);
  EXPECT_EQ(notice.icon, IconColour::Blue);
  for (const WindowSeen& other : notice.otherWindows) EXPECT_NE(other.className, "Murivo");

  // The window-less run does not look for a running instance.
  ProgramRun windowLess(folder, "-now");
  EXPECT_EQ(windowLess.WaitForExit(), 0u);
  EXPECT_TRUE(windowLess.Boxes().empty());
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(picture));

  EXPECT_TRUE(first.Running());
  EXPECT_TRUE(IsWindow(main));
  PostClose(main);
  EXPECT_EQ(first.WaitForExit(), 0u);
  EXPECT_TRUE(first.Boxes().empty());
}

}  // namespace
