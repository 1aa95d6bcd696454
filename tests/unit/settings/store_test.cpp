#include "core/settings/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "core/platform/failure.h"
#include "core/rotation/interval.h"
#include "core/wallpaper/placement.h"
#include "core/rotation/session.h"
#include "core/settings/format.h"
#include "core/settings/recovery.h"
#include "core/platform/win_handles.h"
#include "support/asked_questions.h"
#include "support/box_answerer.h"
#include "support/held_pictures.h"
#include "support/program_boxes.h"
#include "support/settings_file_fixture.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

namespace {

// For the loads that must ask nothing: a question fails the test.
MissingPicturesQuestion NoQuestion() {
  return [](const std::wstring&) {
    ADD_FAILURE() << "the missing pictures question was asked";
    return false;
  };
}

}  // namespace

TEST_F(SettingsFile, MissingFileGetsTheDefaultContent) {
  BoxAnswerer answerer;
  LoadSettings(session_, NoQuestion());
  EXPECT_EQ(ReadBytes(Ini()), kDefaultSettingsText);
  EXPECT_EQ(session_.settingsPath, Ini());
  EXPECT_EQ(session_.rotation.interval, 1);
  EXPECT_EQ(session_.statedCount, 0);
  EXPECT_EQ(session_.rotation.lastChangeDay, 0);
  EXPECT_FALSE(PathExists(Ini() + ".tmp"));
}

TEST_F(SettingsFile, AnOldFileIsReadNotReplaced) {
  const std::string content = "[MV]\r\nFrequence=5\r\nCount=0\r\nLastChange=9\r\n[Names]\r\n[Were]\r\n";
  WriteBytes(Ini(), content);
  SetFileDate(Ini(), 1975, 1, 1);
  LoadSettings(session_, NoQuestion());
  EXPECT_EQ(ReadBytes(Ini()), content);
  EXPECT_EQ(session_.rotation.interval, 5);
  EXPECT_EQ(session_.rotation.lastChangeDay, 9);
}

TEST_F(SettingsFile, WritesTheWorkedExampleAndReadsItBack) {
  session_.settingsPath = Ini();
  session_.rotation.interval = 3;
  session_.rotation.lastChangeDay = 739466;
  HoldPictures(session_, {{Picture("beach.jpg"), true}, {Picture("forest.bmp"), false}});
  session_.modified = true;
  SaveSettings(session_);
  EXPECT_FALSE(session_.modified);
  EXPECT_EQ(
      ReadBytes(Ini()),
      "[MV]\r\nFrequence=3\r\nCount=2\r\nLastChange=739466\r\n[Names]\r\nName1=" + session_.rotation.pictures[0].path +
          "\r\nName2=" + session_.rotation.pictures[1].path + "\r\n[Were]\r\nWas1=1\r\nWas2=0\r\n");

  const std::string names[] = {session_.rotation.pictures[0].path, session_.rotation.pictures[1].path};
  session_ = RotationSession();
  std::vector<std::string> listed;
  LoadSettings(session_, NoQuestion(), {[&](const std::vector<std::string>& names) { listed = names; }, {}});
  EXPECT_EQ(session_.rotation.interval, 3);
  EXPECT_EQ(session_.statedCount, 2);
  EXPECT_EQ(session_.rotation.lastChangeDay, 739466);
  EXPECT_EQ(session_.rotation.pictures[0].path, names[0]);
  EXPECT_EQ(session_.rotation.pictures[1].path, names[1]);
  EXPECT_TRUE(session_.rotation.pictures[0].shown);
  EXPECT_FALSE(session_.rotation.pictures[1].shown);
  EXPECT_EQ(listed, (std::vector<std::string>{names[0], names[1]}));
  EXPECT_FALSE(session_.changeDue);
}

// The run that shows the list sees every name read, in the file's order,
// before the question about the missing ones; then the names taken off.
// A run that shows none hands in nothing, and the load is the same.
TEST_F(SettingsFile, ShowsTheNamesReadBeforeAskingAndThenThoseTakenOff) {
  const std::string kept = Picture("kept.bmp"), gone = folder_ / "gone.bmp", later = folder_ / "a later.bmp";
  const std::string content = "[MV]\r\nFrequence=1\r\nCount=4\r\nLastChange=0\r\n[Names]\r\nName1=" + gone +
                              "\r\nName2=" + kept + "\r\nName3=\r\nName4=" + later +
                              "\r\n[Were]\r\nWas1=0\r\nWas2=1\r\nWas3=0\r\nWas4=0\r\n";
  for (const int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
    session_ = RotationSession();
    WriteBytes(Ini(), content);
    AskedQuestions asked({MissingPicturesBox({gone, "", later}, answer)});
    std::vector<std::string> events;
    const auto question = asked.Answerer();
    LoadSettings(session_,
                 [&](const std::wstring& text) {
                   events.push_back("asked");
                   return question(text);
                 },
                 {[&](const std::vector<std::string>& names) {
                    for (const auto& name : names) events.push_back("listed " + name);
                  },
                  [&](const std::vector<std::string>& names) {
                    for (const auto& name : names) events.push_back("taken off " + name);
                  }});
    std::vector<std::string> expected = {"listed " + gone, "listed " + kept, "listed ", "listed " + later, "asked"};
    if (answer == IDYES) expected.insert(expected.end(), {"taken off " + gone, "taken off ", "taken off " + later});
    EXPECT_EQ(events, expected);
    EXPECT_EQ(session_.statedCount, answer == IDYES ? 1 : 4);
    EXPECT_EQ(session_.rotation.pictures[answer == IDYES ? 0 : 1].path, kept);
  }
  // Nothing handed in: the load alone.
  session_ = RotationSession();
  WriteBytes(Ini(), content);
  AskedQuestions asked({MissingPicturesBox({gone, "", later}, IDYES)});
  LoadSettings(session_, asked.Answerer());
  EXPECT_EQ(session_.statedCount, 1);
  EXPECT_EQ(session_.rotation.pictures[0].path, kept);
  EXPECT_TRUE(session_.rotation.pictures[0].shown);
}

TEST_F(SettingsFile, ReadsEachValueByItsKey) {
  const std::string a = Picture("a=b c.bmp"), b = Picture("b.bmp");
  struct Case {
    std::string content;
    int frequence, count, lastChange;
    std::vector<std::string> names;
    std::vector<bool> flags;
    std::vector<ExpectedBox> boxes = {};
  };
  const Case cases[] = {
      // A value the file does not state is the new file's.
      {"", 1, 0, 0, {}, {}},
      // Blanks and extra CRs around a value, as an editor may leave them,
      // are not part of it.
      {"[MV]\nFrequence= 3\n", 3, 0, 0, {}, {}},
      {"; mine\r\n[MV]\r\n\r\n Count = 1\r\n\r\n; shown daily\r\nlastchange=5\r\nFREQUENCE=4\r\n[Names]\r\nName1=" + a +
           "\r\n[Were]\r\nWas1=1\r\n",
       4, 1, 5, {a}, {true}},
      {"[MV]\r\r\nFrequence=\t4 \r\r\nCount= 1 \r\nLastChange=5\r\r\n[Names]\r\r\nName1=" + a +
           "\r\r\n[Were]\r\r\nWas1=1\r\r\n",
       4, 1, 5, {a}, {true}},
      // Keys the head does not know are no values: the values a new file
      // has, the count from the names. LF ends a line as well as CR LF; a
      // name holding "=" is taken whole.
      {"[XX]\nFrequenzy=7\nKount=2\nLastChangX=5\n?\nName1=" + a + "\r\nName2=" + b + "\r\n-\nWas1=1xyz\nWas2=x\n",
       1, 2, 0, {a, b}, {true, false}},
      // Entries by their keys' numbers: blanks around the key and the equals
      // sign are not part of the name; comments, blank lines and lines of
      // other keys stand where they are and move nothing.
      {"[MV]\r\nFrequence=1\r\nCount=3\r\nLastChange=0\r\n[Names]\r\n  Name1 = " + a +
           " \r\n; holiday\r\n\r\nName3\t=" + b + "\r\nName02=x\r\nNameX=x\r\nName2=" + b + "\r\nName2=x\r\n[Were]\r\n\r\n" +
           "Was2 = 1\r\nwas3=1\r\nWas1=\r\n",
       1, 3, 0, {a, b, b}, {false, true, true}},
      // Two entries stated, one name line: the list is the one entry, with
      // no empty tail for the sweep to report.
      {"[MV]\r\nFrequence=1\r\nCount=2\r\nLastChange=0\r\n[Names]\r\nName1=" + a +
           "\r\n[Were]\r\nWas1=0\r\nWas2=1\r\n",
       1, 1, 0, {a, ""}, {false, false}},
      // Entries past the count are not read.
      {"[MV]\r\nFrequence=1\r\nCount=1\r\nLastChange=0\r\n[Names]\r\nName2=" + b + "\r\nName1=" + a +
           "\r\n[Were]\r\nWas2=1\r\n",
       1, 1, 0, {a, ""}, {false, false}},
      // A negative count stands for no entries, as the writer writes it;
      // with names in the file they are the list.
      {"[MV]\r\nFrequence=1\r\nCount=-5\r\nLastChange=0\r\n[Names]\r\n[Were]\r\n", 1, -5, 0, {}, {}},
      {"[MV]\r\nFrequence=1\r\nCount=-5\r\nLastChange=0\r\n[Names]\r\nName1=" + a + "\r\n", 1, 1, 0, {a}, {false}},
      // Plain numbers as written, a negative one too; one past 32 bits is
      // no number.
      {"[MV]\r\nFrequence=-25\r\nCount=0\r\nLastChange=2147483648\r\n", -25, 0, 0, {}, {}},
      {"[MV]\r\nFrequence=+3\r\nCount=0\r\nLastChange=-2147483648\r\n", 1, 0, -2147483647 - 1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    session_ = RotationSession();
    WriteBytes(Ini(), c.content);
    AskedQuestions asked(c.boxes);
    LoadSettings(session_, asked.Answerer());
    EXPECT_EQ(session_.rotation.interval, c.frequence);
    EXPECT_EQ(session_.statedCount, c.count);
    EXPECT_EQ(session_.rotation.lastChangeDay, c.lastChange);
    // A place past the pictures held reads as an empty, unshown one.
    const std::vector<::Picture>& pictures = session_.rotation.pictures;
    EXPECT_EQ(pictures.size(), static_cast<size_t>(std::max(c.count, 0)));
    const auto at = [&](size_t i) { return i < pictures.size() ? pictures[i] : ::Picture{}; };
    for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(at(i).path, c.names[i]) << i + 1;
    for (size_t i = 0; i < c.flags.size(); ++i) EXPECT_EQ(at(i).shown, c.flags[i]) << i + 1;
    EXPECT_EQ(ReadBytes(Ini()), c.content) << "reading never writes";
  }
}

// The placement goes after the entries, and only when it is not the
// system's own: a user who never chooses keeps the file as before.
TEST_F(SettingsFile, WritesAChosenPlacementAfterTheEntriesAndReadsItBack) {
  const std::string a = Picture("a.bmp"), b = Picture("b.jpg");
  const std::string entries = "[MV]\r\nFrequence=2\r\nCount=2\r\nLastChange=7\r\n[Names]\r\nName1=" + a +
                              "\r\nName2=" + b + "\r\n[Were]\r\nWas1=0\r\nWas2=1\r\n";
  const struct {
    Placement placement;
    std::string tail;
  } cases[] = {
      {Placement::AsWindowsHas, ""},          {Placement::Fill, "Placement=fill\r\n"},
      {Placement::Fit, "Placement=fit\r\n"},  {Placement::Stretch, "Placement=stretch\r\n"},
      {Placement::Centre, "Placement=centre\r\n"}, {Placement::Tile, "Placement=tile\r\n"},
      {Placement::Auto, "Placement=auto\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    RemoveSettingsFiles();
    session_ = RotationSession();
    session_.settingsPath = Ini();
    session_.rotation.interval = 2;
    session_.rotation.lastChangeDay = 7;
    HoldPictures(session_, {{a, false}, {b, true}});
    session_.rotation.placement = c.placement;
    SaveSettings(session_);
    EXPECT_EQ(ReadBytes(Ini()), entries + c.tail);

    // Read back as the writer's own file: the next save keeps no damaged
    // copy of it and writes the same.
    session_ = RotationSession();
    LoadSettings(session_, NoQuestion());
    EXPECT_EQ(session_.rotation.placement, c.placement);
    EXPECT_EQ(session_.statedCount, 2);
    EXPECT_EQ(session_.rotation.pictures[1].path, b);
    EXPECT_TRUE(session_.rotation.pictures[1].shown);
    SaveSettings(session_);
    EXPECT_EQ(ReadBytes(Ini()), entries + c.tail);
    EXPECT_EQ(FolderEntries(folder_.Path()), (std::vector<std::string>{"MV.ini", "a.bmp", "b.jpg"}));
  }
}

namespace {

// The file read as its first readers read it, by line position alone: the
// interval on line 2 from its 11th character, the count on line 3 from its
// 7th, the last change on line 4 from its 12th, line 5 skipped, then the
// count's name lines (the name after "Name", the digits and "="), one line
// skipped, and the count's flag lines (the one character after "Was", the
// digits and "="). Lines end at LF; the CR before it is no part of them.
struct PositionalList {
  std::string frequence, count, lastChange;
  std::vector<std::string> names;
  std::string flags;
};

PositionalList ReadByPosition(const std::string& content) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < content.size();) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  size_t next = 0;
  auto line = [&]() { return next < lines.size() ? lines[next++] : std::string(); };
  auto from = [](const std::string& text, size_t position) {
    return text.size() >= position ? text.substr(position - 1) : std::string();
  };
  PositionalList list;
  line();
  list.frequence = from(line(), 11);
  list.count = from(line(), 7);
  list.lastChange = from(line(), 12);
  line();
  const int count = std::stoi(list.count);
  for (int i = 1; i <= count; ++i) list.names.push_back(from(line(), std::to_string(i).size() + 6));
  line();
  for (int i = 1; i <= count; ++i) {
    const std::string flag = from(line(), std::to_string(i).size() + 5);
    list.flags += flag.empty() ? '-' : flag[0];
  }
  return list;
}

}  // namespace

// A reader that knows only the first keys and reads by line position gets
// the same list from a file with a placement as from one without.
TEST_F(SettingsFile, AFileWithAPlacementReadsTheSameByLinePosition) {
  session_.settingsPath = Ini();
  session_.rotation.interval = 12;
  session_.rotation.lastChangeDay = 739466;
  for (int i = 1; i <= 11; ++i) AddHeldPicture(session_, "C:\\Pictures\\p=" + std::to_string(i) + ".jpg", i % 3 == 0);
  SaveSettings(session_);
  const std::string without = ReadBytes(Ini());
  session_.rotation.placement = Placement::Auto;
  SaveSettings(session_);
  const std::string with = ReadBytes(Ini());
  ASSERT_EQ(with, without + "Placement=auto\r\n");

  const PositionalList read = ReadByPosition(with);
  EXPECT_EQ(read.frequence, "12");
  EXPECT_EQ(read.count, "11");
  EXPECT_EQ(read.lastChange, "739466");
  ASSERT_EQ(read.names.size(), 11u);
  EXPECT_EQ(read.names[0], "C:\\Pictures\\p=1.jpg");
  EXPECT_EQ(read.names[10], "C:\\Pictures\\p=11.jpg");
  EXPECT_EQ(read.flags, "00100100100");
  const PositionalList old = ReadByPosition(without);
  EXPECT_EQ(read.names, old.names);
  EXPECT_EQ(read.flags, old.flags);
}

// The full names of pictures listed by their short names and the folder
// chooser's folder, after the entries in a section of their own in UTF-8:
// the key reader gives them back as written, and a reader by line
// position reads the same list as from the file without them.
TEST_F(SettingsFile, TheUnicodeSectionReadsBackAndLeavesTheListByPositionAsItWas) {
  session_.settingsPath = Ini();
  session_.rotation.interval = 2;
  for (int i = 1; i <= 10; ++i) AddHeldPicture(session_, "C:\\PHOTOS~1\\IMG_" + std::to_string(i) + "~1.JPG", i == 4);
  session_.rotation.placement = Placement::Fit;
  SaveSettings(session_);
  const std::string without = ReadBytes(Ini());
  session_.rotation.pictures[1].fullName = L"C:\\Фото 2026\\Закат у моря.jpg";
  session_.rotation.pictures[9].fullName = L"C:\\Фото 2026\\日本 = 10.jpg";
  session_.rotation.importFolder = L"C:\\Фото 2026";
  SaveSettings(session_);
  const std::string with = ReadBytes(Ini());
  ASSERT_EQ(with, without + "[Unicode]\r\n"
                            "SelDir=C:\\\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE 2026\r\n"
                            "FullName2=C:\\\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE 2026\\"
                            "\xD0\x97\xD0\xB0\xD0\xBA\xD0\xB0\xD1\x82 \xD1\x83 "
                            "\xD0\xBC\xD0\xBE\xD1\x80\xD1\x8F.jpg\r\n"
                            "FullName10=C:\\\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE 2026\\"
                            "\xE6\x97\xA5\xE6\x9C\xAC = 10.jpg\r\n");

  const PositionalList read = ReadByPosition(with), old = ReadByPosition(without);
  EXPECT_EQ(read.frequence, old.frequence);
  EXPECT_EQ(read.count, "10");
  EXPECT_EQ(read.names, old.names);
  EXPECT_EQ(read.flags, "0001000000");

  RotationSession again;
  again.settingsPath = Ini();
  EXPECT_TRUE(ReadSettingsAsSaved(again));
  ASSERT_EQ(again.rotation.pictures.size(), 10u);
  for (size_t k = 0; k < 10; ++k) {
    EXPECT_EQ(again.rotation.pictures[k].path, session_.rotation.pictures[k].path);
    EXPECT_EQ(again.rotation.pictures[k].shown, session_.rotation.pictures[k].shown);
    EXPECT_TRUE(again.rotation.pictures[k].fullName == session_.rotation.pictures[k].fullName) << k;
  }
  EXPECT_TRUE(again.rotation.importFolder == session_.rotation.importFolder);
  EXPECT_EQ(again.rotation.placement, Placement::Fit);
  // Written again as read.
  SaveSettings(again);
  EXPECT_EQ(ReadBytes(Ini()), with);
}

// The interval's unit goes after the entries, after a chosen placement,
// and only when it is not days; with it the minute of the last change,
// where it is known; then a picture for each monitor, where the user
// asked for it. A file of days and one picture stays as it was.
TEST_F(SettingsFile, WritesTheUnitAndTheLastMinuteAfterTheEntriesAndReadsThemBack) {
  const std::string a = Picture("a.bmp");
  const std::string entries =
      "[MV]\r\nFrequence=30\r\nCount=1\r\nLastChange=740395\r\n[Names]\r\nName1=" + a + "\r\n[Were]\r\nWas1=1\r\n";
  const int64_t minute = MinuteNumber(2027, 1, 5, 9, 30);
  const struct {
    IntervalUnit unit;
    std::optional<int64_t> lastMinute;
    Placement placement;
    bool perMonitor;
    std::string tail;
  } cases[] = {
      {IntervalUnit::Days, minute, Placement::AsWindowsHas, false, ""},
      {IntervalUnit::Hours, minute, Placement::AsWindowsHas, false,
       "IntervalUnit=hours\r\nLastChangeTime=2027-01-05T09:30Z\r\n"},
      {IntervalUnit::Minutes, std::nullopt, Placement::AsWindowsHas, false, "IntervalUnit=minutes\r\n"},
      {IntervalUnit::Minutes, minute, Placement::Fit, false,
       "Placement=fit\r\nIntervalUnit=minutes\r\nLastChangeTime=2027-01-05T09:30Z\r\n"},
      {IntervalUnit::Days, minute, Placement::Tile, false, "Placement=tile\r\n"},
      {IntervalUnit::Days, minute, Placement::AsWindowsHas, true, "MonitorPictures=1\r\n"},
      {IntervalUnit::Hours, minute, Placement::Fill, true,
       "Placement=fill\r\nIntervalUnit=hours\r\nLastChangeTime=2027-01-05T09:30Z\r\nMonitorPictures=1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    RemoveSettingsFiles();
    session_ = RotationSession();
    session_.settingsPath = Ini();
    session_.rotation.interval = 30;
    session_.rotation.lastChangeDay = 740395;
    session_.rotation.intervalUnit = c.unit;
    session_.rotation.lastChangeMinute = c.lastMinute;
    session_.rotation.placement = c.placement;
    session_.rotation.picturePerMonitor = c.perMonitor;
    HoldPictures(session_, {{a, true}});
    SaveSettings(session_);
    EXPECT_EQ(ReadBytes(Ini()), entries + c.tail);

    // Read back as the writer's own file: the next save keeps no damaged
    // copy of it and writes the same.
    session_ = RotationSession();
    LoadSettings(session_, NoQuestion());
    EXPECT_EQ(session_.rotation.intervalUnit, c.unit);
    EXPECT_EQ(session_.rotation.interval, 30);
    EXPECT_EQ(session_.rotation.lastChangeDay, 740395);
    EXPECT_EQ(session_.rotation.lastChangeMinute, c.unit == IntervalUnit::Days ? std::nullopt : c.lastMinute);
    EXPECT_EQ(session_.rotation.placement, c.placement);
    EXPECT_EQ(session_.rotation.picturePerMonitor, c.perMonitor);
    SaveSettings(session_);
    EXPECT_EQ(ReadBytes(Ini()), entries + c.tail);
    EXPECT_EQ(FolderEntries(folder_.Path()), (std::vector<std::string>{"MV.ini", "a.bmp"}));
  }
}

// The reader that knows only the first keys and reads by line position
// gets the same list from a file with the unit and the minute of the last
// change (and the placement, and a picture for each monitor) as from one
// without; the interval it reads
// is the number, and the last change the day.
TEST_F(SettingsFile, AFileWithTheUnitReadsTheSameByLinePosition) {
  session_.settingsPath = Ini();
  session_.rotation.interval = 45;
  session_.rotation.lastChangeDay = 740395;
  for (int i = 1; i <= 12; ++i) AddHeldPicture(session_, "C:\\Pictures\\p=" + std::to_string(i) + ".jpg", i % 4 == 1);
  SaveSettings(session_);
  const std::string without = ReadBytes(Ini());
  const PositionalList old = ReadByPosition(without);
  for (const auto& [placement, perMonitor] : {std::pair{Placement::AsWindowsHas, false},
                                               std::pair{Placement::Centre, false},
                                               std::pair{Placement::AsWindowsHas, true}}) {
    SCOPED_TRACE(PlacementValue(placement) + std::string(perMonitor ? " each monitor" : ""));
    session_.rotation.placement = placement;
    session_.rotation.intervalUnit = IntervalUnit::Minutes;
    session_.rotation.lastChangeMinute = MinuteNumber(2027, 1, 5, 23, 59);
    session_.rotation.picturePerMonitor = perMonitor;
    SaveSettings(session_);
    const std::string with = ReadBytes(Ini());
    ASSERT_EQ(with.compare(0, without.size(), without), 0) << "the keys follow the entries";
    ASSERT_NE(with.find("IntervalUnit=minutes\r\nLastChangeTime=2027-01-05T23:59Z\r\n"), std::string::npos);
    ASSERT_EQ(with.find("MonitorPictures=1\r\n") != std::string::npos, perMonitor);

    const PositionalList read = ReadByPosition(with);
    EXPECT_EQ(read.frequence, "45");
    EXPECT_EQ(read.count, "12");
    EXPECT_EQ(read.lastChange, "740395");
    ASSERT_EQ(read.names.size(), 12u);
    EXPECT_EQ(read.names[11], "C:\\Pictures\\p=12.jpg");
    EXPECT_EQ(read.flags, "100010001000");
    EXPECT_EQ(read.names, old.names);
    EXPECT_EQ(read.flags, old.flags);
  }
}

TEST_F(SettingsFile, TwoDigitPositionsShiftByOne) {
  std::string content = "[MV]\r\nFrequence=1\r\nCount=12\r\nLastChange=0\r\n[Names]\r\n";
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i) {
    names.push_back(Picture("p" + std::to_string(i) + ".bmp"));
    content += "Name" + std::to_string(i) + "=" + names.back() + "\r\n";
  }
  content += "[Were]\r\n";
  for (int i = 1; i <= 12; ++i) content += "Was" + std::to_string(i) + "=" + (i % 3 == 0 ? "1" : "0") + "\r\n";
  WriteBytes(Ini(), content);
  LoadSettings(session_, NoQuestion());
  ASSERT_EQ(session_.statedCount, 12);
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(session_.rotation.pictures[static_cast<size_t>(i - 1)].path, names[static_cast<size_t>(i - 1)]);
    EXPECT_EQ(session_.rotation.pictures[static_cast<size_t>(i - 1)].shown, i % 3 == 0) << i;
  }
  // What the program writes, it reads back the same.
  session_.settingsPath = Ini();
  SaveSettings(session_);
  EXPECT_EQ(ReadBytes(Ini()), content);
}

TEST_F(SettingsFile, MoreThan1024EntriesAreCutToTheFirst1024) {
  const std::string picture = Picture("p.bmp");
  const int stated = 1030;
  std::string content = "[MV]\r\nFrequence=1\r\nCount=" + std::to_string(stated) + "\r\nLastChange=0\r\n[Names]\r\n";
  for (int i = 1; i <= stated; ++i) content += "Name" + std::to_string(i) + "=" + picture + "\r\n";
  content += "[Were]\r\n";
  for (int i = 1; i <= stated; ++i) content += "Was" + std::to_string(i) + "=" + (i == 1024 ? "1" : "0") + "\r\n";
  WriteBytes(Ini(), content);
  LoadSettings(session_, NoQuestion());
  EXPECT_EQ(session_.statedCount, 1024);
  ASSERT_EQ(session_.rotation.pictures.size(), 1024u);
  EXPECT_TRUE(session_.rotation.pictures[1023].shown);
  EXPECT_FALSE(session_.rotation.pictures[1022].shown);
  session_.settingsPath = Ini();
  SaveSettings(session_);
  const std::string saved = ReadBytes(Ini());
  EXPECT_NE(saved.find("Count=1024\r\n"), std::string::npos);
  EXPECT_NE(saved.find("Was1024=1\r\n"), std::string::npos);
  EXPECT_EQ(saved.find("Name1025="), std::string::npos);
}

TEST_F(SettingsFile, HugeCountsAndGarbageNeverReachOutsideTheList) {
  const struct {
    const char* name;
    std::string content;
    int entries;  // the entries read: no more than the file names
  } cases[] = {
      {"huge count", "[MV]\r\nFrequence=1\r\nCount=2147483647\r\nLastChange=0\r\n", 0},
      {"huge count, names past the list's capacity",
       "[MV]\r\nFrequence=1\r\nCount=2147483647\r\nLastChange=0\r\nName1=\r\nName1500=\r\n", 1},
      {"garbage", std::string("\0\xff\r\r\n\x01\x02Count=99999\n", 20) + std::string(1 << 20, 'z'), 0},
      {"huge frequence", "[MV]\r\nFrequence=" + std::string(3 << 20, '9') + "\r\nCount=3\r\nName3=", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session_ = RotationSession();
    WriteBytes(Ini(), c.content);
    // The file names no picture: each entry read is an empty name, which
    // the sweep offers to take off the list.
    std::vector<ExpectedBox> boxes;
    if (c.entries > 0) boxes.push_back(MissingPicturesBox(std::vector<std::string>(c.entries, ""), IDNO));
    AskedQuestions asked(boxes);
    LoadSettings(session_, asked.Answerer());
    EXPECT_EQ(std::max(session_.statedCount, 0), c.entries);
    ASSERT_EQ(session_.rotation.pictures.size(), static_cast<size_t>(c.entries));
    for (const ::Picture& picture : session_.rotation.pictures) EXPECT_EQ(picture.path, "");
  }
}

TEST_F(SettingsFile, NegativeCountIsWrittenBackWithNoEntries) {
  session_.settingsPath = Ini();
  session_.rotation.interval = -25;
  session_.statedCount = -25;
  SaveSettings(session_);
  EXPECT_EQ(ReadBytes(Ini()), "[MV]\r\nFrequence=-25\r\nCount=-25\r\nLastChange=0\r\n[Names]\r\n[Were]\r\n");
}

TEST_F(SettingsFile, StartUpRecoversOnlyWhatATornWriteLeft) {
  const std::string picture = Picture("p.bmp");
  const std::string saved = Written(3, picture), older = Written(2, picture);
  const std::string edited = "[MV]\r\nFrequence= 1\r\nCount=0\r\nLastChange=0\r\n[Names]\r\n[Were]\r\n";
  const struct {
    const char* name;
    std::optional<std::string> ini;  // nothing: missing
    std::string temporary;
    std::string expected;  // MV.ini afterwards; the temporary file is gone
    bool keptAside;        // the temporary file's bytes are in MV.ini.damaged
    bool takenBack;        // MV.ini's content came from the temporary file
  } cases[] = {
      {"missing", std::nullopt, saved, saved, false, true},
      {"empty", "", saved, saved, false, true},
      {"torn", saved.substr(0, saved.size() - 7), saved, saved, false, true},
      {"torn in its head", saved.substr(0, 12), saved, saved, false, true},
      {"the same", saved, saved, saved, false, false},
      // Anything but a beginning of the copy is the user's: the copy is
      // stale, and kept.
      {"whole", older, saved, older, true, false},
      {"edited", edited, saved, edited, true, false},
      {"without its last line end", saved.substr(0, saved.size() - 2), older, saved.substr(0, saved.size() - 2), true,
       false},
      {"one flag line short", saved.substr(0, saved.find("Was3=")), older, saved.substr(0, saved.find("Was3=")), true,
       false},
      // A torn temporary file is no copy to recover from.
      {"torn copy", "", saved.substr(0, saved.size() - 3), "", true, false},
      {"an empty copy", "", "", "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session_ = RotationSession();
    for (const char* name : {"MV.ini", "MV.ini.tmp", "MV.ini.damaged"}) DeleteFileA((folder_ / name).c_str());
    if (c.ini) WriteBytes(Ini(), *c.ini);
    WriteBytes(Ini() + ".tmp", c.temporary);
    BoxAnswerer answerer;
    const LoadRecovery recovery = LoadSettings(session_, NoQuestion());
    EXPECT_EQ(ReadBytes(Ini()), c.expected);
    EXPECT_FALSE(PathExists(Ini() + ".tmp"));
    EXPECT_EQ(PathExists(Ini() + ".damaged"), c.keptAside);
    EXPECT_EQ(recovery.takenBack, c.takenBack);
    EXPECT_EQ(recovery.damagedCopyKept, c.keptAside);
    EXPECT_TRUE(recovery.picturesTakenOff.empty());
    if (c.keptAside) {
      EXPECT_EQ(ReadBytes(Ini() + ".damaged"), c.temporary);
    }
    if (c.expected == saved) {
      EXPECT_EQ(session_.statedCount, 3);
    }
  }
}

// Loading tells what it did beyond reading: a file it wrote again kept as
// a damaged copy first (once: the same damage again keeps nothing new),
// and the pictures the sweep took off on the user's Yes, in their order.
TEST_F(SettingsFile, LoadingTellsOfTheCopyKeptAndThePicturesTakenOff) {
  const std::string kept = Picture("kept.bmp"), gone = folder_ / "gone.bmp", later = folder_ / "later.bmp";
  const std::string carriageReturns =
      "[MV]\rFrequence=2\rCount=1\rLastChange=0\r[Names]\rName1=" + kept + "\r[Were]\rWas1=0\r";
  const std::string missing = "[MV]\r\nFrequence=2\r\nCount=3\r\nLastChange=0\r\n[Names]\r\nName1=" + gone +
                              "\r\nName2=" + kept + "\r\nName3=" + later +
                              "\r\n[Were]\r\nWas1=0\r\nWas2=0\r\nWas3=0\r\n";
  const struct {
    const char* name;
    std::string content;
    std::vector<ExpectedBox> boxes;
    bool damagedCopyKept;
    std::vector<std::string> takenOff;
  } cases[] = {
      {"written again from line ends of CR alone", carriageReturns, {}, true, {}},
      {"the same damage again", carriageReturns, {}, false, {}},
      {"the writer's own file", Written(1, kept), {}, false, {}},
      {"missing pictures kept at No", missing, {MissingPicturesBox({gone, later}, IDNO)}, false, {}},
      {"missing pictures taken off at Yes", missing, {MissingPicturesBox({gone, later}, IDYES)}, false, {gone, later}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session_ = RotationSession();
    WriteBytes(Ini(), c.content);
    AskedQuestions asked(c.boxes);
    const LoadRecovery recovery = LoadSettings(session_, asked.Answerer());
    EXPECT_FALSE(recovery.takenBack);
    EXPECT_EQ(recovery.damagedCopyKept, c.damagedCopyKept);
    EXPECT_EQ(recovery.picturesTakenOff, c.takenOff);
  }
  EXPECT_EQ(ReadBytes(Ini() + ".damaged"), carriageReturns);
  EXPECT_FALSE(PathExists(Ini() + ".damaged2"));
}

TEST_F(SettingsFile, AWholeTemporaryFileStaysWhereAFolderHasTheName) {
  const std::string saved = Written(2, Picture("p.bmp"));
  CreateDirectoryA(Ini().c_str(), nullptr);
  WriteBytes(Ini() + ".tmp", saved);
  EXPECT_THROW(LoadSettings(session_, NoQuestion()), Failure);
  EXPECT_EQ(ReadBytes(Ini() + ".tmp"), saved);
  RemoveDirectoryA(Ini().c_str());
}

// Windows' replace keeps the attributes of the file it puts in place; Wine
// gives the file its own. Either way a read-only copy left by an earlier
// program must not make the list read-only.
TEST_F(SettingsFile, AReadOnlyTemporaryFileIsRecoveredWithoutItsAttribute) {
  const std::string saved = Written(2, Picture("p.bmp"));
  WriteBytes(Ini() + ".tmp", saved);
  SetFileAttributesA((Ini() + ".tmp").c_str(), FILE_ATTRIBUTE_READONLY);
  LoadSettings(session_, NoQuestion());
  EXPECT_EQ(ReadBytes(Ini()), saved);
  EXPECT_FALSE(GetFileAttributesA(Ini().c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(PathExists(Ini() + ".tmp"));
  SaveSettings(session_);
  EXPECT_EQ(ReadBytes(Ini()), saved);

  // A read-only one beside a whole file is stale, and a save goes through
  // a temporary file of its own.
  WriteBytes(Ini() + ".tmp", "stale");
  SetFileAttributesA((Ini() + ".tmp").c_str(), FILE_ATTRIBUTE_READONLY);
  session_.rotation.interval = 4;
  SaveSettings(session_);
  EXPECT_FALSE(GetFileAttributesA(Ini().c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(ReadBytes(Ini()).substr(0, 19), "[MV]\r\nFrequence=4\r\n");
  EXPECT_FALSE(PathExists(Ini() + ".tmp"));
}

TEST_F(SettingsFile, ATemporaryFileBeingWrittenIsLeftAlone) {
  const std::string picture = Picture("p.bmp");
  WriteBytes(Ini(), Written(1, picture));
  WriteBytes(Ini() + ".tmp", "half");
  // Another run's save in progress holds it open for writing.
  FileHandle writer(CreateFileA((Ini() + ".tmp").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(writer);
  LoadSettings(session_, NoQuestion());
  writer.Reset();
  EXPECT_EQ(ReadBytes(Ini() + ".tmp"), "half");
  EXPECT_EQ(session_.statedCount, 1);
}

TEST_F(SettingsFile, ADamagedFileIsKeptBesideItBeforeItIsWrittenOver) {
  const std::string picture = Picture("p.bmp");
  const std::string damaged = "[MV]\r\r\nFrequence=0\r\r\nCount=+1\r\r\nLastChange=0\r\r\n[Names]\r\r\nName1=" + picture +
                              "\r\r\n[Were]\r\r\nWas1=0\r\r\n";
  WriteBytes(Ini(), damaged);
  LoadSettings(session_, NoQuestion());
  EXPECT_EQ(session_.statedCount, 1);  // "+1" is no plain number: the names count
  EXPECT_FALSE(PathExists(Ini() + ".damaged")) << "reading alone keeps nothing";
  SaveSettings(session_);
  EXPECT_EQ(ReadBytes(Ini() + ".damaged"), damaged);
  EXPECT_EQ(ReadBytes(Ini()), "[MV]\r\nFrequence=0\r\nCount=1\r\nLastChange=0\r\n[Names]\r\nName1=" + picture +
                                  "\r\n[Were]\r\nWas1=0\r\n");

  // The same damage again: one copy is enough. Other damage: a second
  // copy; the first is never written over. A whole file: no copy.
  WriteBytes(Ini(), damaged);
  SaveSettings(session_);
  EXPECT_FALSE(PathExists(Ini() + ".damaged2"));
  WriteBytes(Ini(), "garbage");
  SaveSettings(session_);
  EXPECT_EQ(ReadBytes(Ini() + ".damaged"), damaged);
  EXPECT_EQ(ReadBytes(Ini() + ".damaged2"), "garbage");
  SaveSettings(session_);
  EXPECT_FALSE(PathExists(Ini() + ".damaged3"));
  EXPECT_FALSE(PathExists(Ini() + ".tmp"));
}

TEST_F(SettingsFile, ACopyThatCannotBeMadeStopsTheSave) {
  WriteBytes(Ini(), "damaged");
  session_.settingsPath = Ini();
  SetDiskSpaceForTests(3);
  try {
    SaveSettings(session_);
    ADD_FAILURE() << "no throw";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Message(), "I/O error 112");
  }
  SetDiskSpaceForTests(std::nullopt);
  EXPECT_EQ(ReadBytes(Ini()), "damaged");
  EXPECT_FALSE(PathExists(Ini() + ".damaged")) << "a torn copy was left";
}

TEST_F(SettingsFile, TheCountWrittenIsTheCountOfEntriesWritten) {
  session_.settingsPath = Ini();
  for (int i = 1; i <= MaxPictures; ++i) AddHeldPicture(session_, "p");
  session_.statedCount = 1030;
  SaveSettings(session_);
  EXPECT_EQ(ReadBytes(Ini()), Written(1024, "p"));
}


// The reader takes the file's first MaxSettingsLines lines of its first
// MaxSettingsBytes bytes and no more. A file it cannot read whole is kept
// as a damaged copy at once and written again from what was read: it
// costs every later start no more than a file of its own size.
TEST_F(SettingsFile, AFilePastTheReadBoundIsKeptAsACopyAndWrittenAgain) {
  const std::string a = Picture("a.bmp"), b = Picture("b.bmp");
  const std::string head = "[MV]\r\nFrequence=1\r\nCount=2\r\nLastChange=0\r\n[Names]\r\nName1=" + a + "\r\n";
  const std::string last = "Name2=" + b + "\r\n";
  // Blank lines so that Name2 stands at line `line`.
  auto atLine = [&](size_t line) { return head + std::string(line - 7, '\n') + last; };
  // A comment line so that Name2 begins at byte `at`.
  auto atByte = [&](size_t at) { return head + ";" + std::string(at - head.size() - 3, 'x') + "\r\n" + last; };
  const struct {
    const char* name;
    std::string content;
    bool pastTheBound;
  } cases[] = {
      {"Name2 on the last line read", atLine(MaxSettingsLines), false},
      {"Name2 on the line after", atLine(MaxSettingsLines + 1), true},
      {"Name2 ending at the last byte read", atByte(MaxSettingsBytes - last.size()), false},
      {"Name2 beginning at the byte after", atByte(MaxSettingsBytes), true},
      {"\"[MV]\" and blank lines past the line bound", "[MV]\r\n" + std::string(MaxSettingsLines * 2, '\n'), true},
      {"\"[MV]\" and CR LF past the byte bound",
       "[MV]\r\n" + [] {
         std::string lines;
         while (lines.size() <= MaxSettingsBytes) lines += "\r\n";
         return lines;
       }(),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session_ = RotationSession();
    RemoveSettingsFiles();
    WriteBytes(Ini(), c.content);
    const bool listed = c.content.rfind("[MV]\r\nFrequence=", 0) == 0;
    std::vector<ExpectedBox> boxes;
    if (listed && c.pastTheBound) boxes.push_back(MissingPicturesBox({""}, IDNO));
    AskedQuestions asked(boxes);
    LoadSettings(session_, asked.Answerer());
    if (listed) {
      EXPECT_EQ(session_.statedCount, 2);
      EXPECT_EQ(session_.rotation.pictures[0].path, a);
      EXPECT_EQ(session_.rotation.pictures[1].path, c.pastTheBound ? "" : b);
    }
    if (!c.pastTheBound) {
      EXPECT_TRUE(ReadBytes(Ini()) == c.content) << "a file read whole is not written";
      EXPECT_FALSE(PathExists(Ini() + ".damaged"));
      continue;
    }
    EXPECT_TRUE(ReadBytes(Ini() + ".damaged") == c.content) << "the original is not kept whole";
    const std::string now = ReadBytes(Ini());
    EXPECT_TRUE(SettingsWrittenWhole(now)) << now.substr(0, 200);
    const std::string expected =
        listed ? "[MV]\r\nFrequence=1\r\nCount=2\r\nLastChange=0\r\n[Names]\r\nName1=" + a +
                     "\r\nName2=\r\n[Were]\r\nWas1=0\r\nWas2=0\r\n"
               : "[MV]\r\nFrequence=1\r\nCount=0\r\nLastChange=0\r\n[Names]\r\n[Were]\r\n";
    EXPECT_TRUE(now == expected) << now.substr(0, 200);
    EXPECT_FALSE(session_.modified);
  }
}

// Another program holds the list open and shares nothing: the start can
// read neither, and a whole temporary file beside it may be the only copy
// of the newest save. It stays; once the file is free again the next
// start decides between the two, and neither is lost.
TEST_F(SettingsFile, AWholeTemporaryFileStaysWhileTheFileCannotBeOpened) {
  const std::string picture = Picture("p.bmp");
  const struct {
    const char* name;
    std::string ini, temporary;
    std::string after;  // MV.ini once it is free again
    bool keptAside;
  } cases[] = {
      {"a torn write of the copy", Written(3, picture).substr(0, 40), Written(3, picture), Written(3, picture), false},
      {"a stale copy", Written(5, picture), Written(2, picture), Written(5, picture), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session_ = RotationSession();
    RemoveSettingsFiles();
    WriteBytes(Ini(), c.ini);
    WriteBytes(Ini() + ".tmp", c.temporary);
    {
      FileHandle holder(
          CreateFileA(Ini().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      ASSERT_TRUE(holder);
      BoxAnswerer answerer;
      EXPECT_THROW(LoadSettings(session_, NoQuestion()), Failure);
    }
    EXPECT_EQ(ReadBytes(Ini() + ".tmp"), c.temporary) << "the temporary file was not kept";
    EXPECT_EQ(ReadBytes(Ini()), c.ini);
    EXPECT_FALSE(PathExists(Ini() + ".damaged"));

    session_ = RotationSession();
    BoxAnswerer answerer;
    LoadSettings(session_, NoQuestion());
    EXPECT_EQ(ReadBytes(Ini()), c.after);
    EXPECT_FALSE(PathExists(Ini() + ".tmp"));
    EXPECT_EQ(ReadBytes(Ini() + ".damaged"), c.keptAside ? c.temporary : "");
  }
}

// The settings file missing, and its temporary file a whole list that
// another program holds without sharing: the start cannot read the list,
// so it fails with the system's error and makes no file in its place. Once
// the hold ends the next start takes the list back.
TEST_F(SettingsFile, AHeldTemporaryListBesideAMissingFileStopsTheStart) {
  const std::string saved = Written(2, Picture("p.bmp"));
  WriteBytes(Ini() + ".tmp", saved);
  {
    FileHandle holder(
        CreateFileA((Ini() + ".tmp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    BoxAnswerer answerer;
    try {
      LoadSettings(session_, NoQuestion());
      ADD_FAILURE() << "no throw";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Message(), "I/O error 32");
    }
    EXPECT_FALSE(PathExists(Ini())) << "a file was made in the list's place";
  }
  EXPECT_EQ(ReadBytes(Ini() + ".tmp"), saved);
  session_ = RotationSession();
  BoxAnswerer answerer;
  LoadSettings(session_, NoQuestion());
  EXPECT_EQ(ReadBytes(Ini()), saved);
  EXPECT_EQ(session_.statedCount, 2);
  EXPECT_FALSE(PathExists(Ini() + ".tmp"));
  EXPECT_FALSE(PathExists(Ini() + ".damaged"));
}

// The store by itself: a rotation written to a path of the case's own and
// read back, the held list untouched; a damaged file's copy is kept first.
TEST(SettingsStore, WritesARotationToItsPathAndReadsItBack) {
  TempFolder folder;
  const std::string path = folder / "MV.ini";
  WriteBytes(path, "[MV]\nFrequence=2\n");  // not the writer's: its copy is kept
  Rotation rotation;
  rotation.interval = 5;
  rotation.lastChangeDay = 739466;
  rotation.pictures = {{"C:\\b.jpg", false}, {"C:\\a.bmp", true}};
  WriteSettingsFile(path, rotation, 2);
  EXPECT_EQ(ReadBytes(path),
            "[MV]\r\nFrequence=5\r\nCount=2\r\nLastChange=739466\r\n[Names]\r\nName1=C:\\b.jpg\r\nName2=C:\\a.bmp\r\n"
            "[Were]\r\nWas1=0\r\nWas2=1\r\n");
  EXPECT_EQ(ReadBytes(path + ".damaged"), "[MV]\nFrequence=2\n");
  const StoredSettings stored = ReadSettingsFile(path);
  EXPECT_EQ(stored.count, 2);
  EXPECT_FALSE(stored.rewrite);
  EXPECT_EQ(stored.rotation.interval, 5);
  EXPECT_EQ(stored.rotation.lastChangeDay, 739466);
  ASSERT_EQ(stored.rotation.pictures.size(), 2u);
  EXPECT_EQ(stored.rotation.pictures[0].path, "C:\\b.jpg");
  EXPECT_FALSE(stored.rotation.pictures[0].shown);
  EXPECT_EQ(stored.rotation.pictures[1].path, "C:\\a.bmp");
  EXPECT_TRUE(stored.rotation.pictures[1].shown);

  // A negative count with no entries is read as stated.
  WriteBytes(path, "[MV]\nFrequence=1\nCount=-4\nLastChange=0\n");
  const StoredSettings negative = ReadSettingsFile(path);
  EXPECT_EQ(negative.count, -4);
  EXPECT_TRUE(negative.rotation.pictures.empty());
  EXPECT_FALSE(negative.rewrite);
}
