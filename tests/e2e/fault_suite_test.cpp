// The window-less run as a hostile user and a failing machine try it, with
// the real Murivo.exe: damaged settings files, a full disk, kills during the
// save, runs at the same time, hostile pictures and odd folders. Every case
// ends in a picture or in the program's own box, never in a crash or a
// hang, and afterwards "MV.ini" and "Wallpaper.bmp" are each one whole file
// of some writer, with no temporary file left unless it holds the only
// whole copy and the next start recovers it. Each test prints its figures.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/win_handles.h"
#include "support/damaged_jpegs.h"
#include "support/fixtures.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/screen.h"

namespace {

// ---------------------------------------------------------------------------
// Runs of the program, lighter than ProgramRun: many at once, answered by a
// rule rather than a script, killed on purpose.

struct Box {
  std::string caption, text;
  // The height of the box's text on the screen: 0 when it shows none.
  int textHeight = 0;
  // The box's window on the screen.
  RECT window = {};
};

// The answer to the question about missing pictures (IDYES or IDNO); the
// last-resort report is always answered by its OK.
using AnswerRule = std::function<int(const Box&)>;

// The only boxes a run without a window has: the question about missing
// pictures (Yes and No) and the last-resort report (OK alone). The cases
// cannot say in advance which of them each run meets; any other box fails
// the test. The question names the entries as read, and a damaged file's
// name may hold a zero byte, where the box's text ends: only its head is
// sure. (A name of 2 MB makes a text no pattern should be run over.)
enum class WindowLessKind { kNone, kQuestion, kReport };

WindowLessKind KindOf(const Box& box) {
  if (box.caption == "Murivo" && box.text.rfind(kMissingPicturesHead, 0) == 0) return WindowLessKind::kQuestion;
  // The report's first line; the message after it may be of any length.
  static const std::regex report("Exception \\w+ in module Murivo\\.exe at [0-9A-F]{8}\\.");
  const size_t line = box.text.find('\n');
  if (box.caption == "Application Error" && line != std::string::npos &&
      std::regex_match(box.text.substr(0, line), report))
    return WindowLessKind::kReport;
  return WindowLessKind::kNone;
}

class QuickRun {
 public:
  QuickRun(const std::string& folder, const std::string& tail) {
    std::string commandLine = "\"" + folder + "Murivo.exe\" " + tail;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
      ADD_FAILURE() << "cannot start " << commandLine;
      return;
    }
    CloseHandle(info.hThread);
    process_ = ProcessHandle(info.hProcess);
    id_ = info.dwProcessId;
    started_ = GetTickCount();
  }

  bool Running() const { return process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }
  DWORD Elapsed() const { return GetTickCount() - started_; }
  void Kill() {
    if (!process_) return;
    TerminateProcess(process_.Get(), kKilledExitCode);
    WaitForSingleObject(process_.Get(), 10000);
  }
  DWORD ExitCode() const {
    DWORD code = kKilledExitCode;
    if (process_) GetExitCodeProcess(process_.Get(), &code);
    return code;
  }
  const std::vector<Box>& Boxes() const { return boxes_; }

  // The most memory the run was seen to use (the system's count of its
  // committed private memory), 0 when it cannot be read here.
  size_t PeakMemory() const { return peakMemory_; }

  // Answers the boxes now showing.
  void Serve(const AnswerRule& rule) {
    PROCESS_MEMORY_COUNTERS counters = {};
    if (process_ && GetProcessMemoryInfo(process_.Get(), &counters, sizeof counters))
      peakMemory_ = std::max<size_t>({peakMemory_, counters.PeakPagefileUsage, counters.PagefileUsage});
    for (HWND box : VisibleTopLevelWindows(id_, "#32770")) {
      auto done = pressed_.find(box);
      if (done != pressed_.end()) {
        // Never pressed again: a box that ignores its button is a fault of
        // the program, and the run would never end.
        if (GetTickCount() - done->second < kPressMs) continue;
        ADD_FAILURE() << "Message box ignored its button for " << kPressMs << " ms; the run is killed";
        Kill();
        return;
      }
      const SeenBox read = ReadBox(box);
      Box seen{read.caption, read.text};
      RECT shown = {};
      if (HWND label = GetDlgItem(box, 0xFFFF); label && IsWindowVisible(label) && GetWindowRect(label, &shown))
        seen.textHeight = shown.bottom - shown.top;
      GetWindowRect(box, &seen.window);
      boxes_.push_back(seen);
      int button = 0;
      switch (KindOf(seen)) {
        case WindowLessKind::kQuestion:
          EXPECT_EQ(read.buttons, static_cast<UINT>(MB_YESNO)) << "The question shows other buttons: " << Describe(read);
          button = rule(seen);
          break;
        case WindowLessKind::kReport:
          EXPECT_EQ(read.buttons, static_cast<UINT>(MB_OK)) << "The report shows other buttons: " << Describe(read);
          button = IDOK;
          break;
        case WindowLessKind::kNone:
          ADD_FAILURE() << "Unexpected message box: " << Describe(read) << " (closed by the test)";
          button = GetDlgItem(box, IDNO) ? IDNO : GetDlgItem(box, IDOK) ? IDOK : IDCANCEL;
          break;
      }
      if (!GetDlgItem(box, button)) {
        // No other button stands in: what it would do is not what the case
        // asked for, and the run would wait on the box for ever.
        ADD_FAILURE() << "Message box " << Describe(read) << " has no button " << button
                      << " to press; the run is killed";
        Kill();
        return;
      }
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
      pressed_[box] = GetTickCount();
    }
  }

 private:
  ProcessHandle process_;
  DWORD id_ = 0;
  DWORD started_ = 0;
  std::vector<Box> boxes_;
  std::map<HWND, DWORD> pressed_;
  size_t peakMemory_ = 0;
};

constexpr DWORD kHangMs = 20000;

// Serves the runs until all have ended; a run that is still going after
// kHangMs is a hang, killed. killAtMs: a run is killed that long after its
// start (each its own moment; 0 for none).
int ServeUntilEnd(std::vector<std::unique_ptr<QuickRun>>& runs, const AnswerRule& rule,
                  const std::vector<DWORD>& killAtMs = {}) {
  int hangs = 0;
  for (;;) {
    bool any = false;
    for (size_t i = 0; i < runs.size(); ++i) {
      QuickRun& run = *runs[i];
      if (!run.Running()) continue;
      any = true;
      run.Serve(rule);
      if (i < killAtMs.size() && killAtMs[i] && run.Elapsed() >= killAtMs[i]) run.Kill();
      if (run.Running() && run.Elapsed() > kHangMs) {
        ++hangs;
        ADD_FAILURE() << "a run hung";
        run.Kill();
      }
    }
    if (!any) return hangs;
    Sleep(1);
  }
}

struct Ended {
  DWORD exitCode;
  std::vector<Box> boxes;
  int hangs;
  size_t peakMemory = 0;
};

Ended RunOnce(const std::string& folder, const std::string& tail, const AnswerRule& rule, DWORD killAtMs = 0) {
  std::vector<std::unique_ptr<QuickRun>> runs;
  runs.push_back(std::make_unique<QuickRun>(folder, tail));
  const int hangs = ServeUntilEnd(runs, rule, {killAtMs});
  return {runs[0]->ExitCode(), runs[0]->Boxes(), hangs, runs[0]->PeakMemory()};
}

// A run killed the moment `when` holds, or `delayUs` microseconds after:
// the save lasts a few milliseconds, too short to be met by a time alone.
// false when the run ended before.
struct KilledRun {
  Ended ended;
  bool killed;
};

KilledRun RunUntil(const std::string& folder, const std::string& tail, const std::function<bool()>& when,
                   int64_t delayUs) {
  QuickRun run(folder, tail);
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  while (run.Running() && run.Elapsed() < kHangMs) {
    if (!when()) continue;
    QueryPerformanceCounter(&start);
    do QueryPerformanceCounter(&now);
    while ((now.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart < delayUs);
    const bool killed = run.Running();
    run.Kill();
    return {{run.ExitCode(), run.Boxes(), 0}, killed};
  }
  const int hangs = run.Running() ? 1 : 0;
  if (hangs) {
    ADD_FAILURE() << "a run hung";
    run.Kill();
  }
  return {{run.ExitCode(), run.Boxes(), hangs}, false};
}

int AnswerYes(const Box&) { return IDYES; }
int AnswerNo(const Box&) { return IDNO; }

// An ordinary end: exit code 0, or 1 after the one last-resort report. A
// crash ends otherwise (an exception code, std::terminate's 3).
bool EndedInItsOwnWay(const Ended& ended) {
  if (ended.exitCode == 0) return true;
  if (ended.exitCode != 1 || ended.boxes.empty()) return false;
  const Box& last = ended.boxes.back();
  return last.caption == "Application Error" && last.text.rfind("Exception ", 0) == 0;
}

// ---------------------------------------------------------------------------
// Whole files.

struct Settings {
  std::vector<std::string> names;
  std::string shown;
};

// The entries of a settings file exactly as the program writes it;
// nothing for any other content.
std::optional<Settings> WholeSettings(const std::string& content) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < content.size()) {
    const size_t end = content.find("\r\n", at);
    if (end == std::string::npos) return std::nullopt;
    lines.push_back(content.substr(at, end - at));
    at = end + 2;
  }
  if (content == kDefaultSettingsText) return Settings{};
  if (lines.size() < 6 || lines[0] != "[MV]" || lines[1].rfind("Frequence=", 0) != 0 ||
      lines[2].rfind("Count=", 0) != 0 || lines[3].rfind("LastChange=", 0) != 0)
    return std::nullopt;
  const int frequence = std::atoi(lines[1].c_str() + 10), lastChange = std::atoi(lines[3].c_str() + 11);
  const int count = std::atoi(lines[2].c_str() + 6);
  if (count < 0) {
    // A negative count is written as it is held, with no entries.
    const std::string text = "[MV]\r\nFrequence=" + std::to_string(frequence) + "\r\nCount=" + std::to_string(count) +
                             "\r\nLastChange=" + std::to_string(lastChange) + "\r\n[Names]\r\n[Were]\r\n";
    return content == text ? std::optional<Settings>(Settings{}) : std::nullopt;
  }
  if (lines.size() != 6 + 2 * static_cast<size_t>(count)) return std::nullopt;
  Settings s;
  for (int i = 1; i <= count; ++i) {
    const std::string key = "Name" + std::to_string(i) + "=";
    if (lines[4 + i].rfind(key, 0) != 0) return std::nullopt;
    s.names.push_back(lines[4 + i].substr(key.size()));
    const std::string& flag = lines[5 + count + i];
    s.shown += flag.empty() ? '?' : flag.back();
  }
  if (SettingsText({.frequence = frequence, .lastChange = lastChange, .names = s.names, .shown = s.shown}) != content)
    return std::nullopt;
  return s;
}

// A BMP file whose size field and headers agree with its length.
bool WholeBitmap(const std::string& bytes) {
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const uint32_t size = Field32(bytes, 2), offset = Field32(bytes, 10), dataSize = Field32(bytes, 34);
  // djpeg leaves the pixel data size 0, as BI_RGB allows.
  return size == bytes.size() && (dataSize == 0 || offset + dataSize == bytes.size());
}

void RemoveFile(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
}

// Back to the program and the given files only.
void KeepOnly(const ProgramFolder& folder, const std::set<std::string>& keep) {
  for (const std::string& name : folder.Entries())
    if (name != "Murivo.exe" && !keep.count(name)) {
      RemoveFile(folder / name);
      RemoveDirectoryA((folder / name).c_str());
    }
}

void PrintFigures(const char* what, int tried, int crashes, int hangs, int lost) {
  std::printf("fault suite, %s: %d cases tried, %d crashes, %d hangs, %d files lost\n", what, tried, crashes, hangs,
              lost);
  std::fflush(stdout);
}

// ---------------------------------------------------------------------------
// Damaged settings files.

std::vector<std::pair<std::string, std::string>> DamagedSettings(const std::string& whole) {
  std::vector<std::pair<std::string, std::string>> out;
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = whole;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    return text;
  };
  // Cut at every line end and in the middle of every line.
  for (size_t at = whole.find('\n'); at != std::string::npos; at = whole.find('\n', at + 1)) {
    out.emplace_back("cut after byte " + std::to_string(at + 1), whole.substr(0, at + 1));
    out.emplace_back("cut at byte " + std::to_string(at - 3), whole.substr(0, at - 3));
  }
  out.emplace_back("CR only", replaced("\r\n", "\r"));
  out.emplace_back("CR CR LF", replaced("\r\n", "\r\r\n"));
  out.emplace_back("LF only", replaced("\r\n", "\n"));
  out.emplace_back("blank line after [MV]", replaced("[MV]\r\n", "[MV]\r\n\r\n"));
  out.emplace_back("blank line at the end", whole + "\r\n");
  for (const char* count : {"Count= 3", "Count=3 ", "Count=+3", "Count=-1", "Count=03", "Count=1030", "Count=99999",
                            "Count=-5", "Count=2147483647", "Count=", "Count=x"})
    out.emplace_back(count, replaced("Count=3", count));
  out.emplace_back("blanks before the keys", replaced("\r\nName", "\r\n  Name"));
  out.emplace_back("NUL in the count", replaced("Count=3", std::string("Count=\0" "3", 8)));
  out.emplace_back("NUL in a name", replaced("Name2=", std::string("Name2=\0", 7)));
  std::string utf16 = "\xff\xfe";
  for (char c : whole) utf16 += std::string{c, '\0'};
  out.emplace_back("UTF-16", utf16);
  out.emplace_back("a name line of 2 MB", replaced("Name3=", "Name3=" + std::string(2 << 20, 'x')));
  out.emplace_back("a count line of 2 MB", replaced("Count=3", "Count=" + std::string(2 << 20, '3')));
  std::mt19937 random(7);
  for (int i = 0; i < 8; ++i) {
    std::string bytes(1 + random() % 3000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    out.emplace_back("random bytes " + std::to_string(i), bytes);
  }
  for (int i = 0; i < 12; ++i) {
    std::string bytes = whole;
    bytes[random() % bytes.size()] = static_cast<char>(random());
    out.emplace_back("one byte changed " + std::to_string(i), bytes);
  }
  return out;
}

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
      SCOPED_TRACE(name + (rule(Box{}) == IDYES ? ", answered Yes" : ", answered No"));
      ++tried;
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
        const bool copied = ReadBytes(folder / "MV.ini.damaged") == content;
        EXPECT_TRUE(copied) << "written over with no copy kept";
        kept = kept && copied;
      }
      EXPECT_FALSE(PathExists(folder / "MV.ini.tmp"));
      EXPECT_FALSE(PathExists(folder / "Wallpaper.bmp.tmp"));
      lost += !kept;
    }
  }
  PrintFigures("damaged settings files", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// ---------------------------------------------------------------------------
// Saving with many entries: kills, runs at the same time, a full disk.

// A list of `count` JPEG pictures (the same file), none shown yet, a
// change due at every run.
std::string LongList(const std::string& picture, int count, char shown = '0') {
  return SettingsText({.frequence = 0,
                       .lastChange = 0,
                       .names = std::vector<std::string>(static_cast<size_t>(count), picture),
                       .shown = std::string(static_cast<size_t>(count), shown)});
}

constexpr int MaxEntries = 1024;

// After the faults: MV.ini one whole file with all entries, Wallpaper.bmp
// whole (or absent when there never was one). The temporary files are
// reported, not judged.
bool FilesWhole(const ProgramFolder& folder, size_t entries, bool wallpaperExpected) {
  const std::optional<Settings> settings = WholeSettings(folder.ReadIni());
  const bool iniWhole = settings && settings->names.size() == entries;
  const std::string wallpaper = ReadBytes(folder.WallpaperPath());
  const bool wallpaperWhole = wallpaperExpected ? WholeBitmap(wallpaper) : wallpaper.empty() || WholeBitmap(wallpaper);
  EXPECT_TRUE(iniWhole) << "MV.ini: " << folder.ReadIni().size() << " bytes";
  EXPECT_TRUE(wallpaperWhole) << "Wallpaper.bmp: " << wallpaper.size() << " bytes";
  return iniWhole && wallpaperWhole;
}

TEST(FaultSuite, KillsDuringTheSaveLeaveWholeFiles) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.CopyFixture("wide.jpg");
  const int entries = 1000;
  folder.WriteIni(LongList(picture, entries));
  // One run unkilled: how long a run takes here, and a wallpaper to keep.
  const DWORD start = GetTickCount();
  Ended first = RunOnce(folder.Path(), "-w", AnswerNo);
  const DWORD length = std::max<DWORD>(GetTickCount() - start, 50);
  ASSERT_EQ(first.exitCode, 0u);
  ASSERT_TRUE(FilesWhole(folder, entries, true));

  int tried = 0, crashes = 0, hangs = 0, lost = 0, recovered = 0, stale = 0, inside = 0;
  struct Moment {
    const char* name;
    std::function<bool()> when;
  };
  const size_t fullSize = folder.ReadIni().size();
  const Moment moments[] = {
      {"MV.ini.tmp appears", [&] { return PathExists(folder / "MV.ini.tmp"); }},
      // In place (held open), the file is emptied before it is written.
      {"MV.ini shrinks",
       [&] {
         WIN32_FILE_ATTRIBUTE_DATA data;
         return GetFileAttributesExA(folder.IniPath().c_str(), GetFileExInfoStandard, &data) &&
                data.nFileSizeLow < fullSize;
       }},
      {"Wallpaper.bmp.tmp appears", [&] { return PathExists(folder / "Wallpaper.bmp.tmp"); }},
  };
  for (bool held : {false, true}) {
    for (const Moment& moment : moments) {
      if (!held && std::string(moment.name) == "MV.ini shrinks") continue;
      for (int64_t delayUs : {0, 150, 400, 800, 1500, 3000}) {
        SCOPED_TRACE(std::string("killed ") + std::to_string(delayUs) + " us after " + moment.name +
                     (held ? ", MV.ini held open" : ""));
        ++tried;
        // Held open by another program that lets others read and write
        // it: the save then goes in place, with the temporary file as the
        // copy.
        FileHandle holder;
        if (held)
          holder = FileHandle(CreateFileA(folder.IniPath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
        const KilledRun run = RunUntil(folder.Path(), "-w", moment.when, delayUs);
        holder.Reset();
        hangs += run.ended.hangs;
        inside += run.killed;
        crashes += !(run.killed || EndedInItsOwnWay(run.ended));
        stale += PathExists(folder / "MV.ini.tmp") || PathExists(folder / "Wallpaper.bmp.tmp");
        const bool tornIni = !WholeSettings(folder.ReadIni());
        if (tornIni) {
          EXPECT_TRUE(WholeSettings(ReadBytes(folder / "MV.ini.tmp"))) << "torn with no whole copy";
        }
        // Under Wine a replace removes the old file before it renames the
        // new one (and leaves the old one under a name of its own, rf*.tmp):
        // a kill between the two leaves the file missing beside its whole
        // copy, which the next start takes. Windows renames in one step.
        const bool wallpaperMissing = !PathExists(folder.WallpaperPath());
        if (wallpaperMissing) {
          EXPECT_TRUE(WholeBitmap(ReadBytes(folder / "Wallpaper.bmp.tmp"))) << "no wallpaper and no whole copy";
        } else {
          EXPECT_TRUE(WholeBitmap(ReadBytes(folder.WallpaperPath())));
        }
        recovered += wallpaperMissing;
        // The next start recovers or tidies, and saves as usual.
        Ended next = RunOnce(folder.Path(), "-w", AnswerNo);
        hangs += next.hangs;
        EXPECT_EQ(next.exitCode, 0u);
        crashes += !EndedInItsOwnWay(next);
        recovered += tornIni;
        const bool whole = FilesWhole(folder, entries, true);
        EXPECT_FALSE(PathExists(folder / "MV.ini.tmp"));
        EXPECT_FALSE(PathExists(folder / "Wallpaper.bmp.tmp"));
        lost += !whole;
      }
    }
  }
  std::printf("kills: a run took %lu ms; %d kills came inside the save, %d left a temporary file, %d left a file "
              "to be recovered at the next start\n",
              static_cast<unsigned long>(length), inside, stale, recovered);
  EXPECT_GT(stale, 0) << "no kill came inside the save";
  PrintFigures("kills during the save", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// The conversion writes the wallpaper's rows while it decodes them: kills
// from the moment its temporary file appears until long after leave the
// old wallpaper or the new one, each whole.
TEST(FaultSuite, KillsDuringAStreamedConversionLeaveAWholeWallpaper) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  // 1.8 MB of rows, over two of the blocks the conversion writes.
  const std::string picture = folder.CopyFixture("restart.jpg");
  const std::string old = ReadBytes(FixturePath("colour.ref.bmp"));
  ASSERT_TRUE(WholeBitmap(old));
  folder.WriteIni(LongList(picture, 1));
  const DWORD start = GetTickCount();
  ASSERT_EQ(RunOnce(folder.Path(), "-w", AnswerNo).exitCode, 0u);
  const DWORD length = GetTickCount() - start;
  const std::string converted = ReadBytes(folder.WallpaperPath());
  ASSERT_TRUE(WholeBitmap(converted));
  ASSERT_NE(converted, old);

  int tried = 0, crashes = 0, hangs = 0, lost = 0, inside = 0, kept = 0;
  const std::string temporary = folder / "Wallpaper.bmp.tmp";
  for (int round = 0; round < 2; ++round) {
    for (int64_t delayUs : {0, 300, 1000, 2000, 4000, 7000, 10000, 15000, 25000, 40000}) {
      SCOPED_TRACE("killed " + std::to_string(delayUs) + " us after the conversion began to write");
      ++tried;
      WriteBytes(folder.WallpaperPath(), old);
      folder.WriteIni(LongList(picture, 1));
      // The temporary file appears, or (were it written in place) the
      // wallpaper file changes.
      const KilledRun run = RunUntil(
          folder.Path(), "-w",
          [&] {
            WIN32_FILE_ATTRIBUTE_DATA data;
            return PathExists(temporary) ||
                   (GetFileAttributesExA(folder.WallpaperPath().c_str(), GetFileExInfoStandard, &data) &&
                    data.nFileSizeLow != old.size());
          },
          delayUs);
      hangs += run.ended.hangs;
      crashes += !(run.killed || EndedInItsOwnWay(run.ended));
      // Killed while the rows were still going into the temporary file.
      inside += run.killed && PathExists(temporary);
      bool whole;
      if (!PathExists(folder.WallpaperPath())) {
        // Under Wine's replace, between its two renames (see the kills
        // during the save): the whole copy waits for the next start.
        whole = ReadBytes(temporary) == converted;
      } else {
        const std::string now = ReadBytes(folder.WallpaperPath());
        whole = now == old || now == converted;
        kept += now == old;
      }
      EXPECT_TRUE(whole);
      // The next start tidies up and converts as usual.
      const Ended next = RunOnce(folder.Path(), "-w", AnswerNo);
      hangs += next.hangs;
      EXPECT_EQ(next.exitCode, 0u);
      crashes += !EndedInItsOwnWay(next);
      EXPECT_EQ(ReadBytes(folder.WallpaperPath()), converted);
      EXPECT_FALSE(PathExists(temporary));
      lost += !whole;
    }
  }
  std::printf("kills in a streamed conversion: a run took %lu ms; %d kills came while its rows were written, %d "
              "kept the old wallpaper\n",
              static_cast<unsigned long>(length), inside, kept);
  EXPECT_GT(inside, 0) << "no kill came inside the conversion";
  PrintFigures("kills during a streamed conversion", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

TEST(FaultSuite, RunsAtTheSameTimeLeaveOneWholeFile) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.CopyFixture("wide.jpg");
  const int entries = 200;
  folder.WriteIni(LongList(picture, entries));
  int tried = 0, crashes = 0, hangs = 0, lost = 0, reports = 0;
  for (int round = 0; round < 10; ++round) {
    const int count = 4 + round % 5;
    SCOPED_TRACE(std::to_string(count) + " runs at once");
    std::vector<std::unique_ptr<QuickRun>> runs;
    for (int i = 0; i < count; ++i) runs.push_back(std::make_unique<QuickRun>(folder.Path(), "-w"));
    hangs += ServeUntilEnd(runs, AnswerNo);
    for (const auto& run : runs) {
      ++tried;
      const Ended ended{run->ExitCode(), run->Boxes(), 0};
      const bool own = EndedInItsOwnWay(ended);
      EXPECT_TRUE(own) << "exit code " << ended.exitCode;
      crashes += !own;
      // The runs take turns with the folder's files: none meets another's
      // handle on a file, nor (under Wine, whose replace is two renames)
      // the settings file missing between the renames.
      for (const Box& box : ended.boxes) {
        ++reports;
        ADD_FAILURE() << "a run ended in a box: " << box.text;
      }
    }
    const bool whole = FilesWhole(folder, entries, true);
    EXPECT_FALSE(PathExists(folder / "MV.ini.tmp"));
    EXPECT_FALSE(PathExists(folder / "Wallpaper.bmp.tmp"));
    lost += !whole;
  }
  std::printf("runs at once: %d ended in a box\n", reports);
  PrintFigures("runs at the same time", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// A size-limited file system for the program's folder, mounted by the test
// set-up where the machine allows it (tests/fixtures/full_disk.sh).
std::optional<std::string> FullDiskFolder() {
  const std::string root = WindowsPathOf(MURIVO_FULL_DISK_DIR) + "\\";
  ULARGE_INTEGER available, total, free;
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free) || total.QuadPart > (64u << 20))
    return std::nullopt;
  return root;
}

// Fills the disk, then frees `space` bytes of the filler again.
void LeaveFree(const std::string& filler, uint64_t space) {
  FileHandle file(CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file);
  const std::string block(1 << 16, 'f');
  uint64_t size = 0;
  for (;;) {
    DWORD written = 0;
    if (!WriteFile(file.Get(), block.data(), static_cast<DWORD>(block.size()), &written, nullptr) || written == 0) break;
    size += written;
  }
  for (DWORD small = 4096; small; small /= 2) {
    DWORD written = 0;
    while (WriteFile(file.Get(), block.data(), small, &written, nullptr) && written) size += written;
  }
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size > space ? size - space : 0);
  SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN);
  SetEndOfFile(file.Get());
}

constexpr char kNoFullDisk[] =
    "no size-limited file system could be mounted here; the unit tests' injected write failures cover a full disk";

// The program's folder on the small file system, with a copy of the
// program in it.
std::string ProgramFolderOn(const std::string& disk) {
  const std::string folder = disk + "program\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  EXPECT_TRUE(CopyFileA(WindowsPathOf(MURIVO_EXE).c_str(), (folder + "Murivo.exe").c_str(), FALSE));
  return folder;
}

TEST(FaultSuite, AFullDiskLeavesWholeFiles) {
  const std::optional<std::string> disk = FullDiskFolder();
  if (!disk) GTEST_SKIP() << kNoFullDisk;
  WallpaperSentinel sentinel;
  const std::string folder = ProgramFolderOn(*disk);
  const std::string filler = *disk + "filler";
  // The picture lies elsewhere: only what the program writes takes space.
  // Its wallpaper file is larger than the settings file, so that the disk
  // fills up in each of them in turn as the free space grows.
  const std::string picture = FixturePath("large.jpg");

  // Written in place over itself, the file frees its own pages as it is
  // emptied, so a save tears it only where the new content needs a page
  // more than the old one had. The list (of two copies of the picture
  // whose paths differ in length) is chosen so that it does.
  const uint64_t page = 4096;
  const std::string other = FixturePath("large1.jpg");
  auto pages = [&](size_t bytes) { return (bytes + page - 1) / page; };
  auto list = [&](int count, int longer, int lastChange, bool shown) {
    std::vector<std::string> names(static_cast<size_t>(count), picture);
    for (int i = 0; i < longer; ++i) names[static_cast<size_t>(i)] = other;
    return SettingsText({.frequence = 0,
                         .lastChange = lastChange,
                         .names = names,
                         .shown = (shown ? "1" : "0") + std::string(static_cast<size_t>(count - 1), '0')});
  };
  // Each name of the longer path adds one byte to both files.
  int entries = 900, longer = -1;
  for (; entries <= MaxEntries && longer < 0; ++entries) {
    const size_t old = list(entries, 0, 0, false).size(), saved = list(entries, 0, TodayDayNumber(), true).size();
    for (int k = 0; k <= entries && longer < 0; ++k)
      if (pages(saved + k) != pages(old + k)) longer = k;
  }
  --entries;
  ASSERT_GE(longer, 0) << "no list crosses a page";
  const std::string ini = list(entries, longer, 0, false);
  const uint64_t savedPages = pages(list(entries, longer, TodayDayNumber(), true).size());
  const std::string wallpaper = ReadBytes(FixturePath("colour.ref.bmp"));

  // Free space from none to more than the save needs; held open, page by
  // page around the temporary file's size.
  std::vector<std::pair<bool, uint64_t>> levels;
  for (uint64_t space = 0; space <= ini.size() + 400 * 1024; space += 32 * 1024) levels.push_back({false, space});
  for (uint64_t p = savedPages - 2; p <= savedPages + 2; ++p) levels.push_back({true, p * page});
  levels.push_back({true, 2 * savedPages * page + 40 * 1024});

  int tried = 0, crashes = 0, hangs = 0, lost = 0, failed = 0, recovered = 0;
  for (const auto& [held, space] : levels) {
    {
      SCOPED_TRACE(std::to_string(space) + " bytes free" + (held ? ", MV.ini held open" : ""));
      ++tried;
      RemoveFile(filler);
      for (const char* name : {"MV.ini.tmp", "Wallpaper.bmp.tmp"}) RemoveFile(folder + name);
      WriteBytes(folder + "MV.ini", ini);
      WriteBytes(folder + "Wallpaper.bmp", wallpaper);
      LeaveFree(filler, space);
      FileHandle holder;
      if (held)
        holder = FileHandle(CreateFileA((folder + "MV.ini").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
      Ended ended = RunOnce(folder, "-now", AnswerNo);
      holder.Reset();
      hangs += ended.hangs;
      const bool own = EndedInItsOwnWay(ended);
      EXPECT_TRUE(own) << "exit code " << ended.exitCode;
      crashes += !own;
      failed += ended.exitCode == 1;
      for (const Box& box : ended.boxes)
        EXPECT_TRUE(box.text.find("I/O error 112.") != std::string::npos ||
                    box.text.find("Disk full.") != std::string::npos)
            << box.text;

      const std::string nowIni = ReadBytes(folder + "MV.ini"), nowWallpaper = ReadBytes(folder + "Wallpaper.bmp");
      bool whole = WholeBitmap(nowWallpaper);
      EXPECT_TRUE(whole) << "Wallpaper.bmp: " << nowWallpaper.size() << " bytes";
      EXPECT_FALSE(PathExists(folder + "Wallpaper.bmp.tmp"));
      if (WholeSettings(nowIni)) {
        EXPECT_FALSE(PathExists(folder + "MV.ini.tmp"));
      } else {
        EXPECT_TRUE(held) << "MV.ini torn without a holder";
        EXPECT_TRUE(WholeSettings(ReadBytes(folder + "MV.ini.tmp"))) << "MV.ini torn with no whole copy beside it";
        ++recovered;
      }
      // With room again, the next start recovers and saves as usual.
      RemoveFile(filler);
      Ended next = RunOnce(folder, "-now", AnswerNo);
      hangs += next.hangs;
      EXPECT_EQ(next.exitCode, 0u);
      const std::optional<Settings> settings = WholeSettings(ReadBytes(folder + "MV.ini"));
      const bool iniWhole = settings && settings->names.size() == static_cast<size_t>(entries);
      EXPECT_TRUE(iniWhole);
      EXPECT_FALSE(PathExists(folder + "MV.ini.tmp"));
      whole = whole && iniWhole && WholeBitmap(ReadBytes(folder + "Wallpaper.bmp"));
      lost += !whole;
    }
  }
  for (const char* name : {"Murivo.exe", "MV.ini", "Wallpaper.bmp", "MV.ini.tmp", "Wallpaper.bmp.tmp"})
    RemoveFile(folder + name);
  RemoveFile(filler);
  RemoveDirectoryA(folder.c_str());
  std::printf("full disk: %d runs ended in the disk-full report, %d left MV.ini to be recovered\n", failed,
              recovered);
  PrintFigures("full disk", tried, crashes, hangs, lost);
  EXPECT_GT(failed, 0);
  EXPECT_EQ(lost, 0);
}

// The logon run writes a picture of several blocks while it decodes; a
// full disk stops the temporary file at one of them (tmpfs, like a sparse
// file, takes no room for the length set first) and the old wallpaper
// stays byte for byte. The settings file of one entry needs a page, which
// the failed conversion has given back by then.
TEST(FaultSuite, AFullDiskInAStreamedConversionKeepsTheOldWallpaper) {
  const std::optional<std::string> disk = FullDiskFolder();
  if (!disk) GTEST_SKIP() << kNoFullDisk;
  WallpaperSentinel sentinel;
  const std::string folder = ProgramFolderOn(*disk);
  const std::string filler = *disk + "filler", wallpaperPath = folder + "Wallpaper.bmp";
  const std::string ini =
      SettingsText({.frequence = 0, .lastChange = 0, .names = {FixturePath("restart.jpg")}, .shown = "0"});
  const std::string old = ReadBytes(FixturePath("colour.ref.bmp"));
  auto reset = [&] {
    RemoveFile(filler);
    for (const char* name : {"MV.ini.tmp", "Wallpaper.bmp.tmp"}) RemoveFile(folder + name);
    WriteBytes(folder + "MV.ini", ini);
    WriteBytes(wallpaperPath, old);
  };
  // With room: the file a conversion makes, 1.8 MB, over two blocks.
  reset();
  ASSERT_EQ(RunOnce(folder, "-w", AnswerNo).exitCode, 0u);
  const std::string converted = ReadBytes(wallpaperPath);
  ASSERT_TRUE(WholeBitmap(converted));
  const uint64_t size = converted.size(), block = 1u << 20;
  ASSERT_GT(size, block);
  // The file's end, written first, up to the last multiple of a block.
  const uint64_t first = size - (size - 1) / block * block;
  const uint64_t inside = first + block / 2;
  const std::vector<uint64_t> spaces = {0,     4096,         first / 2,   first - 4096, first + 4096, inside,
                                        size - 4096, size + 64 * 1024, size + 512 * 1024};

  int tried = 0, crashes = 0, hangs = 0, lost = 0, failed = 0;
  bool failedInside = false, fitted = false;
  for (const uint64_t space : spaces) {
    SCOPED_TRACE(std::to_string(space) + " bytes free");
    ++tried;
    reset();
    LeaveFree(filler, space);
    const Ended ended = RunOnce(folder, "-w", AnswerNo);
    hangs += ended.hangs;
    const bool own = EndedInItsOwnWay(ended);
    EXPECT_TRUE(own) << "exit code " << ended.exitCode;
    crashes += !own;
    for (const Box& box : ended.boxes)
      EXPECT_TRUE(box.text.find("I/O error 112.") != std::string::npos ||
                  box.text.find("Disk full.") != std::string::npos)
          << box.text;
    const bool fails = ended.exitCode == 1;
    failed += fails;
    if (space == inside) failedInside = fails;
    if (space == spaces.back()) fitted = !fails;
    const std::string now = ReadBytes(wallpaperPath);
    const bool whole = now == (fails ? old : converted);
    EXPECT_TRUE(whole) << now.size() << " bytes, " << (fails ? "the old wallpaper's " : "the conversion's ")
                       << (fails ? old : converted).size();
    EXPECT_FALSE(PathExists(wallpaperPath + ".tmp"));
    EXPECT_TRUE(WholeSettings(ReadBytes(folder + "MV.ini")));
    lost += !whole;
  }
  reset();
  for (const char* name : {"Murivo.exe", "MV.ini", "Wallpaper.bmp"}) RemoveFile(folder + name);
  RemoveDirectoryA(folder.c_str());
  std::printf("full disk in a streamed conversion: %d runs ended in the disk-full report\n", failed);
  PrintFigures("full disk in a streamed conversion", tried, crashes, hangs, lost);
  EXPECT_TRUE(failedInside) << "room for the first block only, and the run went through";
  EXPECT_TRUE(fitted) << "the conversion failed with room for it";
  EXPECT_EQ(lost, 0);
}

// ---------------------------------------------------------------------------
// Hostile pictures.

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
    if (ended.exitCode == 0) {
      ++pictured;
      const bool wallpaperWhole = WholeBitmap(ReadBytes(folder.WallpaperPath()));
      EXPECT_TRUE(wallpaperWhole);
      lost += !wallpaperWhole;
    } else if (!ended.boxes.empty()) {
      ++reported;
      EXPECT_NE(ended.boxes.back().text.find("\nJPEG error #"), std::string::npos) << ended.boxes.back().text;
    }
    if (name == "work bound") {
      ASSERT_EQ(ended.boxes.size(), 1u);
      EXPECT_NE(ended.boxes[0].text.find("\nJPEG error #19."), std::string::npos) << ended.boxes[0].text;
    }
    const bool settingsWhole = WholeSettings(folder.ReadIni()).has_value();
    EXPECT_TRUE(settingsWhole);
    lost += !settingsWhole;
  }
  std::printf("hostile pictures: %d became the wallpaper, %d ended in the JPEG error report\n", pictured, reported);
  PrintFigures("hostile pictures", tried, crashes, hangs, lost);
}

// ---------------------------------------------------------------------------
// Odd folders.

// A program folder of the case's own, somewhere given, removed afterwards.
class OwnFolder {
 public:
  explicit OwnFolder(std::string path) : path_(std::move(path)) {
    CreateDirectoryA(path_.c_str(), nullptr);
    EXPECT_TRUE(CopyFileA(WindowsPathOf(MURIVO_EXE).c_str(), (path_ + "Murivo.exe").c_str(), FALSE)) << path_;
  }
  ~OwnFolder() {
    for (const std::string& name : FolderEntries(path_)) {
      RemoveFile(path_ + name);
      RemoveDirectoryA((path_ + name).c_str());
    }
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

TEST(FaultSuite, OddFolders) {
  WallpaperSentinel sentinel;
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  auto ended = [&](const Ended& e) {
    ++tried;
    hangs += e.hangs;
    crashes += !EndedInItsOwnWay(e);
  };

  {
    SCOPED_TRACE("Cyrillic letters and blanks, made on disk");
    // Both folders were made by the test set-up outside Wine, as a user's
    // folders are; Wine must map their names both ways.
    OwnFolder program(FixturePath("Программа Муриво") + "\\");
    const std::string picture = FixturePath("Фото с моря\\Закат.jpg");
    WriteBytes(program.Path() + "MV.ini",
               SettingsText({.frequence = 0, .lastChange = 0, .names = {picture}, .shown = "0"}));
    Ended e = RunOnce(program.Path(), "-w", AnswerNo);
    ended(e);
    EXPECT_EQ(e.exitCode, 0u);
    EXPECT_TRUE(e.boxes.empty()) << (e.boxes.empty() ? "" : e.boxes[0].text);
    EXPECT_EQ(ReadBytes(program.Path() + "MV.ini"),
              SettingsText({.frequence = 0, .lastChange = TodayDayNumber(), .names = {picture}, .shown = "1"}));
    EXPECT_TRUE(WholeBitmap(ReadBytes(program.Path() + "Wallpaper.bmp")));
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(program.Path() + "Wallpaper.bmp"));
  }
  {
    SCOPED_TRACE("a path of 200 characters");
    TempFolder base;
    std::string path = base.Path();
    while (path.size() < 180) {
      path += std::string(std::min<size_t>(40, 190 - path.size()), 'd') + "\\";
      CreateDirectoryA(path.c_str(), nullptr);
    }
    path += std::string(200 - path.size() - 1, 'p') + "\\";
    ASSERT_EQ(path.size(), 200u);
    OwnFolder program(path);
    const std::string picture = program.Path() + "picture.jpg";
    ASSERT_TRUE(CopyFileA(FixturePath("colour.jpg").c_str(), picture.c_str(), FALSE));
    WriteBytes(program.Path() + "MV.ini",
               SettingsText({.frequence = 0, .lastChange = 0, .names = {picture}, .shown = "0"}));
    Ended e = RunOnce(program.Path(), "-w", AnswerNo);
    ended(e);
    EXPECT_EQ(e.exitCode, 0u);
    EXPECT_TRUE(WholeSettings(ReadBytes(program.Path() + "MV.ini")));
    EXPECT_TRUE(WholeBitmap(ReadBytes(program.Path() + "Wallpaper.bmp")));
  }

  // In a folder of the usual kind: what stands in the program's way.
  struct Case {
    const char* name;
    std::function<void(const ProgramFolder&)> prepare;
    const char* report;  // the report's message; null for an ordinary end
    std::function<void(const ProgramFolder&)> check;
  };
  // One picture that is there, a change due.
  auto listed = [](const ProgramFolder& f, char shown = '0', int lastChange = 0) {
    return SettingsText({.frequence = 0, .lastChange = lastChange, .names = {f / "p.bmp"}, .shown = {shown}});
  };
  auto saved = [&](const ProgramFolder& f) { return listed(f, '1', TodayDayNumber()); };
  const Case cases[] = {
      // Windows refuses to write a read-only file; Wine would let the
      // program replace it, so the program looks at the attribute itself.
      {"read-only MV.ini",
       [&](const ProgramFolder& f) {
         f.WriteIni(listed(f));
         SetFileAttributesA(f.IniPath().c_str(), FILE_ATTRIBUTE_READONLY);
       },
       "File access denied.",
       [&](const ProgramFolder& f) {
         EXPECT_EQ(f.ReadIni(), listed(f));
         EXPECT_TRUE(GetFileAttributesA(f.IniPath().c_str()) & FILE_ATTRIBUTE_READONLY);
       }},
      {"MV.ini a folder",
       [](const ProgramFolder& f) {
         CreateDirectoryA(f.IniPath().c_str(), nullptr);
         WriteBytes(f.IniPath() + "\\inside", "kept");
       },
       "File access denied.",
       [](const ProgramFolder& f) { EXPECT_EQ(ReadBytes(f.IniPath() + "\\inside"), "kept"); }},
      // No temporary file can be made: the save goes in place.
      {"MV.ini.tmp a folder",
       [&](const ProgramFolder& f) {
         f.WriteIni(listed(f));
         CreateDirectoryA((f / "MV.ini.tmp").c_str(), nullptr);
       },
       nullptr,
       [&](const ProgramFolder& f) {
         EXPECT_EQ(f.ReadIni(), saved(f));
         EXPECT_TRUE(GetFileAttributesA((f / "MV.ini.tmp").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
       }},
      {"Wallpaper.bmp a folder",
       [&](const ProgramFolder& f) {
         f.WriteIni(
             SettingsText({.frequence = 0, .lastChange = 0, .names = {f.CopyFixture("colour.jpg")}, .shown = "0"}));
         CreateDirectoryA(f.WallpaperPath().c_str(), nullptr);
       },
       "Cannot create file ", [](const ProgramFolder& f) { EXPECT_TRUE(WholeSettings(f.ReadIni())); }},
      {"a stale MV.ini.tmp and Wallpaper.bmp.tmp",
       [&](const ProgramFolder& f) {
         f.WriteIni(listed(f));
         WriteBytes(f / "MV.ini.tmp", SettingsText({.frequence = 5}));
         WriteBytes(f / "Wallpaper.bmp.tmp", "BM, cut short");
       },
       nullptr,
       [&](const ProgramFolder& f) {
         EXPECT_EQ(f.ReadIni(), saved(f));
         EXPECT_FALSE(PathExists(f / "MV.ini.tmp"));
         EXPECT_EQ(ReadBytes(f / "MV.ini.damaged"), SettingsText({.frequence = 5})) << "the stale copy was not kept";
       }},
      {"MV.ini torn beside a whole MV.ini.tmp",
       [&](const ProgramFolder& f) {
         const std::string whole = listed(f);
         f.WriteIni(whole.substr(0, whole.size() - 5));
         WriteBytes(f / "MV.ini.tmp", whole);
       },
       nullptr,
       [&](const ProgramFolder& f) {
         EXPECT_EQ(f.ReadIni(), saved(f));
         EXPECT_FALSE(PathExists(f / "MV.ini.tmp"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder;
    folder.AddFile("p.bmp", TinyBitmap());
    c.prepare(folder);
    Ended e = RunOnce(folder.Path(), "-w", AnswerNo);
    ended(e);
    if (c.report) {
      EXPECT_EQ(e.exitCode, 1u);
      ASSERT_FALSE(e.boxes.empty());
      EXPECT_NE(e.boxes.back().text.find(std::string("\n") + c.report), std::string::npos) << e.boxes.back().text;
    } else {
      EXPECT_EQ(e.exitCode, 0u);
    }
    c.check(folder);
    const bool tidy = !PathExists(folder / "Wallpaper.bmp.tmp");
    EXPECT_TRUE(tidy);
    lost += !tidy;
  }
  PrintFigures("odd folders", tried, crashes, hangs, lost);
}

// ---------------------------------------------------------------------------
// The settings file beside what earlier runs, editors and full disks left.

// The copies the program keeps of damaged settings files, by name.
std::map<std::string, std::string> DamagedCopies(const ProgramFolder& folder) {
  std::map<std::string, std::string> copies;
  for (const std::string& name : folder.Entries())
    if (name.rfind("MV.ini.damaged", 0) == 0) copies[name] = ReadBytes(folder / name);
  return copies;
}

bool KeptAside(const ProgramFolder& folder, const std::string& bytes) {
  for (const auto& [name, content] : DamagedCopies(folder))
    if (content == bytes) return true;
  return false;
}

// The names of a file in the program's own layout, in order; nothing when
// it is not one.
std::optional<std::vector<std::string>> ListOf(const std::string& content) {
  const std::optional<Settings> settings = WholeSettings(content);
  if (!settings) return std::nullopt;
  return settings->names;
}

// The run's memory stayed under 64 MB, printed as seen. A run whose
// memory could not be read at all fails: nothing was measured.
bool UsedBoundedMemory(const Ended& e, const char* what) {
  if (e.peakMemory == 0) {
    ADD_FAILURE() << what << ": the run's memory counters could not be read";
    return false;
  }
  std::printf("%s: at most %zu MB used\n", what, e.peakMemory >> 20);
  EXPECT_LT(e.peakMemory, size_t{64} << 20);
  return e.peakMemory < (size_t{64} << 20);
}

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
  auto fiveEntries = [&](const ProgramFolder& f) {
    return SettingsText({.frequence = 0, .lastChange = 0, .names = pictures(f, 5), .shown = "00000"});
  };
  // What a save killed before it was complete left beside the list.
  auto earlierSave = [](const ProgramFolder& f) {
    WriteBytes(f / "MV.ini.tmp", SettingsText({.frequence = 0,
                                                .lastChange = 0,
                                                .names = {f / "p1.bmp", f / "p2.bmp"},
                                                .shown = "00"}));
  };
  // The list in the file, read as it was meant, saved with the change due.
  auto listSaved = [](const ProgramFolder& f, const Ended& e, const std::vector<std::string>& list) {
    EXPECT_EQ(e.exitCode, 0u);
    EXPECT_TRUE(e.boxes.empty()) << e.boxes[0].text;
    const std::optional<std::vector<std::string>> now = ListOf(f.ReadIni());
    EXPECT_EQ(now, list) << f.ReadIni();
    return now == list;
  };
  // An edited list, a stale temporary file beside it: the list wins, the
  // temporary file is kept aside.
  auto listWins = [&](const ProgramFolder& f, const Ended& e, const std::vector<std::string>& list) {
    const bool saved = listSaved(f, e, list);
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
         f.WriteIni(text.substr(0, text.size() - 2));
         earlierSave(f);
         return ListOf(text).value();
       },
       listWins},
      {"5 entries with \"Count= 5\", a 2-entry MV.ini.tmp",
       [&](const ProgramFolder& f) {
         const std::string text = fiveEntries(f);
         f.WriteIni(std::string(text).replace(text.find("Count=5"), 7, "Count= 5"));
         earlierSave(f);
         return ListOf(text).value();
       },
       listWins},
      {"5 entries, one flag line short, a 2-entry MV.ini.tmp",
       [&](const ProgramFolder& f) {
         const std::string text = fiveEntries(f);
         f.WriteIni(text.substr(0, text.find("Was5=")));
         earlierSave(f);
         return ListOf(text).value();
       },
       listWins},
      {"MV.ini a folder, a whole MV.ini.tmp",
       [&](const ProgramFolder& f) {
         pictures(f, 2);
         CreateDirectoryA(f.IniPath().c_str(), nullptr);
         earlierSave(f);
         return std::vector<std::string>{f / "p1.bmp", f / "p2.bmp"};
       },
       [](const ProgramFolder& f, const Ended& e, const std::vector<std::string>& list) {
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
         SetFileAttributesA((f / "MV.ini.tmp").c_str(), FILE_ATTRIBUTE_READONLY);
         return std::vector<std::string>{f / "p1.bmp", f / "p2.bmp"};
       },
       [&](const ProgramFolder& f, const Ended& e, const std::vector<std::string>& list) {
         bool kept = listSaved(f, e, list);
         const DWORD attributes = GetFileAttributesA(f.IniPath().c_str());
         EXPECT_FALSE(attributes & FILE_ATTRIBUTE_READONLY);
         // The next change is saved as well.
         const Ended next = RunOnce(f.Path(), "-w", AnswerNo);
         EXPECT_EQ(next.exitCode, 0u) << (next.boxes.empty() ? "" : next.boxes[0].text);
         kept = kept && !(attributes & FILE_ATTRIBUTE_READONLY) && next.exitCode == 0;
         return kept && ListOf(f.ReadIni()) == list;
       }},
      {"blanks around \"=\", a comment and a blank line between names",
       [&](const ProgramFolder& f) {
         const std::vector<std::string> names = pictures(f, 3);
         f.WriteIni("[MV]\r\nFrequence=0\r\nCount=3\r\nLastChange=0\r\n[Names]\r\nName1 = " + names[0] +
                    "\r\n; the holiday pictures\r\nName2=" + names[1] + "\r\n\r\nName3 =" + names[2] +
                    "\r\n[Were]\r\nWas1=0\r\nWas2 = 0\r\nWas3=0\r\n");
         return names;
       },
       listSaved},
      {"1000 damaged copies",
       [&](const ProgramFolder& f) {
         const std::string text = fiveEntries(f);
         for (int n = 1; n <= 1000; ++n)
           WriteBytes(f / ("MV.ini.damaged" + (n > 1 ? std::to_string(n) : std::string())),
                      "an earlier damaged file " + std::to_string(n));
         f.WriteIni(text + "; edited by hand\r\n");
         return ListOf(text).value();
       },
       [&](const ProgramFolder& f, const Ended& e, const std::vector<std::string>& list) {
         const bool saved = listSaved(f, e, list);
         const size_t copies = DamagedCopies(f).size();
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
                       EXPECT_TRUE(repaired) << "not written again: " << now.size() << " bytes";
                       return bounded && aside && repaired;
                     }});
  }
  // The same inside a list: read, repaired, kept whole beside it.
  cases.push_back({"a list with 50 MB of empty lines before \"[Were]\"",
                   [&](const ProgramFolder& f) {
                     const std::string text = fiveEntries(f);
                     const size_t at = text.find("[Were]");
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
    ProgramFolder folder;
    const std::vector<std::string> list = c.prepare(folder);
    const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += ended.hangs;
    const bool own = EndedInItsOwnWay(ended);
    EXPECT_TRUE(own) << "exit code " << ended.exitCode;
    crashes += !own;
    lost += !c.check(folder, ended, list);
  }
  PrintFigures("what earlier runs and editors left", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

TEST(FaultSuite, TheMissingPicturesQuestionAlwaysShowsItsText) {
  WallpaperSentinel sentinel;
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  const std::string head =
      "Программа смены фонового\rизображения обнаружила\rотсутствие файлов, указанных в списке :\r";
  // The most names (30), the most characters of names (20 of 100), and
  // names too long to list more than a few.
  for (const auto& [count, length] :
       {std::pair{1023, 40}, std::pair{199, 300}, std::pair{30, 40}, std::pair{45, 100}, std::pair{45, 60}}) {
    SCOPED_TRACE(std::to_string(count) + " missing names of " + std::to_string(length) + " characters");
    ++tried;
    ProgramFolder folder;
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
      std::string name = "C:\\gone\\" + std::to_string(i) + "-";
      names.push_back(name + std::string(static_cast<size_t>(length) - name.size() - 4, 'x') + ".bmp");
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
    EXPECT_EQ(ended.boxes[0].text, MissingPicturesBox(names, IDNO).text.text);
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
    for (const Box& box : ended.boxes) EXPECT_NE(box.text.find("\nJPEG error #"), std::string::npos) << box.text;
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

TEST(FaultSuite, ADamagedCopyThatDoesNotFitIsNeverLeftTorn) {
  const std::optional<std::string> disk = FullDiskFolder();
  if (!disk) GTEST_SKIP() << kNoFullDisk;
  WallpaperSentinel sentinel;
  const std::string folder = ProgramFolderOn(*disk);
  const std::string filler = *disk + "filler";
  const std::string picture = FixturePath("colour.ref.bmp");
  // Edited by hand ("Count= 400"), so a copy is kept before the save; the
  // copy needs more room than is left.
  std::string ini = SettingsText({.frequence = 0,
                                  .lastChange = 0,
                                  .names = std::vector<std::string>(400, picture),
                                  .shown = std::string(400, '0')});
  ini.replace(ini.find("Count=400"), 9, "Count= 400");
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (uint64_t space : {uint64_t{0}, uint64_t{4096}, uint64_t{16384}}) {
    SCOPED_TRACE(std::to_string(space) + " bytes free");
    ++tried;
    RemoveFile(filler);
    for (const std::string& name : FolderEntries(folder))
      if (name != "Murivo.exe") RemoveFile(folder + name);
    WriteBytes(folder + "MV.ini", ini);
    LeaveFree(filler, space);
    const Ended ended = RunOnce(folder, "-w", AnswerNo);
    hangs += ended.hangs;
    const bool own = EndedInItsOwnWay(ended);
    crashes += !own;
    EXPECT_EQ(ended.exitCode, 1u);
    for (const Box& box : ended.boxes)
      EXPECT_TRUE(box.text.find("I/O error 112.") != std::string::npos ||
                  box.text.find("Disk full.") != std::string::npos)
          << box.text;
    bool kept = ReadBytes(folder + "MV.ini") == ini;
    EXPECT_TRUE(kept) << "MV.ini changed";
    for (const std::string& name : FolderEntries(folder))
      if (name.rfind("MV.ini.damaged", 0) == 0) {
        ADD_FAILURE() << name << " left with " << ReadBytes(folder + name).size() << " of " << ini.size() << " bytes";
        kept = false;
      }
    // With room again, the copy is made whole and the file saved.
    RemoveFile(filler);
    const Ended next = RunOnce(folder, "-w", AnswerNo);
    hangs += next.hangs;
    EXPECT_EQ(next.exitCode, 0u);
    EXPECT_TRUE(ReadBytes(folder + "MV.ini.damaged") == ini) << "no whole copy";
    kept = kept && ReadBytes(folder + "MV.ini.damaged") == ini && WholeSettings(ReadBytes(folder + "MV.ini"));
    lost += !kept;
  }
  for (const std::string& name : FolderEntries(folder)) RemoveFile(folder + name);
  RemoveFile(filler);
  RemoveDirectoryA(folder.c_str());
  PrintFigures("a damaged copy on a full disk", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// ---------------------------------------------------------------------------
// Files held by other programs, and runs that start together.

// "MV.ini" missing, "MV.ini.tmp" a whole list that another program holds
// open and shares with nobody: the start cannot read the list, so it makes
// no file in its place and ends in the report of the system's error. Once
// the hold ends, the next start takes the list back.
TEST(FaultSuite, AHeldTemporaryListIsNeverReplacedByAnEmptyOne) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::vector<std::string> names = AddPictures(folder, {"p1.bmp", "p2.bmp", "p3.bmp"});
  const std::string list = SettingsText({.frequence = 1, .lastChange = 0, .names = names, .shown = "000"});
  WriteBytes(folder / "MV.ini.tmp", list);
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  {
    SCOPED_TRACE("the temporary list held");
    ++tried;
    FileHandle holder = HoldOpen(folder / "MV.ini.tmp", 0);
    const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += ended.hangs;
    crashes += !EndedInItsOwnWay(ended);
    EXPECT_EQ(ended.exitCode, 1u);
    ASSERT_EQ(ended.boxes.size(), 1u);
    EXPECT_NE(ended.boxes[0].text.find("\nI/O error 32."), std::string::npos) << ended.boxes[0].text;
    const bool untouched = !PathExists(folder.IniPath()) && !PathExists(folder / "MV.ini.damaged");
    EXPECT_TRUE(untouched) << "a file was made in the list's place: " << folder.ReadIni();
    lost += !untouched;
  }
  EXPECT_EQ(ReadBytes(folder / "MV.ini.tmp"), list);
  {
    SCOPED_TRACE("the hold ended");
    ++tried;
    const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += ended.hangs;
    crashes += !EndedInItsOwnWay(ended);
    EXPECT_EQ(ended.exitCode, 0u);
    EXPECT_TRUE(ended.boxes.empty()) << ended.boxes[0].text;
    const bool back = ListOf(folder.ReadIni()) == names;
    EXPECT_TRUE(back) << folder.ReadIni();
    EXPECT_FALSE(PathExists(folder / "MV.ini.tmp"));
    EXPECT_FALSE(PathExists(folder / "MV.ini.damaged"));
    // The change that was due is made from the list taken back.
    EXPECT_NE(ReadWallpaperSetting(), WallpaperSentinel::Value());
    lost += !back;
  }
  PrintFigures("a held temporary list", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// Another program (a backup tool, a virus scanner) holds the settings file
// for a moment without sharing it: the start waits for it and ends as usual.
TEST(FaultSuite, AFileHeldForAMomentIsWaitedFor) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::vector<std::string> names = AddPictures(folder, {"p1.bmp", "p2.bmp"});
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (DWORD holdMs : {150u, 400u}) {
    SCOPED_TRACE("MV.ini held for " + std::to_string(holdMs) + " ms");
    ++tried;
    folder.WriteIni(SettingsText({.frequence = 1, .lastChange = 0, .names = names, .shown = "00"}));
    FileHandle holder = HoldOpen(folder.IniPath(), 0);
    std::vector<std::unique_ptr<QuickRun>> runs;
    runs.push_back(std::make_unique<QuickRun>(folder.Path(), "-w"));
    std::thread release([&] {
      Sleep(holdMs);
      holder.Reset();
    });
    hangs += ServeUntilEnd(runs, AnswerNo);
    release.join();
    const Ended ended{runs[0]->ExitCode(), runs[0]->Boxes(), 0};
    crashes += !EndedInItsOwnWay(ended);
    EXPECT_EQ(ended.exitCode, 0u);
    EXPECT_TRUE(ended.boxes.empty()) << ended.boxes[0].text;
    const std::optional<Settings> saved = WholeSettings(folder.ReadIni());
    const bool changed = saved && saved->names == names && std::count(saved->shown.begin(), saved->shown.end(), '1') == 1;
    EXPECT_TRUE(changed) << folder.ReadIni();
    lost += !(saved && saved->names == names);
  }
  PrintFigures("a file held for a moment", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// The values other than its first that the desktop's wallpaper setting
// takes while the watch lives, read each time the registry announces a change of the key: two runs that
// each set a picture are seen unless both write between two readings.
class WallpaperWatch {
 public:
  WallpaperWatch() {
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_NOTIFY | KEY_QUERY_VALUE, &key_), ERROR_SUCCESS);
    changed_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    Arm();
    first_ = ReadWallpaperSetting();
    watcher_ = std::thread([this] {
      const HANDLE events[] = {changed_, stop_};
      while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0) {
        Arm();
        Record();
      }
    });
  }
  ~WallpaperWatch() {
    Stop();
    CloseHandle(changed_);
    CloseHandle(stop_);
    RegCloseKey(key_);
  }
  // The values seen, the last one among them; the watch ends.
  std::set<std::string> Seen() {
    Stop();
    Record();
    return seen_;
  }

 private:
  void Arm() { RegNotifyChangeKeyValue(key_, FALSE, REG_NOTIFY_CHANGE_LAST_SET, changed_, TRUE); }
  void Record() {
    const std::optional<RegistryValue> value = ReadWallpaperSetting();
    if (value && value != first_) seen_.insert(value->bytes);
  }
  void Stop() {
    SetEvent(stop_);
    if (watcher_.joinable()) watcher_.join();
  }
  HKEY key_ = nullptr;
  HANDLE changed_ = nullptr, stop_ = nullptr;
  std::optional<RegistryValue> first_;
  std::set<std::string> seen_;
  std::thread watcher_;
};

// Two or three window-less runs started together (two autostart entries, a
// double click): none ends in a box, one changes the wallpaper, and the
// others, which start from its save, find no change due.
TEST(FaultSuite, RunsStartedTogetherChangeTheWallpaperOnce) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  std::vector<std::string> names;
  for (int i = 1; i <= 40; ++i) names.push_back("p" + std::to_string(i) + ".bmp");
  names = AddPictures(folder, names);
  // JPEG pictures too, so that runs also meet in the wallpaper file.
  for (int i = 1; i <= 10; ++i) names.push_back(folder.CopyFixture("wide.jpg", "w" + std::to_string(i) + ".jpg"));
  int tried = 0, crashes = 0, hangs = 0, lost = 0, boxes = 0, twice = 0;
  for (int round = 0; round < 24; ++round) {
    const int count = 2 + round % 2;
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(count) + " runs at once");
    folder.WriteIni(SettingsText(
        {.frequence = 1, .lastChange = 0, .names = names, .shown = std::string(names.size(), '0')}));
    WriteUserString(kDesktopKey, "WallPaper", "(no change yet)");
    WallpaperWatch watch;
    std::vector<std::unique_ptr<QuickRun>> runs;
    for (int i = 0; i < count; ++i) runs.push_back(std::make_unique<QuickRun>(folder.Path(), "-w"));
    hangs += ServeUntilEnd(runs, AnswerNo);
    const std::set<std::string> wallpapers = watch.Seen();
    EXPECT_EQ(wallpapers.size(), 1u) << "the wallpaper was set to " << wallpapers.size() << " pictures";
    twice += wallpapers.size() > 1;
    for (const auto& run : runs) {
      ++tried;
      const Ended ended{run->ExitCode(), run->Boxes(), 0};
      crashes += !EndedInItsOwnWay(ended);
      EXPECT_EQ(ended.exitCode, 0u);
      for (const Box& box : ended.boxes) {
        ++boxes;
        ADD_FAILURE() << "a run ended in a box: " << box.text;
      }
    }
    const std::optional<Settings> saved = WholeSettings(folder.ReadIni());
    const bool whole = saved && saved->names == names;
    EXPECT_TRUE(whole) << folder.ReadIni();
    lost += !whole;
    if (!whole) continue;
    // One change: one picture shown, and it is the wallpaper.
    const size_t shown = std::count(saved->shown.begin(), saved->shown.end(), '1');
    EXPECT_EQ(shown, 1u) << saved->shown;
    if (shown == 1) {
      const std::string& picture = names[saved->shown.find('1')];
      EXPECT_EQ(ReadWallpaperSetting(), StringValue(picture.ends_with(".jpg") ? folder.WallpaperPath() : picture));
    }
    EXPECT_FALSE(PathExists(folder / "MV.ini.tmp"));
    EXPECT_FALSE(PathExists(folder / "Wallpaper.bmp.tmp"));
  }
  std::printf("runs started together: %d boxes, %d rounds with more than one change\n", boxes, twice);
  PrintFigures("runs started together", tried, crashes, hangs, lost);
  EXPECT_EQ(boxes, 0);
  EXPECT_EQ(twice, 0);
  EXPECT_EQ(lost, 0);
}


// ---------------------------------------------------------------------------
// The wallpaper file the desktop setting names is always a whole picture.

// The file's length from its entry, without reading it; 0 when missing.
uint64_t FileLength(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

// A conversion of a big picture killed midway leaves its temporary file at
// its full length (sized first, its headers written last) with the
// wallpaper file missing: 300 MB here, sparse, so the disk spends nothing
// on it. The start reads what it needs of it, in bounded memory: one
// without its headers goes, a whole one takes the wallpaper file's place,
// and the run goes on to its own picture either way.
TEST(FaultSuite, AHugeStaleWallpaperCopyNeverStopsTheProgram) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.CopyFixture("colour.jpg");
  const std::string temporary = folder / "Wallpaper.bmp.tmp";
  // 4096 x 25600 pixels of 24 bits: 54 + 12288 x 25600 bytes, 300 MB.
  const uint64_t length = 54 + uint64_t{12288} * 25600;
  const std::string headers(
      "BM\x36\x00\xc0\x12\x00\x00\x00\x00\x36\x00\x00\x00"  // "BM", file size, reserved, offset 54
      "\x28\x00\x00\x00\x00\x10\x00\x00\x00\x64\x00\x00"    // header size 40, width 4096, height 25600
      "\x01\x00\x18\x00\x00\x00\x00\x00\x00\x00\xc0\x12"    // 1 plane, 24 bits, BI_RGB, data size
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00",  // resolutions, colours
      54);
  ASSERT_EQ(uint64_t{Field32(headers, 2)}, length);
  ASSERT_EQ(uint64_t{Field32(headers, 34)} + 54, length);
  const struct {
    const char* name;
    std::string start;
  } cases[] = {{"without its headers", std::string(54, '\0')}, {"whole", headers}};
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++tried;
    KeepOnly(folder, {"colour.jpg"});
    {
      FileHandle stale(CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
      ASSERT_TRUE(stale);
      DWORD written = 0;
      ASSERT_TRUE(WriteFile(stale.Get(), c.start.data(), 54, &written, nullptr));
      LARGE_INTEGER end;
      end.QuadPart = static_cast<LONGLONG>(length);
      ASSERT_TRUE(SetFilePointerEx(stale.Get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(stale.Get()));
    }
    ASSERT_EQ(FileLength(temporary), length);
    folder.WriteIni(LongList(picture, 1));
    const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += ended.hangs;
    crashes += !EndedInItsOwnWay(ended);
    EXPECT_EQ(ended.exitCode, 0u);
    for (const Box& box : ended.boxes) ADD_FAILURE() << box.text;
    const bool bounded = UsedBoundedMemory(ended, c.name);
    // The conversion's own picture, 64 x 48 pixels.
    const uint64_t now = FileLength(folder.WallpaperPath());
    EXPECT_EQ(now, 54u + 192u * 48u);
    const bool whole = now < length && WholeBitmap(ReadBytes(folder.WallpaperPath()));
    EXPECT_TRUE(whole);
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(folder.WallpaperPath()));
    EXPECT_FALSE(PathExists(temporary));
    lost += !(whole && bounded);
  }
  PrintFigures("a huge stale wallpaper copy", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// Where "Wallpaper.bmp" cannot be replaced but could be written where it
// stands (another program holds it open sharing its writing; a folder has
// the temporary file's name), the new picture is written whole as
// "Wallpaper2.bmp" beside it and the desktop setting names that; the old
// file stays whole. Once it can be replaced again, it is the file named,
// and "Wallpaper2.bmp" goes.
TEST(FaultSuite, AWallpaperThatCannotBeReplacedStaysWholeAndTheNewOneGoesBeside) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.CopyFixture("colour.jpg");
  const std::string old = ReadBytes(FixturePath("colour.ref.bmp"));
  const std::string main = folder.WallpaperPath(), beside = folder / "Wallpaper2.bmp";
  KeepOnly(folder, {"colour.jpg"});
  folder.WriteIni(LongList(picture, 1));
  ASSERT_EQ(RunOnce(folder.Path(), "-w", AnswerNo).exitCode, 0u);
  const std::string converted = ReadBytes(main);
  ASSERT_TRUE(WholeBitmap(converted));
  ASSERT_NE(converted, old);

  struct Case {
    const char* name;
    std::function<FileHandle()> prepare;  // a holder to keep during the run
  };
  const Case cases[] = {
      {"held open, its writing shared",
       [&] {
         return FileHandle(CreateFileA(main.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
       }},
      {"Wallpaper.bmp.tmp a folder",
       [&] {
         CreateDirectoryA((main + ".tmp").c_str(), nullptr);
         return FileHandle();
       }},
  };
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++tried;
    KeepOnly(folder, {"colour.jpg"});
    WriteBytes(main, old);
    WriteUserString(kDesktopKey, "WallPaper", main);
    folder.WriteIni(LongList(picture, 1));
    {
      FileHandle holder = c.prepare();
      const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
      hangs += ended.hangs;
      crashes += !EndedInItsOwnWay(ended);
      EXPECT_EQ(ended.exitCode, 0u);
      for (const Box& box : ended.boxes) ADD_FAILURE() << box.text;
    }
    const bool oldKept = ReadBytes(main) == old, newBeside = ReadBytes(beside) == converted;
    EXPECT_TRUE(oldKept) << "Wallpaper.bmp: " << FileLength(main) << " bytes";
    EXPECT_TRUE(newBeside) << "Wallpaper2.bmp: " << FileLength(beside) << " bytes";
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(beside));
    EXPECT_FALSE(PathExists(beside + ".tmp"));
    // Free to be replaced again.
    RemoveDirectoryA((main + ".tmp").c_str());
    folder.WriteIni(LongList(picture, 1));
    const Ended next = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += next.hangs;
    EXPECT_EQ(next.exitCode, 0u);
    const bool back = ReadBytes(main) == converted;
    EXPECT_TRUE(back);
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(main));
    EXPECT_FALSE(PathExists(beside));
    EXPECT_FALSE(PathExists(main + ".tmp"));
    lost += !(oldKept && newBeside && back);
  }
  PrintFigures("a wallpaper that cannot be replaced", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// The same with a camera's picture of 24 megapixels (72 MB of rows, a run
// of seconds) while another program holds "Wallpaper.bmp" open sharing its
// writing: kills at points spread over the whole run leave the file the
// desktop setting names whole every time, the old picture or the new one,
// and the next start, the holder gone, names "Wallpaper.bmp" with the new
// picture.
TEST(FaultSuite, KillsOfABigConversionBesideAHeldWallpaperLeaveTheNamedFileWhole) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = FixturePath("huge.jpg");
  const std::string old = ReadBytes(FixturePath("colour.ref.bmp"));
  const std::string main = folder.WallpaperPath(), beside = folder / "Wallpaper2.bmp";
  auto reset = [&] {
    KeepOnly(folder, {});
    WriteBytes(main, old);
    WriteUserString(kDesktopKey, "WallPaper", main);
    folder.WriteIni(LongList(picture, 1));
  };
  auto hold = [&] {
    return FileHandle(CreateFileA(main.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
  };
  reset();
  ASSERT_EQ(RunOnce(folder.Path(), "-w", AnswerNo).exitCode, 0u);
  const std::string converted = ReadBytes(main);
  ASSERT_TRUE(WholeBitmap(converted));
  ASSERT_EQ(converted.size(), 54u + 18000u * 4000u);

  // Held and not killed: how long such a run takes here.
  reset();
  DWORD length = 0;
  {
    FileHandle holder = hold();
    ASSERT_TRUE(holder);
    const DWORD start = GetTickCount();
    ASSERT_EQ(RunOnce(folder.Path(), "-w", AnswerNo).exitCode, 0u);
    length = GetTickCount() - start;
  }
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(beside));
  EXPECT_TRUE(ReadBytes(main) == old) << "Wallpaper.bmp: " << FileLength(main) << " bytes";
  EXPECT_TRUE(ReadBytes(beside) == converted) << "Wallpaper2.bmp: " << FileLength(beside) << " bytes";

  int tried = 0, crashes = 0, hangs = 0, lost = 0, newNamed = 0;
  for (int percent : {5, 15, 25, 35, 45, 55, 65, 75, 85, 95}) {
    const DWORD killAt = std::max<DWORD>(1, length * static_cast<DWORD>(percent) / 100);
    SCOPED_TRACE("killed " + std::to_string(killAt) + " ms after its start");
    ++tried;
    reset();
    {
      FileHandle holder = hold();
      ASSERT_TRUE(holder);
      const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo, killAt);
      hangs += ended.hangs;
      crashes += !(ended.exitCode == kKilledExitCode || EndedInItsOwnWay(ended));
    }
    const std::optional<RegistryValue> setting = ReadWallpaperSetting();
    const bool namesMain = setting == StringValue(main), namesBeside = setting == StringValue(beside);
    EXPECT_TRUE(namesMain || namesBeside);
    const std::string named = namesMain ? main : beside;
    const std::string now = ReadBytes(named);
    const bool whole = WholeBitmap(now) && (now == old || now == converted);
    EXPECT_TRUE(whole) << named << ": " << now.size() << " bytes";
    newNamed += whole && now == converted;
    // The next start tidies up and converts as usual.
    const Ended next = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += next.hangs;
    crashes += !EndedInItsOwnWay(next);
    EXPECT_EQ(next.exitCode, 0u);
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(main));
    const bool back = ReadBytes(main) == converted;
    EXPECT_TRUE(back) << "Wallpaper.bmp: " << FileLength(main) << " bytes";
    EXPECT_FALSE(PathExists(beside));
    EXPECT_FALSE(PathExists(main + ".tmp"));
    EXPECT_FALSE(PathExists(beside + ".tmp"));
    lost += !(whole && back);
  }
  std::printf("kills beside a held wallpaper: a held run took %lu ms; %d kills left the new picture named\n",
              static_cast<unsigned long>(length), newNamed);
  PrintFigures("kills of a big conversion beside a held wallpaper", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}


// A picture that cannot be opened or read (here a device's name, which no
// file can take) is the picture's failure, not the wallpaper file's: it is
// reported once, marked, and the other JPEG picture is shown in the same
// run, whichever of the two the run tries first.
TEST(FaultSuite, AJpegThatCannotBeReadIsSkippedForTheOtherJpeg) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string device = folder / "COM1.jpg";
  const std::string good = folder.CopyFixture("colour.jpg", "good.jpg");
  const struct {
    bool deviceFirst;
    const char* shown;
    const char* after;
    bool reported;
  } cases[] = {
      // The device is the only unshown picture; the new cycle then offers
      // the good one.
      {true, "01", "11", true},
      {false, "10", "10", true},
      // A new cycle begins with the device, then draws the good one.
      {true, "11", "11", true},
      // The good one is the only unshown: shown, the device not touched.
      {true, "10", "11", false},
      {false, "01", "11", false},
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
    // The device's name is no file: the run first asks whether to take
    // it out of the list, and keeps it at the answer No.
    std::vector<Box> reports;
    for (const Box& box : ended.boxes) {
      EXPECT_NE(KindOf(box), WindowLessKind::kNone) << box.caption << ": " << box.text;
      if (KindOf(box) == WindowLessKind::kReport) reports.push_back(box);
    }
    EXPECT_EQ(reports.size(), c.reported ? 1u : 0u) << "a picture reported twice, or a run that ended";
    // A device is never opened: the picture cannot be opened, as a file
    // that is not there.
    for (const Box& box : reports)
      EXPECT_NE(box.text.find("\nCannot open file " + device + "."), std::string::npos) << box.text;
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
    const char* message;
  } cases[] = {
      {"empty.bmp", std::string(), false, "I/O error 13"},
      {"text.bmp", std::string("Dear user,\r\nthis is no picture.\r\n"), false, "I/O error 13"},
      {"huge.bmp", huge, false, "I/O error 13"},
      {"cut.bmp", TinyBitmap().substr(0, 56), false, "I/O error 13"},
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
      // A name that is no file makes the run ask first whether to take it
      // out of the list; the answer No keeps it.
      std::vector<Box> reports;
      for (const Box& box : ended.boxes) {
        EXPECT_NE(KindOf(box), WindowLessKind::kNone) << box.caption << ": " << box.text;
        if (KindOf(box) == WindowLessKind::kReport) reports.push_back(box);
      }
      EXPECT_EQ(reports.size(), 1u) << "a broken bitmap not reported, or reported twice";
      // The report ends its message with a full stop unless it ends in one.
      const std::string message = c.message ? std::string(c.message) + "." : "Cannot open file " + broken +
                                                                                  (broken.ends_with("..") ? "" : ".");
      for (const Box& box : reports) EXPECT_TRUE(box.text.ends_with("\n" + message)) << box.text;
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

// ---------------------------------------------------------------------------
// Settings files as users edit them: the head by its keys, counts that are
// no number, the encodings and line ends a text editor saves.

// `text` with `to` in the place of every `from`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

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
