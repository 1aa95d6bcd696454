// The one guard of every window and dialog procedure: in the window run a
// failed command or paint is shown in a box owned by the main window and
// the window goes on; at start-up, at closing and without a window the
// failure ends the run through the last-resort report.
#include "ui/failure_report.h"

#include <gtest/gtest.h>

#include "core/platform/failure.h"
#include "core/rotation/session.h"
#include "support/box_answerer.h"

namespace {

// A real top-level window standing in for the main window.
class MainWindowStandIn {
 public:
  MainWindowStandIn()
      : window_(CreateWindowExA(0, "static", "main", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr)) {}
  ~MainWindowStandIn() {
    if (IsWindow(window_)) DestroyWindow(window_);
  }
  MainWindowStandIn(const MainWindowStandIn&) = delete;
  MainWindowStandIn& operator=(const MainWindowStandIn&) = delete;
  HWND Handle() const { return window_; }

 private:
  HWND window_;
};

// How the guard of main, whose run's mark is mark, would judge a failure
// thrown by thrower.
template <class F>
bool EndsRun(HWND main, bool& mark, F&& thrower) {
  try {
    thrower();
  } catch (...) {
    return CaughtFailureEndsRun(main, mark);
  }
  ADD_FAILURE() << "nothing was thrown";
  return false;
}

void FailToOpen() { ThrowFileError(ERROR_ACCESS_DENIED); }

void FailInsideTheScope(bool& mark) {
  FailureEndsRun scope(mark);
  FailToOpen();
}

TEST(WindowGuard, WithoutAMainWindowEveryFailureEndsTheRun) {
  bool mark = false;
  EXPECT_TRUE(EndsRun(nullptr, mark, FailToOpen));
  EXPECT_TRUE(EndsRun(nullptr, mark, [&] { FailInsideTheScope(mark); }));
}

TEST(WindowGuard, InTheWindowRunOnlyAFailureThatLeftTheScopeEndsIt) {
  MainWindowStandIn main;
  ASSERT_NE(main.Handle(), nullptr);
  bool mark = false;
  const HWND w = main.Handle();
  EXPECT_FALSE(EndsRun(w, mark, FailToOpen));
  EXPECT_TRUE(EndsRun(w, mark, [&] { FailInsideTheScope(mark); }));
  // Judged once: the mark does not stay for the next failure.
  EXPECT_FALSE(EndsRun(w, mark, FailToOpen));
  // A scope left without a failure, or whose failure was handled inside
  // it, marks nothing.
  { FailureEndsRun quiet(mark); }
  EXPECT_FALSE(EndsRun(w, mark, FailToOpen));
  {
    FailureEndsRun scope(mark);
    EXPECT_FALSE(EndsRun(w, mark, FailToOpen));
  }
  EXPECT_FALSE(EndsRun(w, mark, FailToOpen));
  // Caught and thrown on between the scope and the guard, it still ends
  // the run.
  EXPECT_TRUE(EndsRun(w, mark, [&] {
    try {
      FailInsideTheScope(mark);
    } catch (...) {
      throw;
    }
  }));
}

TEST(WindowGuard, AMainWindowThatIsGoneEndsTheRun) {
  MainWindowStandIn main;
  DestroyWindow(main.Handle());
  bool mark = false;
  EXPECT_TRUE(EndsRun(main.Handle(), mark, FailToOpen));
}

TEST(WindowGuard, ShowsTheReportOwnedByTheMainWindowAndGoesOn) {
  MainWindowStandIn main;
  BoxAnswerer answerer({FailureReportBox("EFileError", "File access denied\\.", "murivo_ui_tests.exe"),
                        FailureReportBox("EOutOfMemory", "Out of memory\\.", "murivo_ui_tests.exe")});
  const LRESULT result = Guarded(main.Handle(), []() -> LRESULT {
    FailToOpen();
    return 42;
  });
  EXPECT_EQ(result, 0) << "the neutral result";
  const auto boxes = answerer.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, main.Handle());

  // Any kind of failure, and a procedure without a result: reported the
  // same way (the second declared box), and the window goes on.
  Guarded(main.Handle(), [] { throw std::bad_alloc(); });
  const auto more = answerer.Boxes();
  ASSERT_EQ(more.size(), 2u);
  EXPECT_EQ(more[1].owner, main.Handle());
  EXPECT_TRUE(IsWindow(main.Handle()));
}

}  // namespace

TEST(Guarded, PassesTheResultThrough) { EXPECT_EQ(Guarded(nullptr, [] { return 42; }), 42); }
