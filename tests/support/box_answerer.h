// Message boxes in tests: the boxes a test expects, in the order they come,
// and an answerer for the boxes that code under test shows in this process.
// Every box is compared with the next one the test declared (caption, text,
// buttons); a box that differs, or that the test did not declare, fails the
// test with its text, as does a declared box that never came.
//
//   BoxAnswerer boxes({{"WinMurivo", kSaveQuestion, MB_YESNO, IDNO}});
//   BoxAnswerer none;  // no box may come
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SeenBox {
  std::string caption;
  std::string text;
  bool hasYes = false, hasNo = false, hasOk = false;
  // The buttons as the MB_ type that shows them (MB_OK, MB_YESNO...),
  // kUnknownButtons for a set no type shows.
  UINT buttons = 0;
  HWND owner = nullptr;
  int pressed = 0;  // the button id pressed
};
inline constexpr UINT kUnknownButtons = 0xFFFF;

// How long a pressed box may take to go, however loaded the machine; one
// still there has ignored its button.
inline constexpr DWORD kPressMs = 10000;

// A box's text as a test expects it: the text itself, or Matching(pattern)
// for a text with a part the test cannot know (a code address).
struct BoxText {
  BoxText(std::string exact) : text(std::move(exact)) {}
  BoxText(const char* exact) : text(exact) {}
  std::string text;
  bool pattern = false;  // text is an ECMAScript pattern the whole text matches
};
BoxText Matching(std::string pattern);
// A pattern that matches the text and nothing else.
std::string LiteralPattern(const std::string& text);

struct ExpectedBox {
  std::string caption;
  BoxText text;
  UINT buttons = MB_OK;  // the MB_ type of the buttons shown
  int press = IDOK;      // the button the test presses
  bool anyNumber = false;  // see AnyNumberOf
};

// The box, none or any number of times in a row at that place: for a run
// that cannot know how many it will meet (a corpus of damaged pictures),
// and counts them itself.
inline ExpectedBox AnyNumberOf(ExpectedBox box) {
  box.anyNumber = true;
  return box;
}

// The last-resort report's box: "Application Error", an OK button, and the
// report of a failure of that kind raised in that module at any address,
// with that message (a pattern: LiteralPattern for a text as it stands).
ExpectedBox FailureReportBox(const std::string& kind, const std::string& messagePattern,
                             const std::string& module = "Murivo.exe");
// The same under the line that says what the program was doing
// (kSavingListLine and the others, program_boxes.h).
ExpectedBox FailureReportBoxAfter(const std::string& doing, const std::string& kind, const std::string& messagePattern,
                                  const std::string& module = "Murivo.exe");

// What differs between the box and the one expected, empty when nothing.
std::string BoxMismatch(const ExpectedBox& expected, const SeenBox& seen);
// A box for a failure message: caption, text and buttons, quoted, line
// breaks shown, in UTF-8 so that the log reads as Russian.
std::string Describe(const SeenBox& seen);
std::string Describe(const ExpectedBox& expected);
// A program text quoted the same way.
std::string Quoted(const std::string& text);

// Compares the boxes as they come with the declared ones, box by box:
// each call gives the button to press, after recording as a test failure
// a box that differs or was not declared (which is then closed: No, else
// OK, else Cancel). Finish() records the declared boxes that never came.
class BoxScript {
 public:
  explicit BoxScript(std::vector<ExpectedBox> expected) : expected_(std::move(expected)) {}
  int Next(const SeenBox& seen, HWND box);
  // The failures so far, one message each; Finish adds the missing boxes.
  std::vector<std::string> Finish() const;
  const std::vector<std::string>& Failures() const { return failures_; }
  size_t Seen() const { return seen_; }
  void Fail(std::string failure) { failures_.push_back(std::move(failure)); }

 private:
  std::vector<ExpectedBox> expected_;
  std::vector<std::string> failures_;
  size_t seen_ = 0;
  size_t next_ = 0;  // the declared box the next one is compared with
};

// Answers the boxes of this process: a watcher thread finds each box,
// records it and presses the declared button, as a user would. The test
// fails, when the answerer goes, on every box that was not as declared and
// on every declared box that did not come.
class BoxAnswerer {
 public:
  // onBox, when given, is called from the watcher with each box before it
  // is answered, while the code under test waits on it: the moment to look
  // at what it shows then (a window of the waiting thread answers messages
  // sent to it meanwhile).
  explicit BoxAnswerer(std::vector<ExpectedBox> expected = {}, std::function<void(const SeenBox&)> onBox = {});
  // So that one box of two texts, ({{"Murivo", "text"}}), reads as a box.
  explicit BoxAnswerer(std::initializer_list<ExpectedBox> expected, std::function<void(const SeenBox&)> onBox = {})
      : BoxAnswerer(std::vector<ExpectedBox>(expected), std::move(onBox)) {}
  ~BoxAnswerer();
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  std::vector<SeenBox> Boxes() const;

 private:
  void Watch();

  BoxScript script_;
  std::function<void(const SeenBox&)> onBox_;
  std::vector<SeenBox> boxes_;
  mutable std::mutex mutex_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// How many answerers of this process are listening now: while one is, the
// boxes are its own.
int ActiveBoxAnswerers();

// Reads a message box as seen from any process: caption, the text of its
// static control, its buttons and owner.
SeenBox ReadBox(HWND box);

// Read as UTF-16 and turned into Windows-1251: across processes Wine hands
// window texts over as UTF-16 whatever the caller asked for.
std::string WindowTextOf(HWND window);
// A window's text as the screen shows it, UTF-16 untouched: what a test of
// the texts under another code page compares, as the turn into 1251 above
// would hide a letter shown wrong behind a best fit.
std::wstring ShownText(HWND window);
// UTF-8, for a failure message that shows such a text.
std::string Utf8(const std::wstring& text);
std::string ClassNameOf(HWND window);
// The top-level windows of a process in the system's order, of one class
// or all: the visible ones, or hidden ones too.
std::vector<HWND> VisibleTopLevelWindows(DWORD processId, const std::string& className = {});
std::vector<HWND> AllTopLevelWindows(DWORD processId, const std::string& className = {});
// The first visible message box of the process (class "#32770", with one
// of a box's buttons), or null.
HWND FindBoxOfProcess(DWORD processId);
