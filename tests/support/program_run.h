// A run of the real Murivo.exe with a given command line: its message
// boxes read and answered by script, its end waited for, and the wallpaper
// requests it makes to the system traced.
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
#include "support/box_answerer.h"
#include "support/other_windows.h"
#include "support/program_folder.h"
#include "support/screen.h"

// A process the tests started, closed with its owner.
using ProcessHandle = UniqueHandleOf<NullHandle, CloseHandle>;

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

  // Whether a message box of the program is open, shown or still to be
  // shown: a box made under a message the program handles takes the
  // messages sent after it in its own loop, before it shows.
  bool BoxOpen() const;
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
