// The one guard of every window and dialog procedure: in the window run a
// failed command or paint is shown in a box owned by the main window and
// the window goes on; at start-up, at closing and without a window the
// failure ends the run through the last-resort report.
#include "ui/failure_report.h"

#include <gtest/gtest.h>

#include "core/platform/failure.h"
#include "core/rotation/session.h"
#include "support/box_answerer.h"
#include "ui/window_state.h"

namespace {

// A real top-level window standing in for the main window.
class MainWindowStandIn {
 public:
  MainWindowStandIn() {
    Window().Session = RotationSession();
    Window().Main = CreateWindowExA(0, "static", "main", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
  }
  ~MainWindowStandIn() {
    if (Window().Main) DestroyWindow(Window().Main);
    Window().Main = nullptr;
    Window().Session = RotationSession();
  }
  MainWindowStandIn(const MainWindowStandIn&) = delete;
  MainWindowStandIn& operator=(const MainWindowStandIn&) = delete;
};

// How the guard would judge a failure thrown by thrower.
template <class F>
bool EndsRun(F&& thrower) {
  const std::optional<Failure> failure = FailureOf(thrower);
  if (!failure) {
    ADD_FAILURE() << "nothing was thrown";
    return false;
  }
  return FailureEndsRun(*failure);
}

void FailToOpen() { ThrowFileError(ERROR_ACCESS_DENIED); }

void FailInsideTheWrapper() { EndingTheRun(FailToOpen); }

TEST(WindowGuard, WithoutAMainWindowEveryFailureEndsTheRun) {
  Window().Session = RotationSession();
  EXPECT_TRUE(EndsRun(FailToOpen));
  EXPECT_TRUE(EndsRun(FailInsideTheWrapper));
}

TEST(WindowGuard, InTheWindowRunOnlyAFailureThatLeftTheWrapperEndsIt) {
  MainWindowStandIn main;
  ASSERT_NE(Window().Main, nullptr);
  EXPECT_FALSE(EndsRun(FailToOpen));
  EXPECT_TRUE(EndsRun(FailInsideTheWrapper));
  // The mark is the failure's own: it does not stay for the next one.
  EXPECT_FALSE(EndsRun(FailToOpen));
  // A wrapper left without a failure, or whose failure was handled inside
  // it, marks nothing.
  EndingTheRun([] {});
  EXPECT_FALSE(EndsRun(FailToOpen));
  EndingTheRun([] { EXPECT_FALSE(EndsRun(FailToOpen)); });
  EXPECT_FALSE(EndsRun(FailToOpen));
  // Caught and thrown on between the wrapper and the guard, it still ends
  // the run.
  EXPECT_TRUE(EndsRun([] {
    try {
      FailInsideTheWrapper();
    } catch (const Failure&) {
      throw;
    }
  }));
}

TEST(WindowGuard, AMainWindowThatIsGoneEndsTheRun) {
  MainWindowStandIn main;
  DestroyWindow(Window().Main);
  EXPECT_TRUE(EndsRun(FailToOpen));
}

TEST(WindowGuard, ShowsTheReportOwnedByTheMainWindowAndGoesOn) {
  MainWindowStandIn main;
  BoxAnswerer answerer({FailureReportBox("EFileError", "File access denied\\.", "murivo_ui_tests.exe"),
                        FailureReportBox("EOutOfMemory", "Out of memory\\.", "murivo_ui_tests.exe")});
  const LRESULT result = Guarded([]() -> LRESULT {
    FailToOpen();
    return 42;
  });
  EXPECT_EQ(result, 0) << "the neutral result";
  const auto boxes = answerer.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, Window().Main);

  // Any kind of failure, and a procedure without a result: reported the
  // same way (the second declared box), and the window goes on.
  Guarded([] { throw std::bad_alloc(); });
  const auto more = answerer.Boxes();
  ASSERT_EQ(more.size(), 2u);
  EXPECT_EQ(more[1].owner, Window().Main);
  EXPECT_TRUE(IsWindow(Window().Main));
}

}  // namespace

TEST(Guarded, PassesTheResultThrough) { EXPECT_EQ(Guarded([] { return 42; }), 42); }
