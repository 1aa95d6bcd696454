#include "core/settings/layout.h"

#include <gtest/gtest.h>

#include <string>

#include "core/settings/recovery.h"

TEST(WrittenSettings, SpellsTheHeadTheNamesAndTheFlagsAsTheFileHoldsThem) {
  Rotation rotation;
  rotation.interval = 3;
  rotation.lastChangeDay = 739466;
  rotation.pictures = {{"C:\\a.bmp", true}, {"C:\\b=c.jpg", false}};
  Rotation unicode;
  unicode.interval = 1;
  unicode.pictures = {{"C:\\a.bmp", true}, {"C:\\JAPAN~1.JPG", false, L"C:\\日本.jpg"}};
  unicode.placement = Placement::Tile;
  unicode.intervalUnit = IntervalUnit::Hours;
  unicode.importFolder = L"D:\\é";
  unicode.picturePerMonitor = true;
  const struct {
    const char* name;
    Rotation rotation;
    int count;
    std::string text;
  } cases[] = {
      {"two pictures", rotation, 2,
       "[MV]\r\nFrequence=3\r\nCount=2\r\nLastChange=739466\r\n[Names]\r\nName1=C:\\a.bmp\r\nName2=C:\\b=c.jpg\r\n"
       "[Were]\r\nWas1=1\r\nWas2=0\r\n"},
      {"no pictures", Rotation{{}, 0, -7}, 0, "[MV]\r\nFrequence=0\r\nCount=0\r\nLastChange=-7\r\n[Names]\r\n[Were]\r\n"},
      {"a negative count as read", Rotation{{}, 1, 0}, -49,
       "[MV]\r\nFrequence=1\r\nCount=-49\r\nLastChange=0\r\n[Names]\r\n[Were]\r\n"},
      {"a full name and the chooser's folder, in UTF-8 after the other keys", unicode, 2,
       "[MV]\r\nFrequence=1\r\nCount=2\r\nLastChange=0\r\n[Names]\r\nName1=C:\\a.bmp\r\nName2=C:\\JAPAN~1.JPG\r\n"
       "[Were]\r\nWas1=1\r\nWas2=0\r\nPlacement=tile\r\nIntervalUnit=hours\r\nMonitorPictures=1\r\n[Unicode]\r\nSelDir=D:\\\xC3\xA9\r\n"
       "FullName2=C:\\\xE6\x97\xA5\xE6\x9C\xAC.jpg\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WrittenSettings(c.rotation, c.count), c.text);
    // What the writer writes is what the recovery takes for a whole file.
    EXPECT_TRUE(SettingsWrittenWhole(c.text));
  }
}

TEST(DefaultSettingsContent, IsTheSevenLinesOfANewFile) {
  EXPECT_EQ(DefaultSettingsContent(), "[MV]\r\nFrequence=1\r\nCount=0\r\nLastChange=0\r\nSelDir=\r\n[Names]\r\n[Were]\r\n");
  EXPECT_EQ(EntryKey(NameKey, 0), "Name1");
  EXPECT_EQ(EntryKey(ShownKey, 1023), "Was1024");
}
