// The default of every unit-test program: a test that declares no boxes
// (has no BoxAnswerer) may meet none. A message box that comes anyway is
// read, closed (No, else OK, else Cancel) so that the code under test goes
// on, and fails the test with its caption, text and buttons, instead of
// waiting for a user until the test's time runs out.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

class UnansweredBoxGuard : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override;
  void OnTestEnd(const testing::TestInfo&) override;

 private:
  void Watch();

  std::atomic<bool> stop_{false};
  std::thread thread_;
};
