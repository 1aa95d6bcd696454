#include "core/settings/recovery.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/rotation/session.h"
#include "core/platform/win_handles.h"
#include "support/settings_file_fixture.h"
#include "support/temp_folder.h"

TEST(SettingsLayout, TellsTheWritersFilesFromOthers) {
  EXPECT_TRUE(SettingsWrittenWhole(Written(0)));
  EXPECT_TRUE(SettingsWrittenWhole(Written(12)));
  EXPECT_TRUE(SettingsWrittenWhole(Written(1024)));
  EXPECT_TRUE(SettingsWrittenWhole(kDefaultSettingsText));
  EXPECT_TRUE(SettingsWrittenWhole("[MV]\r\nFrequence=-25\r\nCount=0\r\nLastChange=-3\r\n[Names]\r\n[Were]\r\n"));
  // What the writer makes of a negative count: no entries.
  EXPECT_TRUE(SettingsWrittenWhole("[MV]\r\nFrequence=1\r\nCount=-49\r\nLastChange=0\r\n[Names]\r\n[Were]\r\n"));
  const std::string whole = Written(2);
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = whole;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::string damaged[] = {
      "",
      whole.substr(0, whole.size() - 1),
      whole.substr(0, whole.size() - 9),
      with("Count=2", "Count= 2"),
      with("Count=2", "Count=2 "),
      with("Count=2", "Count=+2"),
      with("Count=2", "Count=02"),
      with("Count=2", "Count=-1"),
      with("Count=2", "Count=-0"),
      with("Count=2", "Count=3"),
      with("Count=2", "Count=1"),
      with("[MV]\r\n", "[MV]\r\n\r\n"),
      with("\r\nName1", "\r\r\nName1"),
      with("Was1=0", "Was1=x"),
      with("Name2", "Nome2"),
      with("a.jpg", std::string("a\0.jpg", 6)),
      with("Frequence=0", "Frequence=2147483648"),
      Written(1025),
      std::string("\xff\xfe[\0M\0V\0]\0\r\0\n\0", 14),
  };
  for (const std::string& text : damaged) EXPECT_FALSE(SettingsWrittenWhole(text)) << text;
}

// A file with the placement the writer adds after the entries is still
// the writer's own: it is read as it stands, never kept as damaged.
TEST(SettingsLayout, TakesThePlacementLineTheWriterAddsAsItsOwn) {
  for (const char* value : {"fill", "fit", "stretch", "centre", "tile", "auto"}) {
    EXPECT_TRUE(SettingsWrittenWhole(Written(2) + "Placement=" + value + "\r\n")) << value;
    EXPECT_TRUE(SettingsWrittenWhole(Written(0) + "Placement=" + value + "\r\n")) << value;
  }
  const std::string whole = Written(2);
  const std::string others[] = {
      // The writer never names the default: it writes no key.
      whole + "Placement=windows\r\n",
      whole + "Placement=Fit\r\n",
      whole + "Placement= fit\r\n",
      whole + "Placement=zoom\r\n",
      whole + "Placement=fit",
      whole + "Placement=fit\r\nPlacement=fit\r\n",
      whole + "Placement=fit\r\nWas3=0\r\n",
      kDefaultSettingsText + std::string("Placement=fit\r\n"),
      whole.substr(0, whole.find("Was1")) + "Placement=fit\r\n" + whole.substr(whole.find("Was1")),
  };
  for (const std::string& text : others) EXPECT_FALSE(SettingsWrittenWhole(text)) << text;
}

// So is a file with the Unicode section the writer adds last: the folder
// chooser's folder and the full names, in UTF-8.
TEST(SettingsLayout, TakesTheUnicodeSectionTheWriterAddsAsItsOwn) {
  const std::string whole = Written(2), photo = "C:\\\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE";
  const std::string own[] = {
      whole + "[Unicode]\r\nSelDir=" + photo + "\r\n",
      whole + "[Unicode]\r\nFullName2=" + photo + "\\b.jpg\r\n",
      whole + "Placement=fit\r\n[Unicode]\r\nSelDir=" + photo + "\r\nFullName1=" + photo + "\r\nFullName2=x\r\n",
      whole + "IntervalUnit=hours\r\nLastChangeTime=2027-01-05T09:30Z\r\n[Unicode]\r\nSelDir=" + photo + "\r\n",
  };
  for (const std::string& text : own) EXPECT_TRUE(SettingsWrittenWhole(text)) << text;
  const std::string others[] = {
      whole + "[Unicode]\r\n",                                  // the writer writes no empty section
      whole + "[Unicode]\r\nSelDir=\r\n",                       // nor an empty folder
      whole + "[Unicode]\r\nFullName3=x\r\n",                   // no third entry
      whole + "[Unicode]\r\nFullName2=x\r\nSelDir=y\r\n",       // the folder comes first
      whole + "[Unicode]\r\nFullName2=\xD4\r\n",                 // no UTF-8
      whole + "[Unicode]\r\nSelDir=y\r\nPlacement=fit\r\n",     // the placement comes before
      whole + "[unicode]\r\nSelDir=y\r\n",
      whole + "[Unicode]\r\nSelDir=y\r\nIntervalUnit=hours\r\n",  // the unit comes before
  };
  for (const std::string& text : others) EXPECT_FALSE(SettingsWrittenWhole(text)) << text;
}

// The unit's line and the last minute's, after the placement's where there
// is one, and the choice of a picture for each monitor after them, are the
// writer's too; in any other order, spelling or company they are not.
TEST(SettingsLayout, TakesTheUnitTheLastMinuteAndTheMonitorsChoiceTheWriterAddsAsItsOwn) {
  const std::string whole = Written(2);
  for (const std::string& tail :
       {std::string("IntervalUnit=hours\r\n"), std::string("IntervalUnit=minutes\r\n"),
        std::string("IntervalUnit=hours\r\nLastChangeTime=2027-01-05T09:30Z\r\n"),
        std::string("Placement=fit\r\nIntervalUnit=minutes\r\nLastChangeTime=2024-02-29T23:59Z\r\n"),
        std::string("MonitorPictures=1\r\n"),
        std::string("Placement=fit\r\nIntervalUnit=hours\r\nMonitorPictures=1\r\n")}) {
    EXPECT_TRUE(SettingsWrittenWhole(whole + tail)) << tail;
    EXPECT_TRUE(SettingsWrittenWhole(Written(0) + tail)) << tail;
  }
  const std::string others[] = {
      // Days is never named, nor the minute without hours or minutes.
      whole + "IntervalUnit=days\r\n",
      whole + "LastChangeTime=2027-01-05T09:30Z\r\n",
      whole + "IntervalUnit=Hours\r\n",
      whole + "IntervalUnit=weeks\r\n",
      whole + "IntervalUnit=hours\r\nLastChangeTime=2027-01-05 09:30\r\n",
      whole + "IntervalUnit=hours\r\nLastChangeTime=2027-01-05t09:30z\r\n",
      whole + "IntervalUnit=hours\r\nLastChangeTime=2027-02-30T09:30Z\r\n",
      whole + "LastChangeTime=2027-01-05T09:30Z\r\nIntervalUnit=hours\r\n",
      whole + "IntervalUnit=hours\r\nPlacement=fit\r\n",
      whole + "IntervalUnit=hours\r\nIntervalUnit=hours\r\n",
      whole + "IntervalUnit=hours",
      // One picture across the desktop is never named, and the choice of a
      // picture for each monitor comes after the unit.
      whole + "MonitorPictures=0\r\n",
      whole + "MonitorPictures=yes\r\n",
      whole + "MonitorPictures=1\r\nIntervalUnit=hours\r\n",
      whole + "[Unicode]\r\nSelDir=y\r\nMonitorPictures=1\r\n",
  };
  for (const std::string& text : others) EXPECT_FALSE(SettingsWrittenWhole(text)) << text;
}

namespace {

// Sets a file's last-write time to `seconds` past a fixed moment.
void SetWrittenAt(const std::string& path, int seconds) {
  FileHandle file(CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file) << path;
  // 2020-01-01 00:00:00 UTC in 100 ns steps, plus the seconds.
  const uint64_t at = 132223104000000000ull + uint64_t(seconds) * 10000000ull;
  FILETIME written = {static_cast<DWORD>(at), static_cast<DWORD>(at >> 32)};
  ASSERT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &written)) << path;
}

std::string DamagedName(int number) { return "MV.ini.damaged" + (number > 1 ? std::to_string(number) : std::string()); }

// The damaged copies in the folder, by their content.
std::set<std::string> CopiesHeld(const TempFolder& folder) {
  std::set<std::string> held;
  for (const std::string& name : FolderEntries(folder.Path()))
    if (name.rfind("MV.ini.damaged", 0) == 0) held.insert(ReadBytes(folder / name));
  return held;
}
}  // namespace

// The copies' names say nothing of their age (a name freed by an old copy
// is taken again): the write times decide which go.
TEST_F(SettingsFile, TheOldestDamagedCopiesAreTheOnesRemoved) {
  session_.settingsPath = Ini();
  for (const int present : {11, 12}) {
    SCOPED_TRACE(std::to_string(present) + " copies");
    for (const std::string& name : FolderEntries(folder_.Path())) DeleteFileA((folder_ / name).c_str());
    // Copy n written at second (n * 7) % 13: the ages in no order of the
    // numbers.
    std::vector<std::pair<int, std::string>> byAge;
    for (int n = 1; n <= present; ++n) {
      const std::string content = "copy " + std::to_string(n);
      WriteBytes(folder_ / DamagedName(n), content);
      SetWrittenAt(folder_ / DamagedName(n), (n * 7) % 13);
      byAge.emplace_back((n * 7) % 13, content);
    }
    std::sort(byAge.begin(), byAge.end());
    WriteBytes(Ini(), "damaged now");
    KeepDamagedSettingsCopy(session_.settingsPath);
    std::set<std::string> expected = {"damaged now"};
    for (size_t i = byAge.size() - 9; i < byAge.size(); ++i) expected.insert(byAge[i].second);
    EXPECT_EQ(CopiesHeld(folder_), expected);
  }
}

// On a FAT disk the last-write time moves in steps of two seconds: copies
// made in one step read as made at once. The copy just made is the newest
// of them, and is never the one removed.
TEST_F(SettingsFile, OfDamagedCopiesMadeAtOnceTheNewestStays) {
  session_.settingsPath = Ini();
  // Ten copies, the first name free again.
  for (int n = 2; n <= 11; ++n) WriteBytes(folder_ / DamagedName(n), "copy " + std::to_string(n));
  WriteBytes(Ini(), "first damage");
  KeepDamagedSettingsCopy(session_.settingsPath);
  for (const std::string& name : FolderEntries(folder_.Path()))
    if (name.rfind("MV.ini.damaged", 0) == 0) SetWrittenAt(folder_ / name, 0);
  WriteBytes(Ini(), "second damage");
  KeepDamagedSettingsCopy(session_.settingsPath);
  const std::set<std::string> held = CopiesHeld(folder_);
  EXPECT_EQ(held.size(), 10u);
  EXPECT_TRUE(held.count("first damage")) << "the newest copy was removed";
  EXPECT_TRUE(held.count("second damage"));
  // The oldest by their names: copies 2 and 3 went.
  EXPECT_FALSE(held.count("copy 2"));
  EXPECT_FALSE(held.count("copy 3"));
}
