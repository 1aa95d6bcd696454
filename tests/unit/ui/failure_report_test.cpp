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

// How the guard of main would judge a failure thrown by thrower.
template <class F>
bool EndsRun(HWND main, F&& thrower) {
  const std::optional<Failure> failure = FailureOf(thrower);
  if (!failure) {
    ADD_FAILURE() << "nothing was thrown";
    return false;
  }
  return FailureEndsRun(main, *failure);
}

void FailToOpen() { ThrowFileError(ERROR_ACCESS_DENIED); }

void FailInsideTheWrapper() { EndingTheRun(FailToOpen); }

TEST(WindowGuard, WithoutAMainWindowEveryFailureEndsTheRun) {
  EXPECT_TRUE(EndsRun(nullptr, FailToOpen));
  EXPECT_TRUE(EndsRun(nullptr, FailInsideTheWrapper));
}

TEST(WindowGuard, InTheWindowRunOnlyAFailureThatLeftTheWrapperEndsIt) {
  MainWindowStandIn main;
  const HWND w = main.Handle();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(EndsRun(w, FailToOpen));
  EXPECT_TRUE(EndsRun(w, FailInsideTheWrapper));
  // The mark is the failure's own: it does not stay for the next one.
  EXPECT_FALSE(EndsRun(w, FailToOpen));
  // A wrapper left without a failure, or whose failure was handled inside
  // it, marks nothing.
  EndingTheRun([] {});
  EXPECT_FALSE(EndsRun(w, FailToOpen));
  EndingTheRun([&] { EXPECT_FALSE(EndsRun(w, FailToOpen)); });
  EXPECT_FALSE(EndsRun(w, FailToOpen));
  // Caught and thrown on between the wrapper and the guard, it still ends
  // the run.
  EXPECT_TRUE(EndsRun(w, [] {
    try {
      FailInsideTheWrapper();
    } catch (const Failure&) {
      throw;
    }
  }));
}

TEST(WindowGuard, AMainWindowThatIsGoneEndsTheRun) {
  MainWindowStandIn main;
  DestroyWindow(main.Handle());
  EXPECT_TRUE(EndsRun(main.Handle(), FailToOpen));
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
