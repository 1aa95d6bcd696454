// What closing the editor does with the list: the question whether to save,
// and with an interval of 0 days after an install, the closing choice of
// the next picture.
#include "ui/closing.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/rotation/random_source.h"
#include "core/rotation/session.h"
#include "support/box_answerer.h"
#include "support/fixtures.h"
#include "support/held_pictures.h"
#include "support/program_boxes.h"
#include "support/scripted_draws.h"
#include "support/settings_text.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"
#include "support/test_groups.h"
#include "ui/window_state.h"

namespace {


std::string Ini(int lastChange, const std::vector<std::string>& names, const std::string& flags) {
  return SettingsText({.frequence = 0, .lastChange = lastChange, .names = names, .shown = flags});
}

// The desktop's wallpaper setting, which the closing choice writes: kept
// and put back, as the user's own.
std::optional<std::string> WallpaperSetting() {
  char data[1024] = {};
  DWORD size = sizeof data;
  if (RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "WallPaper", RRF_RT_REG_SZ, nullptr, data, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return std::string(data);
}

void SetWallpaperSetting(const std::optional<std::string>& value) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  if (value)
    RegSetValueExA(key, "WallPaper", 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                   static_cast<DWORD>(value->size() + 1));
  else
    RegDeleteValueA(key, "WallPaper");
  RegCloseKey(key);
}

class ClosingChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = WallpaperSetting();
    SetProgramDirForTests(folder_.Path());
    parts_.Session.settingsPath = folder_ / "MV.ini";
    SetDrawSource(ScriptedDraw);
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
      paths_.push_back(folder_ / name);
      WriteBytes(paths_.back(), ReadBytes(FixturePath("picture.bmp")));  // a whole bitmap: it can be shown
    }
  }
  void TearDown() override {
    SetDrawSource(nullptr);
    SetProgramDirForTests("");
    SetWallpaperSetting(saved_);
  }
  std::optional<std::string> saved_;
  // The editor's parts closing works on: its session, no list box.
  WindowState parts_;
  // The run's own source, seeded as a new engine is; the cases script
  // their draws through the test's draw source.
  RandomSource random_{std::mt19937::default_seed};
  TempFolder folder_;
  std::vector<std::string> paths_;
};

}  // namespace

GROUPED_SUITE(kRunsAlone, ClosingChoice);

// Without an install in this run closing only saves, and only unsaved
// changes the user answers Да for.
TEST_F(ClosingChoice, AsksBeforeSavingOnlyWithUnsavedChanges) {
  const std::string before = kDefaultSettingsText;
  WriteBytes(parts_.Session.settingsPath, before);
  parts_.Session.rotation.interval = 9;
  {  // nothing changed: nothing asked, nothing written
    BoxAnswerer answerer;
    SaveAndPrepareNextPicture(parts_, nullptr, false, random_);
    EXPECT_EQ(ReadBytes(parts_.Session.settingsPath), before);
  }
  parts_.Session.modified = true;
  {
    BoxAnswerer answerer({SaveQuestionBox(IDNO)});
    SaveAndPrepareNextPicture(parts_, nullptr, false, random_);
    EXPECT_EQ(ReadBytes(parts_.Session.settingsPath), before);
    EXPECT_TRUE(parts_.Session.modified);
  }
  {
    BoxAnswerer answerer({SaveQuestionBox(IDYES)});
    SaveAndPrepareNextPicture(parts_, nullptr, false, random_);
    EXPECT_EQ(ReadBytes(parts_.Session.settingsPath),
              "[MV]\r\nFrequence=9\r\nCount=0\r\nLastChange=0\r\n[Names]\r\n[Were]\r\n");
    EXPECT_FALSE(parts_.Session.modified);
  }
}

// The file holds a and b; the user has added c since the last write, and
// answers the question. After Нет the choice works on the file as it is:
// the declined add is never written, nor installed.
TEST_F(ClosingChoice, AfterNoTheDeclinedEditsAreNeverWritten) {
  const struct {
    const char* what;
    int answer;
    std::string onDisk;  // the flags of a and b in the file
    bool applied;        // a wallpaper was applied in this run
    int draw;
    std::vector<int> written;  // the pictures the file holds afterwards
    std::string flags;         // and their flags
    int installed;             // -1: the wallpaper setting is not written
  } cases[] = {
      {"Да", IDYES, "10", true, 2, {0, 1, 2}, "100", 2},
      {"Нет", IDNO, "10", true, 1, {0, 1}, "10", 1},
      {"Нет, every picture of the file shown", IDNO, "11", true, -1, {0, 1}, "10", 0},
      {"Нет, nothing applied in this run", IDNO, "10", false, -1, {0, 1}, "10", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Ini(5, {paths_[0], paths_[1]}, c.onDisk);
    WriteBytes(parts_.Session.settingsPath, before);
    SetWallpaperSetting("unchanged");
    parts_.Session.rotation.interval = 0;
    parts_.Session.rotation.lastChangeDay = 5;
    HoldPictures(parts_.Session, {});
    for (int i = 0; i < 3; ++i)
      AddHeldPicture(parts_.Session, paths_[static_cast<size_t>(i)],
                     i < 2 && c.onDisk[static_cast<size_t>(i)] == '1');
    parts_.Session.modified = true;
    parts_.Session.changeDue = c.applied;
    ScriptDraws(c.draw >= 0 ? std::vector<int>{c.draw} : std::vector<int>{});

    {
      BoxAnswerer answerer({SaveQuestionBox(c.answer)});
      SaveAndPrepareNextPicture(parts_, nullptr, c.applied, random_);
    }

    std::vector<std::string> names;
    for (int k : c.written) names.push_back(paths_[static_cast<size_t>(k)]);
    if (!c.applied) {
      EXPECT_EQ(ReadBytes(parts_.Session.settingsPath), before);
    } else {
      EXPECT_EQ(ReadBytes(parts_.Session.settingsPath), Ini(TodayDayNumber(), names, c.flags));
    }
    EXPECT_EQ(WallpaperSetting(), c.installed < 0 ? std::string("unchanged") : paths_[static_cast<size_t>(c.installed)]);
    EXPECT_TRUE(ScriptedDrawsAllTaken()) << "a scripted draw was not taken";
  }
}

// The closing choice meets a picture that cannot be shown: it is named
// once with the question, kept at No and passed over, and the next
// picture is installed in the same close. The file is written once, after
// the good one is in.
TEST_F(ClosingChoice, APictureThatFailsIsPassedOverForTheNextOne) {
  const std::string broken = folder_ / "broken.jpg";
  WriteBytes(broken, "This is a letter, not a picture.\r\n");
  const std::string before = Ini(5, {broken, paths_[0]}, "00");
  WriteBytes(parts_.Session.settingsPath, before);
  SetWallpaperSetting("unchanged");
  parts_.Session.rotation.interval = 0;
  parts_.Session.rotation.lastChangeDay = 5;
  HoldPictures(parts_.Session, {{broken, false}, {paths_[0], false}});
  parts_.Session.changeDue = true;
  ScriptDraws({0, 1});  // 1, the broken one; then 2
  std::vector<std::string> whileReported;
  {
    BoxAnswerer answerer({PictureQuestionBox(broken, kNotAPicture, IDNO)},
                         [&](const SeenBox&) { whileReported.push_back(ReadBytes(parts_.Session.settingsPath)); });
    SaveAndPrepareNextPicture(parts_, nullptr, true, random_);
  }
  EXPECT_EQ(WallpaperSetting(), paths_[0]);
  ASSERT_EQ(whileReported.size(), 1u);
  EXPECT_EQ(whileReported[0], before) << "the file was written at the failure";
  // The broken one is marked so the cycle moves past it; the one installed
  // at closing stays unshown, for the next start to show.
  EXPECT_EQ(ReadBytes(parts_.Session.settingsPath), Ini(TodayDayNumber(), {broken, paths_[0]}, "10"));
  EXPECT_FALSE(PathExists(parts_.Session.settingsPath + ".tmp"));
  EXPECT_TRUE(ScriptedDrawsAllTaken()) << "a scripted draw was not taken";
}
