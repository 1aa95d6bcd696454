// Settings files as users edit them, read by the window-less run of the
// real Murivo.exe: the head by its keys, counts that are no number, the
// encodings and line ends a text editor saves. Each is read as meant,
// written back in the program's layout, and kept aside as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "support/murivo_driver.h"
#include "support/whole_files.h"
#include "support/window_less_runs.h"

namespace {

// A run of an edited file that must change the wallpaper to one of the
// pictures with no box, and write the file back in the program's layout
// with these names, the interval and today as the last change.
bool ChangedAndWrittenBack(const ProgramFolder& folder, const Ended& ended, const std::vector<std::string>& names,
                           int frequence) {
  EXPECT_EQ(ended.exitCode, 0u);
  EXPECT_TRUE(ended.boxes.empty()) << ended.boxes[0].text;
  const std::optional<RegistryValue> wallpaper = ReadWallpaperSetting();
  bool installed = false;
  for (const std::string& name : names) installed = installed || wallpaper == StringValue(name);
  EXPECT_TRUE(installed) << "the wallpaper did not change to a picture of the list";
  const std::string after = folder.ReadIni();
  const std::optional<Settings> settings = WholeSettings(after);
  const bool list = settings && settings->names == names &&
                    std::count(settings->shown.begin(), settings->shown.end(), '1') == 1;
  EXPECT_TRUE(list) << "written back as:\n" << after;
  const std::string head = "[MV]\r\nFrequence=" + std::to_string(frequence) + "\r\nCount=" +
                           std::to_string(names.size()) + "\r\nLastChange=" + std::to_string(TodayDayNumber()) +
                           "\r\n";
  EXPECT_EQ(after.substr(0, head.size()), head);
  return ended.exitCode == 0 && ended.boxes.empty() && installed && list && after.rfind(head, 0) == 0;
}

TEST(FaultSuite, TheHeadIsReadByItsKeys) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::vector<std::string> names = AddPictures(folder, {"a.bmp", "b.bmp", "c.bmp"});
  const std::string whole = SettingsText({.frequence = 0, .lastChange = 0, .names = names, .shown = "000"});
  const std::string head = "[MV]\r\nFrequence=0\r\nCount=3\r\nLastChange=0\r\n";
  const std::string entries = whole.substr(head.size());
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a comment line before [MV]", "; the holiday pictures\r\n" + whole},
      {"a blank line after [MV]", Replaced(whole, "[MV]\r\n", "[MV]\r\n\r\n")},
      {"Count before Frequence", "[MV]\r\nCount=3\r\nFrequence=0\r\nLastChange=0\r\n" + entries},
      {"LastChange first, a comment between", "[MV]\r\nLastChange=0\r\n;\r\nCount=3\r\nFrequence=0\r\n" + entries},
      {"\"Count = 3\"", Replaced(whole, "Count=3", "Count = 3")},
      {"\" Count=3\"", Replaced(whole, "Count=3", " Count=3")},
      {"\"\\tcount\\t=\\t3\\t\"", Replaced(whole, "Count=3", "\tcount\t=\t3\t")},
      {"\"COUNT=3\"", Replaced(whole, "Count=3", "COUNT=3")},
      {"\"Count=99999999999\"", Replaced(whole, "Count=3", "Count=99999999999")},
      {"\"Count=three\"", Replaced(whole, "Count=3", "Count=three")},
      {"\"Frequence = 0\"", Replaced(whole, "Frequence=0", "Frequence = 0")},
      {"a blank line inside the head", Replaced(whole, "Frequence=0\r\n", "Frequence=0\r\n\r\n")},
      {"a comment line inside the head", Replaced(whole, "Count=3\r\n", "Count=3\r\n; three of them\r\n")},
  };
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    ++tried;
    KeepOnly(folder, {"a.bmp", "b.bmp", "c.bmp"});
    folder.WriteIni(content);
    const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += ended.hangs;
    const bool own = EndedInItsOwnWay(ended);
    crashes += !own;
    const bool kept = ChangedAndWrittenBack(folder, ended, names, 0);
    const bool aside = KeptAside(folder, content);
    EXPECT_TRUE(aside) << "the edited file was not kept";
    lost += !(kept && aside);
  }
  PrintFigures("heads edited by hand", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

TEST(FaultSuite, ACountThatIsNoNumberIsTakenFromTheNames) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::vector<std::string> names = AddPictures(folder, {"a.bmp", "b.bmp"});
  const std::string one = "[MV]\r\nFrequence=0\r\nCount=1\r\nLastChange=0\r\n[Names]\r\nName1=" + names[0] +
                          "\r\n[Were]\r\nWas1=0\r\n";
  const std::string two = SettingsText({.frequence = 0, .lastChange = 0, .names = names, .shown = "00"});
  struct Case {
    std::string name, content;
    std::vector<std::string> list;
    // The interval written back.
    int frequence;
  };
  const std::vector<std::string> first = {names[0]};
  const std::vector<Case> cases = {
      {"\"Count=+1\"", Replaced(one, "Count=1", "Count=+1"), first, 0},
      {"\"Count=\"", Replaced(one, "Count=1", "Count="), first, 0},
      {"\"Count=-1\"", Replaced(one, "Count=1", "Count=-1"), first, 0},
      {"\"Count=\" and a NUL", Replaced(one, "Count=1", std::string("Count=\0", 7)), first, 0},
      {"\"Count=5\" with two names", Replaced(two, "Count=2", "Count=5"), names, 0},
      {"\"Count=1030\" with two names", Replaced(two, "Count=2", "Count=1030"), names, 0},
      // Only the names the file holds count, not their flags.
      {"no count, a flag past the names", Replaced(two, "Count=2\r\n", "") + "Was7=1\r\n", names, 0},
      // The values a new file has: the interval 1, no change yet.
      {"\"Frequence=x\"", Replaced(two, "Frequence=0", "Frequence=x"), names, 1},
      {"\"Frequence=+0\"", Replaced(two, "Frequence=0", "Frequence=+0"), names, 1},
      {"no Frequence", Replaced(two, "Frequence=0\r\n", ""), names, 1},
      {"\"LastChange=yesterday\"", Replaced(two, "LastChange=0", "LastChange=yesterday"), names, 0},
  };
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++tried;
    KeepOnly(folder, {"a.bmp", "b.bmp"});
    folder.WriteIni(c.content);
    const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += ended.hangs;
    const bool own = EndedInItsOwnWay(ended);
    crashes += !own;
    const bool kept = ChangedAndWrittenBack(folder, ended, c.list, c.frequence);
    const bool aside = KeptAside(folder, c.content);
    EXPECT_TRUE(aside) << "the original was not kept";
    lost += !(kept && aside);
  }
  PrintFigures("counts that are no number", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// The text in UTF-16 from the Windows-1251 bytes the test writes.
std::wstring Utf16Of(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  const int n = MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                    static_cast<int>(wide.size()));
  wide.resize(static_cast<size_t>(std::max(n, 0)));
  return wide;
}

std::wstring WideReplaced(std::wstring text, const std::wstring& from, const std::wstring& to) {
  for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string Utf16Bytes(const std::wstring& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
  for (wchar_t c : text) {
    const char low = static_cast<char>(c & 0xff), high = static_cast<char>((c >> 8) & 0xff);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

std::string Utf8Bytes(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                    nullptr);
  std::string bytes(static_cast<size_t>(std::max(n, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  return bytes;
}

TEST(FaultSuite, NotepadsEncodingsAndOldLineEndsAreRead) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  // A Cyrillic name, which Windows-1251 spells, and a Japanese one, which
  // it does not: that one is listed by its short name.
  const std::vector<std::string> spelled = AddPictures(folder, {"a.bmp", "Море.bmp"});
  const std::wstring japanese = Utf16Of(folder.Path()) + L"\u65e5\u672c\u306e\u5199\u771f.bmp";
  WriteBytesWide(japanese, TinyBitmap());
  wchar_t alias[MAX_PATH] = {};
  const DWORD got = GetShortPathNameW(japanese.c_str(), alias, MAX_PATH);
  ASSERT_TRUE(got > 0 && got < MAX_PATH) << "no short name";
  // The short name as the program's code page spells it: in ASCII letters.
  std::string shortName;
  for (const wchar_t* c = alias; *c; ++c) {
    ASSERT_LT(*c, 0x80) << "the short name is not ASCII";
    shortName += static_cast<char>(*c);
  }
  std::printf("the Japanese name's short name: %s\n", shortName.c_str());

  const std::vector<std::string> ansiList = spelled;
  std::vector<std::string> wideList = spelled;
  wideList.push_back(shortName);
  const std::string ansi = SettingsText({.frequence = 0, .lastChange = 0, .names = ansiList, .shown = "00"});
  // The same list with the Japanese name as a Unicode editor saves it.
  const std::wstring text =
      Utf16Of(SettingsText({.frequence = 0, .lastChange = 0, .names = {spelled[0], spelled[1], "@"}, .shown = "000"}));
  std::wstring unicode = text;
  unicode.replace(unicode.find(L"Name3=@"), 7, L"Name3=" + japanese);
  struct Case {
    std::string name, content;
    std::vector<std::string> list;
  };
  const std::vector<Case> cases = {
      {"UTF-16 LE with its mark", Utf16Bytes(unicode, false), wideList},
      {"UTF-16 BE with its mark", Utf16Bytes(unicode, true), wideList},
      {"UTF-16 LE, CR alone", Utf16Bytes(WideReplaced(unicode, L"\r\n", L"\r"), false), wideList},
      {"UTF-8 with its mark", "\xef\xbb\xbf" + Utf8Bytes(unicode), wideList},
      {"CR alone", Replaced(ansi, "\r\n", "\r"), ansiList},
      {"CR alone, no last line end", Replaced(ansi, "\r\n", "\r").substr(0, ansi.size() - 3), ansiList},
  };
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++tried;
    // Back to the pictures alone; the Japanese name has no ANSI form to
    // be listed by.
    for (const std::string& name : folder.Entries())
      if (name.rfind("MV.ini", 0) == 0 || name.rfind("Wallpaper.bmp", 0) == 0) RemoveFile(folder / name);
    folder.WriteIni(c.content);
    const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += ended.hangs;
    const bool own = EndedInItsOwnWay(ended);
    crashes += !own;
    const bool kept = ChangedAndWrittenBack(folder, ended, c.list, 0);
    const bool aside = KeptAside(folder, c.content);
    EXPECT_TRUE(aside) << "the original was not kept";
    lost += !(kept && aside);
  }
  PrintFigures("Notepad's encodings and old line ends", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

}  // namespace
