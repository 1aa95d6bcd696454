/*
 * Builds settings files in memory, often by editing or extending the sample text kWritten, and
 * checks what ReadSettingsText makes of them. The tests run tables of cases: a case names itself,
 * gives the file's content and the values wanted, and a loop reads and compares. Marked usually
 * stands in for the code page conversion that the reader calls on Unicode text, so the results do
 * not depend on the machine's own code page. PlainNumber is tested by itself on the texts it takes
 * and refuses. The last test goes the whole round, from a Rotation through WrittenSettings and
 * ReadSettingsText back to a Rotation by RotationOf.
 */
#include "core/settings/text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/rotation/interval.h"
#include "core/wallpaper/placement.h"
#include "core/settings/format.h"
#include "core/settings/layout.h"
#include "core/rotation/rotation.h"

namespace {

// What the program writes for two pictures, the interval 3, the last
// change on day 739466, the first shown.
const std::string kWritten =
    "[MV]\r\nFrequence=3\r\nCount=2\r\nLastChange=739466\r\n[Names]\r\nName1=C:\\a.bmp\r\nName2=C:\\b.jpg\r\n"
    "[Were]\r\nWas1=1\r\nWas2=0\r\n";

// Replaces each occurrence of from. Text without it comes back unchanged, so a misspelt pattern
// silently leaves a case testing the plain sample. An empty from must not be passed: it is found
// at every position and the loop would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, because a replacement may hold the pattern
  // itself: "Count=2\r\n" becomes "Count=2\r\nCount=1\r\n", and starting again at the same place
  // would find the first line for ever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// ASCII as it is; every other character as "<code>", so a test sees what
// the caller's conversion was handed.
std::string Marked(const std::wstring& text) {
  std::string out;
  // wchar_t has 16 bits on Windows, so a character past U+FFFF comes out as two codes: U+1F600
  // gives "<55357><56832>". U+65E5 gives "<26085>".
  for (wchar_t c : text) out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "<" + std::to_string(c) + ">";
  return out;
}

// Builds a UTF-16 file from ASCII text: the byte order mark, then two bytes for a character, one
// of them zero. Other characters cannot go through here, as their high byte would be wrong; tail
// is added as raw bytes.
std::string Utf16(const std::string& ascii, bool bigEndian, const std::string& tail = {}) {
  std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
  // The braces make a string of exactly two bytes, zero included. A literal with a NUL in it would
  // be cut there when turned into a string.
  for (char c : ascii) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return bytes + tail;
}

// What ExpectValues compares. The placement, the unit, the minute and the Unicode names are not in
// it; the tests for those keys check them directly.
struct Expected {
  int frequence, count, lastChange;
  std::vector<std::string> names;
  // One digit for an entry, in list order: "10" is a list of two with the first shown and the
  // second not, "" an empty list.
  std::string shown;
  // Whether the reader asks for the file to be written again, as it does here for UTF-16, for a
  // UTF-8 mark and for lines ended by CR alone.
  bool rewrite;
};

// Flattens the entries into a list of names and a string of digits before comparing. Lists of
// different lengths can then be compared without indexing, and a failure prints them whole. The
// checks are EXPECT, so one wrong field does not hide the others.
void ExpectValues(const SettingsValues& values, const Expected& expected) {
  EXPECT_EQ(values.frequence, expected.frequence);
  EXPECT_EQ(values.count, expected.count);
  EXPECT_EQ(values.lastChange, expected.lastChange);
  std::vector<std::string> names;
  std::string shown;
  for (const SettingsEntry& entry : values.entries) {
    names.push_back(entry.name);
    shown += entry.shown ? '1' : '0';
  }
  EXPECT_EQ(names, expected.names);
  EXPECT_EQ(shown, expected.shown);
  EXPECT_EQ(values.rewrite, expected.rewrite);
}

// Covers files that need no correction and no rewriting. A count below the number of names cuts
// the list: Count=1 keeps a.bmp alone. A negative count is kept as it is when there are no names,
// so -5 stays -5. Without any keys the interval is 1, the count and the last change 0.
TEST(ReadSettingsText, ReadsTheHeadAndTheEntriesByTheirKeys) {
  const Expected asWritten = {3, 2, 739466, {"C:\\a.bmp", "C:\\b.jpg"}, "10", false};
  // The sample from [Names] to its end, so that cases with a head of their own share the same
  // entries.
  const std::string entries = kWritten.substr(kWritten.find("[Names]"));
  const struct {
    const char* name;
    std::string content;
    Expected expected;
  } cases[] = {
      {"as the program writes it", kWritten, asWritten},
      {"the keys in another order", "[MV]\r\nLastChange=739466\r\nCount=2\r\nFrequence=3\r\n" + entries, asWritten},
      {"a comment before [MV], blank lines in the head",
       "; mine\r\n[MV]\r\n\r\nFrequence=3\r\n\r\n; two\r\nCount=2\r\nLastChange=739466\r\n" + entries, asWritten},
      {"blanks, tabs and letter case", Replaced(Replaced(kWritten, "Count=2", " \tcOUNT \t= 2\t"), "Frequence=3",
                                                "FREQUENCE= 3 "),
       asWritten},
      {"the first line of a key counts", Replaced(kWritten, "Count=2\r\n", "Count=2\r\nCount=1\r\n"), asWritten},
      {"a key after the head is no head key", Replaced(kWritten, "[Were]\r\n", "[Were]\r\nFrequence=9\r\n"),
       asWritten},
      {"a commented key counts for nothing", Replaced(kWritten, "[MV]\r\n", "[MV]\r\n;Frequence=9\r\n"), asWritten},
      {"leading zeros", Replaced(kWritten, "Count=2", "Count=002"), asWritten},
      {"a negative count and no entries", "[MV]\r\nFrequence=3\r\nCount=-5\r\nLastChange=0\r\n[Names]\r\n[Were]\r\n",
       {3, -5, 0, {}, "", false}},
      {"a count below the names", Replaced(kWritten, "Count=2", "Count=1"), {3, 1, 739466, {"C:\\a.bmp"}, "1", false}},
      {"an empty file", "", {1, 0, 0, {}, "", false}},
      {"the new file's content", DefaultSettingsContent(), {1, 0, 0, {}, "", false}},
  };
  for (const auto& c : cases) {
    // Adds the case's name to failures in this scope, also to those reported inside ExpectValues,
    // where the source line is the same whatever the case.
    SCOPED_TRACE(c.name);
    ExpectValues(ReadSettingsText(c.content, Marked), c.expected);
  }
}

// The placement is one more key after the entries, written only when it is
// not the system's own; read by its key wherever it stands past the head.
TEST(ReadSettingsText, ReadsThePlacementByItsKeyPastTheHead) {
  // An unknown or empty value gives the same result as no key, and so does "windows". Of two lines
  // the first decides, even though the second is valid too: fill before fit gives Fill.
  const struct {
    const char* name;
    std::string content;
    Placement placement;
  } cases[] = {
      {"no key", kWritten, Placement::AsWindowsHas},
      {"as the program writes it", kWritten + "Placement=fit\r\n", Placement::Fit},
      {"each value", kWritten + "Placement=fill\r\n", Placement::Fill},
      {"stretch", kWritten + "Placement=stretch\r\n", Placement::Stretch},
      {"centre", kWritten + "Placement=centre\r\n", Placement::Centre},
      {"tile", kWritten + "Placement=tile\r\n", Placement::Tile},
      {"auto", kWritten + "Placement=auto\r\n", Placement::Auto},
      {"the system's own named", kWritten + "Placement=windows\r\n", Placement::AsWindowsHas},
      {"blanks and letter case", kWritten + " pLACEMENT \t=  Tile \r\n", Placement::Tile},
      {"among the entries", Replaced(kWritten, "[Were]\r\n", "[Were]\r\nPlacement=centre\r\n"),
       Placement::Centre},
      {"the first line of the key counts", kWritten + "Placement=fill\r\nPlacement=fit\r\n", Placement::Fill},
      {"an unknown value", kWritten + "Placement=zoom\r\n", Placement::AsWindowsHas},
      {"an empty value", kWritten + "Placement=\r\n", Placement::AsWindowsHas},
      {"commented", kWritten + ";Placement=fit\r\n", Placement::AsWindowsHas},
      {"in the head it is no key of the file", Replaced(kWritten, "[Names]", "Placement=fit\r\n[Names]"),
       Placement::AsWindowsHas},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsValues values = ReadSettingsText(c.content, Marked);
    EXPECT_EQ(values.placement, c.placement);
    // The rest of the file reads as it did without the key.
    EXPECT_EQ(values.frequence, 3);
    EXPECT_EQ(values.count, 2);
    // ASSERT, since the lines below index the entries and a shorter list would be read past its
    // end. It leaves the test at once, so later cases do not run after such a failure.
    ASSERT_EQ(values.entries.size(), 2u);
    EXPECT_EQ(values.entries[0].name, "C:\\a.bmp");
    EXPECT_TRUE(values.entries[0].shown);
    EXPECT_EQ(values.entries[1].name, "C:\\b.jpg");
    EXPECT_FALSE(values.entries[1].shown);
    // Even an unknown value, which the reader drops, does not make it ask for a rewrite.
    EXPECT_FALSE(values.rewrite);
  }
}

// The Unicode section's values are UTF-8, also after an editor took the
// file for the code page's and saved it as UTF-16; a value that is no
// UTF-8, a key of no entry, or a key outside the section counts for
// nothing, and the list reads as without them.
TEST(ReadSettingsText, ReadsTheUnicodeSectionsFolderAndFullNames) {
  // Spelled as bytes so that the compiler's character set for narrow literals has no say in them.
  // The four letters take two bytes each, from D0 A4 for U+0424 on.
  const std::string kPhoto = "C:\\\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE";  // C:\Фото in UTF-8
  const std::wstring kPhotoText = L"C:\\Фото";
  // An empty folder or second means that nothing was taken. In the case without UTF-8, D4 opens a
  // two-byte sequence but EE cannot continue it, and a D4 at the end of the value has nothing
  // after it. Entries are numbered from 1, so with two of them both FullName0 and FullName3 belong
  // to none. A further section such as [Other] ends the Unicode one.
  const struct {
    const char* name;
    std::string content;
    std::wstring folder, second;
  } cases[] = {
      {"as the program writes it", kWritten + "[Unicode]\r\nSelDir=" + kPhoto + "\r\nFullName2=" + kPhoto + "\\b.jpg\r\n",
       kPhotoText, kPhotoText + L"\\b.jpg"},
      {"keys in any letter case, blanks around",
       kWritten + "Placement=fit\r\n [unicode] \r\n fullname2 = " + kPhoto + "\r\n selDIR=" + kPhoto + "\r\n",
       kPhotoText, kPhotoText},
      {"no UTF-8", kWritten + "[Unicode]\r\nSelDir=C:\\\xD4\xEE\xF2\xEE\r\nFullName2=\xD4\r\n", L"", L""},
      {"no entry of that number", kWritten + "[Unicode]\r\nFullName3=C:\\c.jpg\r\nFullName0=C:\\d.jpg\r\n", L"", L""},
      {"outside the section", kWritten + "SelDir=C:\\x\r\nFullName2=C:\\b.jpg\r\n[Unicode]\r\n[Other]\r\nSelDir=C:\\y\r\n",
       L"", L""},
      {"the first line of a key counts",
       kWritten + "[Unicode]\r\nFullName2=C:\\1.jpg\r\nFullName2=C:\\2.jpg\r\nSelDir=C:\\1\r\nSelDir=C:\\2\r\n",
       L"C:\\1", L"C:\\1.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsValues values = ReadSettingsText(c.content, Marked);
    // Compared with == and printed through Marked, so that a failure shows letters outside ASCII
    // by their codes, "<1060>" for U+0424.
    EXPECT_TRUE(values.importFolder == c.folder) << Marked(values.importFolder);
    ASSERT_EQ(values.entries.size(), 2u);
    // None of the cases names a full name for the first entry, so one found here was put on the
    // wrong entry.
    EXPECT_TRUE(values.entries[0].fullName.empty());
    EXPECT_TRUE(values.entries[1].fullName == c.second) << Marked(values.entries[1].fullName);
    EXPECT_EQ(values.entries[0].name, "C:\\a.bmp");
    EXPECT_EQ(values.entries[1].name, "C:\\b.jpg");
    EXPECT_EQ(values.count, 2);
    EXPECT_FALSE(values.rewrite);
  }

  // Notepad on a Russian system shows the UTF-8 bytes as Windows-1251
  // letters, and saves them so as UTF-16; the code page's conversion gives
  // the bytes back.
  const std::string ansi = kWritten + "[Unicode]\r\nSelDir=" + kPhoto + "\r\n";
  // Windows-1251 has one byte to a character, so as many wide characters as there are bytes is
  // room enough. The resize then cuts the text to what the call reports as written.
  std::wstring shown(ansi.size(), L'\0');
  shown.resize(static_cast<size_t>(
      MultiByteToWideChar(1251, 0, ansi.data(), static_cast<int>(ansi.size()), shown.data(), static_cast<int>(shown.size()))));
  std::string utf16 = "\xff\xfe";
  // Low byte first, to match the mark FF FE above. The UTF-8 pair D0 A4 has become U+0420 U+00A4
  // by now and is stored as 20 04 A4 00.
  for (wchar_t c : shown) utf16 += {static_cast<char>(c & 0xff), static_cast<char>(c >> 8)};
  // The way back, one byte for a character, so the buffer needs no second size and no trimming.
  // For an empty text the call writes nothing and the result is empty as well. Marked would not do
  // here: it would give codes such as "<1056>" in place of the bytes D0 A4 that have to be read as
  // UTF-8.
  const auto cp1251 = [](const std::wstring& text) {
    std::string bytes(text.size(), '\0');
    WideCharToMultiByte(1251, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        static_cast<int>(bytes.size()), nullptr, nullptr);
    return bytes;
  };
  const SettingsValues values = ReadSettingsText(utf16, cp1251);
  EXPECT_TRUE(values.importFolder == kPhotoText) << Marked(values.importFolder);
  EXPECT_EQ(values.entries.size(), 2u);
  EXPECT_TRUE(values.rewrite);
}

// The unit and the minute of the last change are keys past the head like
// the placement: read by their keys wherever they stand there.
TEST(ReadSettingsText, ReadsTheUnitAndTheLastMinuteByTheirKeysPastTheHead) {
  // The same moment as 2027-01-05T09:30Z in the cases. It is counted by MinuteNumber itself, so
  // the test shows that the reader and that function agree, not that the number as such is right.
  const int64_t minute = MinuteNumber(2027, 1, 5, 9, 30);
  // The two keys are judged apart: a time that cannot be read still leaves the unit at hours, and
  // a unit without a time is valid. An unknown unit falls back to days.
  const struct {
    const char* name;
    std::string content;
    IntervalUnit unit;
    // Empty when no time could be read, which keeps a missing time distinct from minute 0.
    std::optional<int64_t> lastMinute;
  } cases[] = {
      {"no keys: days", kWritten, IntervalUnit::Days, std::nullopt},
      {"as the program writes them", kWritten + "IntervalUnit=hours\r\nLastChangeTime=2027-01-05T09:30Z\r\n",
       IntervalUnit::Hours, minute},
      {"minutes", kWritten + "IntervalUnit=minutes\r\n", IntervalUnit::Minutes, std::nullopt},
      {"days named", kWritten + "IntervalUnit=days\r\n", IntervalUnit::Days, std::nullopt},
      {"blanks and letter case", kWritten + " intervalunit = MINUTES \r\n lastchangetime= 2027-01-05t09:30z\r\n",
       IntervalUnit::Minutes, minute},
      {"among the entries", Replaced(kWritten, "[Were]\r\n", "[Were]\r\nIntervalUnit=hours\r\n"),
       IntervalUnit::Hours, std::nullopt},
      {"the first line of each counts",
       kWritten + "IntervalUnit=minutes\r\nIntervalUnit=hours\r\nLastChangeTime=2027-01-05T09:30Z\r\n"
                  "LastChangeTime=2028-01-05T09:30Z\r\n",
       IntervalUnit::Minutes, minute},
      {"an unknown unit", kWritten + "IntervalUnit=weeks\r\n", IntervalUnit::Days, std::nullopt},
      {"a time that is none", kWritten + "IntervalUnit=hours\r\nLastChangeTime=yesterday\r\n", IntervalUnit::Hours,
       std::nullopt},
      {"commented", kWritten + ";IntervalUnit=hours\r\n", IntervalUnit::Days, std::nullopt},
      {"in the head they are no keys of the file",
       Replaced(kWritten, "[Names]", "IntervalUnit=hours\r\nLastChangeTime=2027-01-05T09:30Z\r\n[Names]"),
       IntervalUnit::Days, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsValues values = ReadSettingsText(c.content, Marked);
    EXPECT_EQ(values.intervalUnit, c.unit);
    EXPECT_EQ(values.lastChangeMinute, c.lastMinute);
    // The placement is a key past the head too, so this shows that the new keys are not taken for
    // it.
    EXPECT_EQ(values.placement, Placement::AsWindowsHas);
    // The rest of the file reads as it did without the keys.
    EXPECT_EQ(values.frequence, 3);
    EXPECT_EQ(values.count, 2);
    ASSERT_EQ(values.entries.size(), 2u);
    EXPECT_EQ(values.entries[1].name, "C:\\b.jpg");
    EXPECT_FALSE(values.rewrite);
  }
}

// The choice of a picture for each monitor is a key past the head like
// the others: on only for the value 1, wherever it stands there.
TEST(ReadSettingsText, ReadsThePictureForEachMonitorByItsKeyPastTheHead) {
  // Any value other than 1 that is tried here, "yes" included, reads as off. The first line
  // decides even when it says off and a later one says on.
  const struct {
    const char* name;
    std::string content;
    bool perMonitor;
  } cases[] = {
      {"no key: one picture", kWritten, false},
      {"as the program writes it", kWritten + "IntervalUnit=hours\r\nMonitorPictures=1\r\n", true},
      {"blanks and letter case", kWritten + " monitorpictures = 1 \r\n", true},
      {"off", kWritten + "MonitorPictures=0\r\n", false},
      {"another value", kWritten + "MonitorPictures=yes\r\n", false},
      {"among the entries", Replaced(kWritten, "[Were]\r\n", "[Were]\r\nMonitorPictures=1\r\n"), true},
      {"the first line counts", kWritten + "MonitorPictures=0\r\nMonitorPictures=1\r\n", false},
      {"commented", kWritten + ";MonitorPictures=1\r\n", false},
      {"in the head it is no key of the file", Replaced(kWritten, "[Names]", "MonitorPictures=1\r\n[Names]"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsValues values = ReadSettingsText(c.content, Marked);
    EXPECT_EQ(values.picturePerMonitor, c.perMonitor);
    // Checked once more on the Rotation, since RotationOf has to carry the choice over from the
    // values.
    EXPECT_EQ(RotationOf(values).picturePerMonitor, c.perMonitor);
    // The rest of the file reads as it did without the key.
    EXPECT_EQ(values.frequence, 3);
    EXPECT_EQ(values.count, 2);
    ASSERT_EQ(values.entries.size(), 2u);
    EXPECT_EQ(values.entries[1].name, "C:\\b.jpg");
    EXPECT_TRUE(values.entries[0].shown);
    EXPECT_FALSE(values.rewrite);
  }
}

// A count that cannot be used is replaced by the highest number among the names, here 2. Names
// past the capacity of 1024 do not take part, so Name1025 does not make it 1025. A negative count
// is refused when names are there, unlike in a file without them. A bad Frequence falls back to 1
// and a bad LastChange to 0, and neither disturbs the other values.
TEST(ReadSettingsText, ACountThatIsNoNumberOrTooHighIsTakenFromTheNames) {
  const struct {
    const char* name;
    // The case with a NUL gives its length, 7, because the literal would otherwise end before the
    // NUL and repeat the case "Count=".
    std::string content;
    // The lowest int is written as -2147483647 - 1 in the cases, because 2147483648 does not fit
    // an int and the minus sign is applied only after the literal has its type.
    int frequence, count, lastChange;
  } cases[] = {
      {"\"Count=+2\"", Replaced(kWritten, "Count=2", "Count=+2"), 3, 2, 739466},
      {"\"Count=\"", Replaced(kWritten, "Count=2", "Count="), 3, 2, 739466},
      {"\"Count=-1\" with names", Replaced(kWritten, "Count=2", "Count=-1"), 3, 2, 739466},
      {"\"Count=\" and a NUL", Replaced(kWritten, "Count=2", std::string("Count=\0", 7)), 3, 2, 739466},
      {"\"Count=two\"", Replaced(kWritten, "Count=2", "Count=two"), 3, 2, 739466},
      {"\"Count=99999999999\"", Replaced(kWritten, "Count=2", "Count=99999999999"), 3, 2, 739466},
      {"\"Count=2147483648\"", Replaced(kWritten, "Count=2", "Count=2147483648"), 3, 2, 739466},
      {"\"Count=9\"", Replaced(kWritten, "Count=2", "Count=9"), 3, 2, 739466},
      {"\"Count=1030\"", Replaced(kWritten, "Count=2", "Count=1030"), 3, 2, 739466},
      {"no count", Replaced(kWritten, "Count=2\r\n", ""), 3, 2, 739466},
      {"a gap in the names", Replaced(kWritten, "Name1=C:\\a.bmp\r\n", ""), 3, 2, 739466},
      {"a name past the list's capacity", Replaced(kWritten, "Count=2", "Count=x") + "Name1025=C:\\c.bmp\r\n", 3, 2,
       739466},
      {"\"Frequence=+3\"", Replaced(kWritten, "Frequence=3", "Frequence=+3"), 1, 2, 739466},
      {"\"Frequence=3 days\"", Replaced(kWritten, "Frequence=3", "Frequence=3 days"), 1, 2, 739466},
      {"\"LastChange=\"", Replaced(kWritten, "LastChange=739466", "LastChange="), 3, 2, 0},
      {"\"LastChange=-2147483648\"", Replaced(kWritten, "LastChange=739466", "LastChange=-2147483648"), 3, 2,
       -2147483647 - 1},
      {"\"LastChange=-2147483649\"", Replaced(kWritten, "LastChange=739466", "LastChange=-2147483649"), 3, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsValues values = ReadSettingsText(c.content, Marked);
    EXPECT_EQ(values.frequence, c.frequence);
    EXPECT_EQ(values.count, c.count);
    EXPECT_EQ(values.lastChange, c.lastChange);
    ASSERT_EQ(values.entries.size(), 2u);
    // With the line of Name1 removed b.jpg still stands second: the place in the list comes from
    // the key's number, not from the order of the lines.
    EXPECT_EQ(values.entries[1].name, "C:\\b.jpg");
    EXPECT_FALSE(values.rewrite);
  }
}

// Text that is decoded from UTF-16 or valid UTF-8 passes through Marked, so the character shows as
// a code; after a sequence that is no valid UTF-8 the name keeps its raw bytes. A rewrite is asked
// for after a mark of either kind and after CR alone, but not after LF alone or CR CR LF.
TEST(ReadSettingsText, EditorsEncodingsAndLineEndsAreReadAndWrittenAgain) {
  const Expected asWritten = {3, 2, 739466, {"C:\\a.bmp", "C:\\b.jpg"}, "10", true};
  // The second name in UTF-16 with a character outside ASCII (U+65E5).
  const std::string head = Replaced(kWritten, "Name2=C:\\b.jpg\r\n", "Name2= ");
  // Starts at the line end before [Were], so that it closes the line of the second name, which is
  // put together by hand below.
  const std::string rest = kWritten.substr(kWritten.find("\r\n[Were]"));
  const Expected unicode = {3, 2, 739466, {"C:\\a.bmp", "C:\\<26085>.jpg"}, "10", true};
  // Joins three parts: the text up to the second name's start, the two bytes of U+65E5, and the
  // remainder. The blanks before and after the name are there to be trimmed by the reader.
  auto wide = [&](bool bigEndian) {
    // 7 is the length of "Name2= ", blank included; what follows it in head is dropped, as rest
    // brings it.
    const std::string start = head.substr(0, head.find("Name2= ") + 7);
    std::string bytes = Utf16(start + "C:\\", bigEndian);
    bytes += bigEndian ? std::string("\x65\xe5", 2) : std::string("\xe5\x65", 2);
    // Utf16 puts a mark before whatever it is given; substr(2) takes it off, as a second one would
    // land in the middle of the name.
    return bytes + Utf16(".jpg  " + rest, bigEndian).substr(2);
  };
  const struct {
    const char* name;
    // The broken UTF-8 cases break different rules: C0 AF spends two bytes on a character that
    // needs one, ED A0 80 is the surrogate U+D800, and F4 90 80 80 would be U+110000, one past the
    // last character.
    std::string content;
    Expected expected;
  } cases[] = {
      {"UTF-16 LE", wide(false), unicode},
      {"UTF-16 BE", wide(true), unicode},
      {"UTF-16 LE, an odd last byte", wide(false) + "x", unicode},
      {"UTF-8 with its mark", "\xef\xbb\xbf" + Replaced(kWritten, "b.jpg", "\xe6\x97\xa5.jpg"), unicode},
      // ANSI bytes behind the mark, no UTF-8: taken as they stand.
      {"a UTF-8 mark before ANSI bytes", "\xef\xbb\xbf" + Replaced(kWritten, "b.jpg", "\xe9.jpg"),
       {3, 2, 739466, {"C:\\a.bmp", "C:\\\xe9.jpg"}, "10", true}},
      // A character past U+FFFF reaches the conversion as its two UTF-16
      // halves, as the system's conversion gives it.
      {"UTF-8, a character past U+FFFF", "\xef\xbb\xbf" + Replaced(kWritten, "b.jpg", "\xf0\x9f\x98\x80.jpg"),
       {3, 2, 739466, {"C:\\a.bmp", "C:\\<55357><56832>.jpg"}, "10", true}},
      {"UTF-8, a sequence cut short", "\xef\xbb\xbf" + Replaced(kWritten, "b.jpg", "\xe6\x97.jpg"),
       {3, 2, 739466, {"C:\\a.bmp", "C:\\\xe6\x97.jpg"}, "10", true}},
      {"UTF-8, a character longer than it needs", "\xef\xbb\xbf" + Replaced(kWritten, "b.jpg", "\xc0\xaf.jpg"),
       {3, 2, 739466, {"C:\\a.bmp", "C:\\\xc0\xaf.jpg"}, "10", true}},
      {"UTF-8, a surrogate", "\xef\xbb\xbf" + Replaced(kWritten, "b.jpg", "\xed\xa0\x80.jpg"),
       {3, 2, 739466, {"C:\\a.bmp", "C:\\\xed\xa0\x80.jpg"}, "10", true}},
      {"UTF-8, past U+10FFFF", "\xef\xbb\xbf" + Replaced(kWritten, "b.jpg", "\xf4\x90\x80\x80.jpg"),
       {3, 2, 739466, {"C:\\a.bmp", "C:\\\xf4\x90\x80\x80.jpg"}, "10", true}},
      {"CR alone", Replaced(kWritten, "\r\n", "\r"), asWritten},
      {"CR alone in UTF-16", Utf16(Replaced(kWritten, "\r\n", "\r"), false), asWritten},
      {"LF alone", Replaced(kWritten, "\r\n", "\n"), {3, 2, 739466, {"C:\\a.bmp", "C:\\b.jpg"}, "10", false}},
      {"CR CR LF", Replaced(kWritten, "\r\n", "\r\r\n"), {3, 2, 739466, {"C:\\a.bmp", "C:\\b.jpg"}, "10", false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectValues(ReadSettingsText(c.content, Marked), c.expected);
  }
}

// The caller's conversion gets each value alone, without the blanks around
// it, so that a path is converted as the path it is.
TEST(ReadSettingsText, HandsEachUnicodeValueToTheConversionAlone) {
  // Keeps the pieces in the order of the calls, so the test also fails if the reader converts a
  // piece twice or skips one.
  std::vector<std::wstring> handed;
  ReadSettingsText(Utf16("[MV]\r\nCount=1\r\nName1 =  C:\\x.bmp \r\n", false), [&](const std::wstring& text) {
    handed.push_back(text);
    return Marked(text);
  });
  // A section line is handed over whole, and a key keeps the blank before its "=". The value has
  // lost the blanks on both sides.
  const std::vector<std::wstring> expected = {L"[MV]", L"Count", L"1", L"Name1 ", L"C:\\x.bmp"};
  EXPECT_EQ(handed, expected);
}

// Accepted are digits with at most one minus sign before them, filling the whole text and fitting
// an int. Leading zeros pass, so "007" is 7, but a plus sign, a blank or a minus without digits
// does not.
TEST(PlainNumber, IsWhatTheWriterWrites) {
  const struct {
    const char* text;
    bool plain;
    int value;
  } cases[] = {
      {"0", true, 0},       {"42", true, 42},     {"-25", true, -25}, {"007", true, 7},
      {"2147483647", true, 2147483647},           {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},                   {"-2147483649", false, 0},
      {"", false, 0},       {"-", false, 0},      {"+1", false, 0},   {" 1", false, 0},
      {"1 ", false, 0},     {"1e3", false, 0},    {"--1", false, 0},  {"99999999999999999999", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Set anew for each case, so that a number from the case before cannot pass for this one's. A
    // refused text must leave 0 here.
    int value = 0;
    EXPECT_EQ(PlainNumber(c.text, value), c.plain);
    EXPECT_EQ(value, c.value);
  }
}

// What the writer writes of a rotation, read again, is the same rotation
// and asks for no writing again: every list survives a save and a load.
TEST(ReadSettingsText, ReadsBackWhatTheWriterWrites) {
  Rotation two;
  two.interval = 3;
  two.lastChangeDay = 739466;
  // The second path holds "=", ";" and brackets, which mean something elsewhere in the file: a
  // reader splitting at the last "=" would lose "C:\b". The first has bytes outside ASCII, which
  // must come back unchanged.
  two.pictures = {{"C:\\\xd4\xee\xf2\xee\\a.bmp", true}, {"C:\\b=c;[d].jpg", false}};
  Rotation placed = two;
  placed.placement = Placement::Fit;
  Rotation hourly = two;
  hourly.intervalUnit = IntervalUnit::Hours;
  hourly.lastChangeMinute = MinuteNumber(2027, 1, 5, 9, 30);
  // The limits at once: the lowest interval, the highest day and a list filled to its capacity.
  Rotation full;
  full.interval = -2147483647 - 1;
  full.lastChangeDay = 2147483647;
  full.placement = Placement::Auto;
  // Marks the pictures 0, 3, 6 and so on as shown, so that marks shifted by one place against the
  // names would be noticed.
  for (int i = 0; i < MaxPictures; ++i) full.pictures.push_back({"D:\\p" + std::to_string(i) + ".jpg", i % 3 == 0});
  const struct {
    const char* name;
    Rotation rotation;
    // Given to the writer apart from the pictures, because a count as read may differ from their
    // number: -49 with an empty list has to come back as -49.
    int count;
  } cases[] = {
      {"two pictures, a Cyrillic folder", two, 2},
      {"a placement chosen", placed, 2},
      {"an interval of hours, the minute of the last change", hourly, 2},
      {"1024 pictures, the widest numbers", full, MaxPictures},
      {"no pictures", Rotation{}, 0},
      {"a negative count as read", Rotation{{}, 1, 0}, -49},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsValues values = ReadSettingsText(WrittenSettings(c.rotation, c.count), Marked);
    const Rotation read = RotationOf(values);
    EXPECT_EQ(values.count, c.count);
    // If the writer's own output asked for a rewrite, loading a file just saved would call for
    // saving it again.
    EXPECT_FALSE(values.rewrite);
    EXPECT_EQ(read.interval, c.rotation.interval);
    EXPECT_EQ(read.lastChangeDay, c.rotation.lastChangeDay);
    EXPECT_EQ(read.placement, c.rotation.placement);
    EXPECT_EQ(read.intervalUnit, c.rotation.intervalUnit);
    EXPECT_EQ(read.lastChangeMinute, c.rotation.lastChangeMinute);
    ASSERT_EQ(read.pictures.size(), c.rotation.pictures.size());
    for (size_t i = 0; i < read.pictures.size(); ++i) {
      // The index is added to the message, as the case's name alone would not tell which of 1024
      // pictures differs.
      EXPECT_EQ(read.pictures[i].path, c.rotation.pictures[i].path) << i;
      EXPECT_EQ(read.pictures[i].shown, c.rotation.pictures[i].shown) << i;
    }
  }
}

}  // namespace
