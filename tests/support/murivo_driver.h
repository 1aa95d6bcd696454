// Drives the real Murivo.exe the way a user's desktop does: a folder with
// its own copy of the program (MV.ini and Wallpaper.bmp land beside it), a
// run with a given command line whose message boxes are read and answered
// by script, the registry values it writes, and the wallpaper requests it
// makes to the system.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/win_handles.h"
#include "res/resource.h"
#include "support/box_answerer.h"
#include "support/screen.h"
#include "support/temp_folder.h"

// A process the tests started, closed with its owner.
using ProcessHandle = UniqueHandleOf<NullHandle, CloseHandle>;

// ---------------------------------------------------------------------------
// The program's folder.

class ProgramFolder {
 public:
  // A fresh folder holding a copy of the freshly built Murivo.exe.
  ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  // With its final backslash.
  const std::string& Path() const { return folder_.Path(); }
  std::string operator/(const std::string& name) const { return folder_ / name; }
  std::string ExePath() const { return folder_ / "Murivo.exe"; }
  std::string IniPath() const { return folder_ / "MV.ini"; }
  std::string WallpaperPath() const { return folder_ / "Wallpaper.bmp"; }
  // The current folder of every run: somewhere else, so that a file the
  // program wrote relative to it would not pass for one beside the program.
  const std::string& WorkingDir() const { return elsewhere_.Path(); }

  void WriteIni(const std::string& content) const { WriteBytes(IniPath(), content); }
  std::string ReadIni() const { return ReadBytes(IniPath()); }
  // A fixture picture copied in, under its own name or as `as`; the copy's
  // path.
  std::string CopyFixture(const std::string& fixture, const std::string& as = {}) const;
  // A file of the test's own; its path.
  std::string AddFile(const std::string& name, const std::string& bytes) const;
  // The names in the folder (files and folders), sorted.
  std::vector<std::string> Entries() const;

 private:
  TempFolder folder_;
  TempFolder elsewhere_;
};

// A valid Windows bitmap file of one pixel: a picture the program records
// under its own path without reading it.
std::string TinyBitmap();
// Tiny bitmaps of the given names in the program's folder; their paths.
std::vector<std::string> AddPictures(const ProgramFolder& folder, const std::vector<std::string>& names);

// A handle on a file, held by the test process as another program (a
// viewer, a backup tool) would hold it, sharing what `share` allows.
FileHandle HoldOpen(const std::string& path, DWORD share);

// A file's last-write time, 0 when it cannot be read.
uint64_t LastWriteTime(const std::string& path);

// ---------------------------------------------------------------------------
// The settings file, as the program writes it.

struct SettingsFile {
  int frequence = 1;
  int lastChange = 0;
  std::vector<std::string> names = {};
  // One character per name: '1' shown in this cycle, '0' not.
  std::string shown = {};
};

// "[MV]", the three values, "[Names]", the NameN lines, "[Were]", the WasN
// lines, every line ending in CR LF.
std::string SettingsText(const SettingsFile& settings);

// What the program writes when it finds no settings file.
extern const char kDefaultSettingsText[];

// ---------------------------------------------------------------------------
// The registry.

struct RegistryValue {
  DWORD type = 0;
  // The data as stored, strings turned into Windows-1251 character for
  // character, so a terminating zero shows only when it was written.
  std::string bytes;
  bool operator==(const RegistryValue&) const = default;
};
void PrintTo(const RegistryValue& value, std::ostream* out);

// A REG_SZ value holding text and its terminating zero byte.
RegistryValue StringValue(const std::string& text);

inline constexpr char kDesktopKey[] = "Control Panel\\Desktop";

// Values under HKEY_CURRENT_USER. Reading gives nothing for a missing value.
std::optional<RegistryValue> ReadUserValue(const std::string& key, const std::string& name);
void WriteUserString(const std::string& key, const std::string& name, const std::string& text);
void DeleteUserValue(const std::string& key, const std::string& name);

// The desktop's wallpaper setting, which the program writes.
std::optional<RegistryValue> ReadWallpaperSetting();

// For its life the wallpaper setting holds a sentinel text, so a test sees
// whether the program wrote it; the old value (or its absence) is put back
// afterwards, byte for byte.
class WallpaperSentinel {
 public:
  WallpaperSentinel();
  ~WallpaperSentinel();
  WallpaperSentinel(const WallpaperSentinel&) = delete;
  WallpaperSentinel& operator=(const WallpaperSentinel&) = delete;
  // The value as the sentinel left it: a test expects it when the program
  // must not have written the setting.
  static RegistryValue Value();

 private:
  std::optional<std::pair<DWORD, std::wstring>> saved_;
};

// ---------------------------------------------------------------------------
// A run of the program.

// The icon of a message box, by the colour that fills it on the screen.
// Wine draws the information and the question icon alike, a blue disc.
enum class IconColour { None, Red, Yellow, Blue };
std::ostream& operator<<(std::ostream& out, IconColour colour);

struct WindowSeen {
  std::string className;
  std::string caption;
  bool visible = false;
  bool enabled = false;
};

// A message box as the test found it, before answering it: what any box
// shows (caption and text in Windows-1251, buttons, owner, the button
// pressed), and what only a box of another process needs.
struct BoxSeen : SeenBox {
  IconColour icon = IconColour::None;
  LONG style = 0, exStyle = 0;  // the box window's own styles
  // The program's other top-level windows at that moment, hidden ones too:
  // a task-modal box has disabled them.
  std::vector<WindowSeen> otherWindows;
  // The height of the box's text on the screen: 0 when it shows none.
  int textHeight = 0;
  // The box's window on the screen.
  RECT window = {};
};

// The button to press in a box, chosen when it comes: for runs that cannot
// say in advance which boxes they meet.
using AnswerRule = std::function<int(const BoxSeen&)>;

// A call of SystemParametersInfoA that the program made.
struct SystemParametersCall {
  UINT action = 0, uiParam = 0;
  uintptr_t pvParam = 0;
  // For SPI_SETDESKWALLPAPER: the text pvParam points at, read during the
  // call (empty for a null pvParam).
  std::string wallpaperPath;
  UINT winIni = 0;
  uintptr_t returnAddress = 0;  // where in the caller it returns to
};

struct RunOptions {
  // The boxes the run shows, in order, and the button to press in each. A
  // box that differs or is not declared fails the test and is closed (No,
  // else OK), so the run ends all the same; so does a declared box that
  // never came, when the run is over, and a box that ignores its button,
  // whose program is then killed.
  std::vector<ExpectedBox> boxes = {};
  // Called with each box before it is answered, while the program waits on
  // it: the moment to check what the program has done so far.
  std::function<void(const BoxSeen&)> onBox = {};
  // In place of the script of boxes: each box is answered by the button
  // this rule gives (which may fail the test itself). A box that has no
  // such button fails the test, and its program is killed.
  AnswerRule answer = {};
  // Whether each box's icon is read from the screen (BoxSeen::icon), which
  // may wait up to a second for the box to be drawn.
  bool readIcons = true;
  // The test runs the program as its debugger and sees every call of
  // SystemParametersInfoA: under Wine the setting-change broadcast that such
  // a call asks for never reaches another process's windows, so the call
  // itself is what shows that a wallpaper is applied at once.
  bool traceSystemParameters = true;
};

inline constexpr DWORD kRunTimeoutMs = 30000;
// The exit code of a run that the test had to end.
inline constexpr DWORD kKilledExitCode = 0xDEAD;

class ProgramRun {
 public:
  // Starts the folder's Murivo.exe with the command line "<exe>" followed,
  // when tail is not empty, by a blank and tail exactly as given.
  ProgramRun(const ProgramFolder& folder, const std::string& tail, RunOptions options = {});
  // The same for the Murivo.exe in any folder (its path with the final
  // backslash), run in the test's own current folder.
  ProgramRun(const std::string& folderPath, const std::string& tail, RunOptions options = {});
  // Ends the program if it still runs.
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // Waits for the end, answering boxes meanwhile, and gives the exit code.
  // Past the time limit the program is killed, the test fails, and the
  // result is kKilledExitCode.
  DWORD WaitForExit(DWORD timeoutMs = kRunTimeoutMs);
  // Waits for a visible top-level window of the class, answering boxes
  // meanwhile; null when none came in time or the program ended first.
  HWND WaitForWindow(const std::string& className, DWORD timeoutMs = kRunTimeoutMs);
  // Answers boxes until condition holds; false when it did not in time.
  bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kRunTimeoutMs);
  // What a window draws reaches the screen a moment after the message that
  // drew it was handled: screenshots until one shows it (boxes answered
  // meanwhile). The last problem seen, empty when it came.
  std::string WaitForScreen(const std::function<std::string(const Pixels&)>& problem, DWORD timeoutMs = 5000);
  // Answers the boxes showing now and returns at once: for a test that
  // serves several runs side by side.
  void ServeBoxes() { Serve(); }

  // The program's visible top-level windows, of one class or all.
  std::vector<HWND> Windows(const std::string& className = {}) const;
  bool Running() const;
  void Kill();
  DWORD ProcessId() const { return processId_; }
  // The time since the start, in milliseconds.
  DWORD Elapsed() const { return GetTickCount() - started_; }
  // The exit code as it stands, without waiting: STILL_ACTIVE while the
  // program runs, kKilledExitCode once the test has ended it (unless it
  // had ended by itself).
  DWORD ExitCode() const;
  // The most memory the run was seen to use while its boxes were served
  // (the system's count of its committed private memory), 0 when it
  // could not be read.
  size_t PeakMemory() const { return peakMemory_; }

  const std::vector<BoxSeen>& Boxes() const { return boxes_; }
  // Only with traceSystemParameters.
  std::vector<SystemParametersCall> SystemParametersCalls() const;
  // The calls with SPI_SETDESKWALLPAPER.
  std::vector<SystemParametersCall> WallpaperCalls() const;
  // Only with traceSystemParameters: the names of the libraries the
  // process loaded, as their exports name them ("user32.dll"), in order.
  std::vector<std::string> LoadedModules() const;
  // Whether a code address lies in Murivo.exe's image in the process (with
  // traceSystemParameters, which learns where the image was loaded).
  bool InProgramImage(uintptr_t address) const;

 private:
  void Launch(const std::string& exePath, const std::string& tail, const std::string& workingDir);
  void Start(const std::string& commandLine, const std::string& workingDir);
  void Debug();
  void Serve();
  void Answer(HWND box);
  void ReportScriptFailures(const std::vector<std::string>& failures);
  void PumpMessages();

  RunOptions options_;
  ProcessHandle process_;
  DWORD processId_ = 0;
  DWORD started_ = 0;
  size_t peakMemory_ = 0;
  BoxScript script_;
  size_t reported_ = 0;  // the script's failures already reported
  std::vector<BoxSeen> boxes_;
  struct Pressed {
    int button;
    DWORD when;
  };
  std::map<HWND, Pressed> answered_;
  bool killed_ = false;

  // Filled by the debugger thread.
  mutable std::mutex mutex_;
  std::vector<SystemParametersCall> calls_;
  std::vector<std::string> modules_;
  uintptr_t imageBase_ = 0, imageSize_ = 0;
  std::thread debugger_;
};

// ---------------------------------------------------------------------------
// Windows of another process.

// Asks the window to close, as its close box does.
void PostClose(HWND window);

// Another process's window as a test reads it.
RECT WindowRect(HWND window);                // screen coordinates
RECT ChildRect(HWND parent, HWND child);     // in the parent's client area
LONG WindowStyle(HWND window);
// A control's own text (WM_GETTEXT): GetWindowText of another process's
// window gives only the text the system keeps, never an edit's.
std::string ControlText(HWND control);
// The list box's rows, read as UTF-16 and turned into Windows-1251 (an ANSI
// read across processes yields only the first character under Wine).
std::vector<std::string> ListBoxRows(HWND list);

// Real input through the X server, as a user gives it: xdotool with these
// arguments. False when it could not be run or failed.
bool RealInput(const std::string& xdotoolArguments);
// A left click at a window's centre.
bool ClickOn(HWND window);

// ---------------------------------------------------------------------------
// The window run: the program started without an argument, its main window
// and controls.

class WindowRun : public ProgramRun {
 public:
  explicit WindowRun(const ProgramFolder& folder, RunOptions options = {});

  // Waits, answering boxes, until the main window is shown and the program
  // answers messages in its loop: the settings file is read and the list
  // filled by then. False when that did not come in time or the program
  // ended first.
  bool WaitUntilReady(DWORD timeoutMs = kRunTimeoutMs);
  HWND MainWindow() const { return main_; }
  // A child control of the main window by its id (0 gives the first of
  // the two controls with id 0, the static text).
  HWND Control(int id) const;
  HWND ChildOfClass(const std::string& className) const;

  std::vector<std::string> ListRows() const { return ListBoxRows(Control(kListId)); }
  // The selected row, -1 for none.
  int Selection() const;
  std::string PathText() const;  // the path edit's text

  // Sends the main window WM_COMMAND (id, code) as a control's notification
  // and answers boxes until the program has handled it: on return the
  // command is done. False when it was not handled in time.
  bool Command(int id, int code = BN_CLICKED);
  bool Press(int id) { return Command(id, BN_CLICKED); }
  // A user's choice of a row: the selection moves, then the list box
  // notifies its parent.
  bool SelectRow(int row);
  // Puts text into the path edit, as a paste would.
  void SetPathText(const std::string& text);
  // The same for a text of any letters, as the keyboard of any language
  // types it.
  void SetPathText(const std::wstring& text);
  // Waits until the program has handled every message sent before; boxes
  // are answered meanwhile.
  bool Settle(DWORD timeoutMs = kRunTimeoutMs);

  // Closes the main window as its close box does and waits for the end;
  // the exit code.
  DWORD Close(DWORD timeoutMs = kRunTimeoutMs);

  static constexpr int kListId = IDC_LIST;
  static constexpr int kPathId = IDC_PATH;

 private:
  // Sends from a helper thread while this one answers boxes.
  bool SendAndServe(UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs);
  HWND main_ = nullptr;
};
