// Damaged settings files and what earlier runs and editors left beside
// them, met by the window-less run of the real Murivo.exe: cut, garbled,
// huge or encoded files, stale temporary copies, a thousand damaged
// copies. The list is never lost: the file is left as it was, or written
// whole with a copy of what it held kept beside it.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/murivo_driver.h"
#include "support/whole_files.h"
#include "support/window_less_runs.h"

namespace {

// Gives label and content pairs, each label naming its damage in the test's trace. The
// replacements look for "Count=3", "Name2=" and "Name3=" with CR LF line ends, so `whole` must be
// a list of three entries in the program's layout. A text that is not found changes nothing, and
// the case would quietly run an undamaged file.
std::vector<std::pair<std::string, std::string>> DamagedSettings(const std::string& whole) {
  std::vector<std::pair<std::string, std::string>> out;
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = whole;
    // The search goes on behind the text just put in. CR LF replaced by CR CR LF contains CR LF
    // again, so a search from `at` would find its own result for ever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    return text;
  };
  // Cut at every line end and in the middle of every line.
  for (size_t at = whole.find('\n'); at != std::string::npos; at = whole.find('\n', at + 1)) {
    // The last of these cuts falls after the final line end and so gives the whole file unchanged.
    // For that one the test asks for no damaged copy.
    out.emplace_back("cut after byte " + std::to_string(at + 1), whole.substr(0, at + 1));
    // `at` is the line feed, so this drops the line's last two characters with its line end:
    // "[MV]" has its line feed at byte 5, is cut at byte 2 and leaves "[M". "Count=3" leaves
    // "Count". A first line of fewer than two characters would make the subtraction wrap.
    out.emplace_back("cut at byte " + std::to_string(at - 3), whole.substr(0, at - 3));
  }
  out.emplace_back("CR only", replaced("\r\n", "\r"));
  out.emplace_back("CR CR LF", replaced("\r\n", "\r\r\n"));
  out.emplace_back("LF only", replaced("\r\n", "\n"));
  out.emplace_back("blank line after [MV]", replaced("[MV]\r\n", "[MV]\r\n\r\n"));
  out.emplace_back("blank line at the end", whole + "\r\n");
  // Each text is both the label and what takes the place of "Count=3". The names and flags stay
  // those of three entries, so only the count disagrees with the rest of the file.
  for (const char* count : {"Count= 3", "Count=3 ", "Count=+3", "Count=-1", "Count=03", "Count=1030", "Count=99999",
                            "Count=-5", "Count=2147483647", "Count=", "Count=x"})
    out.emplace_back(count, replaced("Count=3", count));
  out.emplace_back("blanks before the keys", replaced("\r\nName", "\r\n  Name"));
  // The literal is split because "\03" would be read as one octal character. The length 8 (six
  // characters, the NUL, the digit) is given because a string made from the bare pointer would end
  // at the NUL.
  out.emplace_back("NUL in the count", replaced("Count=3", std::string("Count=\0" "3", 8)));
  out.emplace_back("NUL in a name", replaced("Name2=", std::string("Name2=\0", 7)));
  // The little-endian byte order mark, then each byte followed by a zero byte, which is correct
  // UTF-16 for the ASCII characters of the text.
  std::string utf16 = "\xff\xfe";
  for (char c : whole) utf16 += std::string{c, '\0'};
  out.emplace_back("UTF-16", utf16);
  out.emplace_back("a name line of 2 MB", replaced("Name3=", "Name3=" + std::string(2 << 20, 'x')));
  // About two million digits, far past what any integer type holds, so the count overflows as well
  // as making a huge line.
  out.emplace_back("a count line of 2 MB", replaced("Count=3", "Count=" + std::string(2 << 20, '3')));
  // A fixed seed: the generator gives the same sequence on every run, so a failing case can be
  // repeated. All random cases draw from this one sequence, and a draw added earlier changes the
  // ones after it.
  std::mt19937 random(7);
  for (int i = 0; i < 8; ++i) {
    // From 1 to 3000 bytes, so the file is never empty.
    std::string bytes(1 + random() % 3000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    out.emplace_back("random bytes " + std::to_string(i), bytes);
  }
  for (int i = 0; i < 12; ++i) {
    std::string bytes = whole;
    // The new byte may happen to equal the old one, which leaves the file undamaged; the checks in
    // the test hold for that case too.
    bytes[random() % bytes.size()] = static_cast<char>(random());
    out.emplace_back("one byte changed " + std::to_string(i), bytes);
  }
  return out;
}

// Runs the program twice on each damaged content, once for each answer to the question about
// missing pictures, which a damaged name can bring up. The names themselves are not compared
// afterwards, since some of the damage really takes entries away. What must hold is that the file
// is unchanged, or is in the program's layout with the damaged bytes kept beside it.
TEST(FaultSuite, DamagedSettingsFilesNeverLoseTheList) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  std::vector<std::string> pictures;
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) pictures.push_back(folder.AddFile(name, TinyBitmap()));
  const std::string whole = SettingsText({.frequence = 0, .lastChange = 0, .names = pictures, .shown = "000"});
  const std::set<std::string> keep = {"a.bmp", "b.bmp", "c.bmp"};

  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (const auto& [name, content] : DamagedSettings(whole)) {
    for (const AnswerRule& rule : {AnswerRule(AnswerNo), AnswerRule(AnswerYes)}) {
      // The rule is called with an empty box only to learn which of the two it is; this works
      // because both rules answer without looking at the box.
      SCOPED_TRACE(name + (rule(BoxSeen{}) == IDYES ? ", answered Yes" : ", answered No"));
      ++tried;
      // Clears what the previous run left, above all its "MV.ini.damaged". With that still there,
      // the check below could read an old copy, or the new one could get another name.
      KeepOnly(folder, keep);
      folder.WriteIni(content);
      const Ended ended = RunOnce(folder.Path(), "-w", rule);
      hangs += ended.hangs;
      const bool ownEnd = EndedInItsOwnWay(ended);
      EXPECT_TRUE(ownEnd) << "exit code " << ended.exitCode;
      crashes += !ownEnd;

      const std::string after = folder.ReadIni();
      bool kept = after == content || WholeSettings(after).has_value();
      EXPECT_TRUE(kept) << "MV.ini is neither untouched nor one whole file";
      // Written over: a file not as the program writes it is kept beside
      // it first, so its list is never lost.
      if (after != content && content.size() > 0 && !WholeSettings(content)) {
        // The folder held no copy before the run, so the first copy has the plain name without a
        // number. It must match byte for byte: for "LF only" the copy has to keep the bare line
        // feeds.
        const bool copied = ReadBytes(folder / "MV.ini.damaged") == content;
        EXPECT_TRUE(copied) << "written over with no copy kept";
        kept = kept && copied;
      }
      EXPECT_FALSE(PathExists(folder / "MV.ini.tmp"));
      EXPECT_FALSE(PathExists(folder / "Wallpaper.bmp.tmp"));
      // Counts a run once, whether the file itself or its copy failed. A temporary file left
      // behind fails the test but is not counted as a lost list.
      lost += !kept;
    }
  }
  PrintFigures("damaged settings files", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// Each case prepares a fresh folder and gives the list that must survive, the program runs once
// with the answer No, and the case's check judges what is left. The helper lambdas are shared by
// reference between the cases, so they must be declared before the table and outlive the loop that
// runs it.
TEST(FaultSuite, WhatEarlierRunsAndEditorsLeftNeverCostsTheList) {
  WallpaperSentinel sentinel;
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  struct Case {
    std::string name;
    // Prepares the folder; gives the list that must survive.
    std::function<std::vector<std::string>(const ProgramFolder&)> prepare;
    // Checks what the run left; false when the list was lost.
    std::function<bool(const ProgramFolder&, const Ended&, const std::vector<std::string>&)> check;
  };
  auto pictures = [](const ProgramFolder& f, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(f.AddFile("p" + std::to_string(i) + ".bmp", TinyBitmap()));
    return names;
  };
  // Some checks call this again after the run to rebuild the original text. It writes the same
  // pictures under the same names, so the text comes out equal.
  auto fiveEntries = [&](const ProgramFolder& f) {
    return SettingsText({.frequence = 0, .lastChange = 0, .names = pictures(f, 5), .shown = "00000"});
  };
  // What a save killed before it was complete left beside the list.
  auto earlierSave = [](const ProgramFolder& f) {
    // A whole two-entry file in the program's layout, which could pass for the real list. Two
    // names against five show which of the files was taken. The pictures p1 and p2 must be made by
    // the caller.
    WriteBytes(f / "MV.ini.tmp", SettingsText({.frequence = 0,
                                                .lastChange = 0,
                                                .names = {f / "p1.bmp", f / "p2.bmp"},
                                                .shown = "00"}));
  };
  // The list in the file, read as it was meant, saved with the change due.
  auto listSaved = [](const ProgramFolder& f, const Ended& e, const std::vector<std::string>& list) {
    EXPECT_EQ(e.exitCode, 0u);
    // The message after the check is built only when the check fails, so the first box is not
    // touched when there is none.
    EXPECT_TRUE(e.boxes.empty()) << e.boxes[0].text;
    // Nothing comes back when the file is not in the program's layout, and nothing equals no list.
    // The one comparison therefore asks for the layout, the names and their order.
    const std::optional<std::vector<std::string>> now = ListOf(f.ReadIni());
    EXPECT_EQ(now, list) << f.ReadIni();
    return now == list;
  };
  // An edited list, a stale temporary file beside it: the list wins, the
  // temporary file is kept aside.
  auto listWins = [&](const ProgramFolder& f, const Ended& e, const std::vector<std::string>& list) {
    const bool saved = listSaved(f, e, list);
    // Must stay equal to what earlierSave writes, byte for byte, as the kept copy is found by its
    // content.
    const std::string stale = SettingsText(
        {.frequence = 0, .lastChange = 0, .names = {f / "p1.bmp", f / "p2.bmp"}, .shown = "00"});
    EXPECT_FALSE(PathExists(f / "MV.ini.tmp"));
    const bool aside = KeptAside(f, stale);
    EXPECT_TRUE(aside) << "the temporary file was not kept";
    return saved && aside;
  };
  std::vector<Case> cases = {
      {"5 entries without the last line end, a 2-entry MV.ini.tmp",
       [&](const ProgramFolder& f) {
         const std::string text = fiveEntries(f);
         // Takes off the last CR LF. The list to expect is read from the undamaged text, because
         // the cut one is no longer in the program's layout and would give no list.
         f.WriteIni(text.substr(0, text.size() - 2));
         earlierSave(f);
         return ListOf(text).value();
       },
       listWins},
      {"5 entries with \"Count= 5\", a 2-entry MV.ini.tmp",
       [&](const ProgramFolder& f) {
         const std::string text = fiveEntries(f);
         // 7 is the length of "Count=5". The change is made in a copy, as the untouched text is
         // needed for the expected list.
         f.WriteIni(std::string(text).replace(text.find("Count=5"), 7, "Count= 5"));
         earlierSave(f);
         return ListOf(text).value();
       },
       listWins},
      {"5 entries, one flag line short, a 2-entry MV.ini.tmp",
       [&](const ProgramFolder& f) {
         const std::string text = fiveEntries(f);
         // Leaves five names under "Count=5" but only four flags.
         f.WriteIni(text.substr(0, text.find("Was5=")));
         earlierSave(f);
         return ListOf(text).value();
       },
       listWins},
      {"MV.ini a folder, a whole MV.ini.tmp",
       [&](const ProgramFolder& f) {
         pictures(f, 2);
         // A folder of this name can be neither read nor written as a file, so the temporary file
         // stays the only place that holds the list.
         CreateDirectoryA(f.IniPath().c_str(), nullptr);
         earlierSave(f);
         return std::vector<std::string>{f / "p1.bmp", f / "p2.bmp"};
       },
       [](const ProgramFolder& f, const Ended& e, const std::vector<std::string>& list) {
         // Nothing can be saved here, so the run has to end in its report. The list counts as kept
         // when the temporary file still holds it.
         EXPECT_EQ(e.exitCode, 1u);
         const std::optional<std::vector<std::string>> kept = ListOf(ReadBytes(f / "MV.ini.tmp"));
         EXPECT_EQ(kept, list) << "the only whole copy is gone";
         return kept == list;
       }},
      // On Windows the read-only attribute stops a save; an earlier
      // program's temporary file must not bring it to the list.
      {"MV.ini missing, a read-only whole MV.ini.tmp",
       [&](const ProgramFolder& f) {
         pictures(f, 2);
         earlierSave(f);
         // Set after the writing, since a read-only file could not be written.
         SetFileAttributesA((f / "MV.ini.tmp").c_str(), FILE_ATTRIBUTE_READONLY);
         return std::vector<std::string>{f / "p1.bmp", f / "p2.bmp"};
       },
       [&](const ProgramFolder& f, const Ended& e, const std::vector<std::string>& list) {
         bool kept = listSaved(f, e, list);
         // For a missing file the call returns a value with every bit set, so the check below
         // fails in that case too.
         const DWORD attributes = GetFileAttributesA(f.IniPath().c_str());
         EXPECT_FALSE(attributes & FILE_ATTRIBUTE_READONLY);
         // The next change is saved as well.
         const Ended next = RunOnce(f.Path(), "-w", AnswerNo);
         EXPECT_EQ(next.exitCode, 0u) << (next.boxes.empty() ? "" : next.boxes[0].text);
         kept = kept && !(attributes & FILE_ATTRIBUTE_READONLY) && next.exitCode == 0;
         // Read after the second run, so the list has to come through two saves.
         return kept && ListOf(f.ReadIni()) == list;
       }},
      {"blanks around \"=\", a comment and a blank line between names",
       [&](const ProgramFolder& f) {
         const std::vector<std::string> names = pictures(f, 3);
         f.WriteIni("[MV]\r\nFrequence=0\r\nCount=3\r\nLastChange=0\r\n[Names]\r\nName1 = " + names[0] +
                    "\r\n; the holiday pictures\r\nName2=" + names[1] + "\r\n\r\nName3 =" + names[2] +
                    "\r\n[Were]\r\nWas1=0\r\nWas2 = 0\r\nWas3=0\r\n");
         // The names are given directly: the text above is not in the program's layout, so no list
         // could be read from it here.
         return names;
       },
       listSaved},
      {"1000 damaged copies",
       [&](const ProgramFolder& f) {
         const std::string text = fiveEntries(f);
         // The first copy has no number and the next is "MV.ini.damaged2", so the run finds the
         // first thousand names taken.
         for (int n = 1; n <= 1000; ++n)
           WriteBytes(f / ("MV.ini.damaged" + (n > 1 ? std::to_string(n) : std::string())),
                      "an earlier damaged file " + std::to_string(n));
         // The extra comment line makes the file differ from the program's layout, so that saving
         // it calls for one more copy.
         f.WriteIni(text + "; edited by hand\r\n");
         return ListOf(text).value();
       },
       [&](const ProgramFolder& f, const Ended& e, const std::vector<std::string>& list) {
         const bool saved = listSaved(f, e, list);
         const size_t copies = DamagedCopies(f).size();
         // The new copy is among these: the run has to clear away old ones and still keep the one
         // it just made.
         EXPECT_LE(copies, 10u);
         const bool aside = KeptAside(f, fiveEntries(f) + "; edited by hand\r\n");
         EXPECT_TRUE(aside);
         return saved && aside;
       }},
  };
  // "[MV]" and 50 MB of empty lines: the file is read in bounded memory.
  for (const std::string end : {"\r\n", "\n"}) {
    std::string lines;
    lines.reserve(50u << 20);
    while (lines.size() < (50u << 20)) lines += end;
    // The lambdas hold their own copies of `lines`, because the string ends with this turn of the
    // loop and they are called only after it.
    cases.push_back({std::string("\"[MV]\" and 50 MB of ") + (end == "\n" ? "LF" : "CR LF"),
                     [lines](const ProgramFolder& f) {
                       f.WriteIni("[MV]\r\n" + lines);
                       return std::vector<std::string>{};
                     },
                     [lines](const ProgramFolder& f, const Ended& e, const std::vector<std::string>&) {
                       EXPECT_EQ(e.exitCode, 0u);
                       EXPECT_TRUE(e.boxes.empty()) << e.boxes[0].text;
                       const bool bounded = UsedBoundedMemory(e, "50 MB of empty lines");
                       // The original kept whole beside a file written again.
                       const bool aside = KeptAside(f, "[MV]\r\n" + lines);
                       EXPECT_TRUE(aside) << "the damaged file was not kept whole";
                       const std::string now = f.ReadIni();
                       // (The 50 MB themselves are not split into lines here.)
                       const bool repaired = now.size() < (1u << 20) && WholeSettings(now).has_value();
                       // Prints the size alone, as the file may still be the 50 MB one.
                       EXPECT_TRUE(repaired) << "not written again: " << now.size() << " bytes";
                       return bounded && aside && repaired;
                     }});
  }
  // The same inside a list: read, repaired, kept whole beside it.
  cases.push_back({"a list with 50 MB of empty lines before \"[Were]\"",
                   [&](const ProgramFolder& f) {
                     const std::string text = fiveEntries(f);
                     const size_t at = text.find("[Were]");
                     // Bare line feeds go between the last name and the flags of a CR LF file, so
                     // the reader has to get past them to find the flags.
                     f.WriteIni(text.substr(0, at) + std::string(50u << 20, '\n') + text.substr(at));
                     return ListOf(text).value();
                   },
                   [&](const ProgramFolder& f, const Ended& e, const std::vector<std::string>& list) {
                     const bool saved = listSaved(f, e, list);
                     const bool bounded = UsedBoundedMemory(e, "a list with 50 MB of empty lines");
                     const std::string text = fiveEntries(f);
                     const size_t at = text.find("[Were]");
                     const bool aside =
                         KeptAside(f, text.substr(0, at) + std::string(50u << 20, '\n') + text.substr(at));
                     EXPECT_TRUE(aside) << "the damaged file was not kept whole";
                     return saved && bounded && aside;
                   }});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++tried;
    // A folder for each case, so that no copy or temporary file of one case can satisfy the check
    // of another.
    ProgramFolder folder;
    const std::vector<std::string> list = c.prepare(folder);
    const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += ended.hangs;
    const bool own = EndedInItsOwnWay(ended);
    EXPECT_TRUE(own) << "exit code " << ended.exitCode;
    crashes += !own;
    // The check runs even after a crash or a hang, so a list lost that way is counted as well.
    lost += !c.check(folder, ended, list);
  }
  PrintFigures("what earlier runs and editors left", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

}  // namespace
