// The groups a test belongs to beyond what its program's tests share,
// declared where the test is: by the macro that defines it, so that the
// test's name and its groups are one text and a test renamed or moved
// keeps them; or, for every test of a suite (those added later too), once
// beside the suite's fixture or first test. No list of names elsewhere can
// lose a test, and a suite's mark that no test carries any more (the suite
// renamed) stops the test program.
//
//   GROUPED_TEST(kAlsoUnderCodePage1252, MainWindow, IsCentredWithItsCaptionStyleAndClass) { ... }
//   GROUPED_SUITE(kRunsAlone, PreviewViewerTest);
//
// CTest asks the test program for the tests of a group (tests/CMakeLists.txt):
// the program's main (support/grouped_main.cpp) turns a filter "@alone" into
// the names of the tests marked kRunsAlone, "@alone&cp1252" into those
// marked with both. When CTest runs a test it says in MURIVO_TEST_GROUPS
// under which groups it found it ("none" for the tests of no group), and
// the test fails when its own marks say otherwise.
#pragma once

#include <gtest/gtest.h>

#include <string>

enum TestGroup : unsigned {
  // Runs while no other test runs (CTest's RUN_SERIAL), group "alone": it
  // reads the screen, or gives real keys and clicks that a box or window of
  // another test would cover or take.
  kRunsAlone = 1u << 0,
  // Runs a second time under a locale whose ANSI code page is 1252 (its
  // CTest name ends in "@1252"), group "cp1252": the program's texts must
  // read the same on a system of another language.
  kAlsoUnderCodePage1252 = 1u << 1,
  // Takes the screen as the end-to-end tests do (CTest's RESOURCE_LOCK
  // desktop), group "boxes": it shows message boxes, answered at once but
  // for a moment over the middle of the screen, where an end-to-end test
  // may be about to click.
  kShowsBoxes = 1u << 2,
};

// Records the groups of the test defined at that place of a source file,
// or of every test of the suite of that name (a parameterized suite's
// instantiations too); true.
bool MarkTestGroups(const char* file, int line, unsigned groups);
bool MarkSuiteGroups(const char* suite, unsigned groups);

// The groups marked for a test; 0 for none.
unsigned GroupsOf(const testing::TestInfo& test);

// Turns every "@group" or "@group&group" pattern of a GoogleTest filter
// into the names of the tests of those groups. Empty, with `problem` set,
// for a group of no known name or a mark that no test carries.
std::string ExpandGroupFilter(const std::string& filter, std::string& problem);

// Fails each test whose marks differ from the groups CTest found it under
// (MURIVO_TEST_GROUPS); nothing where that is not set.
class TestGroupCheck : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& test) override;
};

// After testing::InitGoogleTest: the filter's "@group" patterns turned into
// the names of the group's tests, and every test checked against the groups
// CTest found it under. False, with the problem printed, where the filter
// names no group of the program.
bool UseTestGroups();

#define MURIVO_GROUP_MARK_NAME_(line) murivo_test_groups_at_##line
#define MURIVO_GROUP_MARK_(groups, line) \
  [[maybe_unused]] static const bool MURIVO_GROUP_MARK_NAME_(line) = MarkTestGroups(__FILE__, line, (groups));

// Every test of the suite in the groups given (a TestGroup or several
// joined by |), at namespace scope, followed by a semicolon.
#define GROUPED_SUITE(groups, suite) \
  [[maybe_unused]] static const bool murivo_test_groups_of_##suite = MarkSuiteGroups(#suite, (groups))

// TEST, TEST_F and TEST_P of a test in the groups given.
#define GROUPED_TEST(groups, suite, name) MURIVO_GROUP_MARK_(groups, __LINE__) TEST(suite, name)
#define GROUPED_TEST_F(groups, fixture, name) MURIVO_GROUP_MARK_(groups, __LINE__) TEST_F(fixture, name)
#define GROUPED_TEST_P(groups, suite, name) MURIVO_GROUP_MARK_(groups, __LINE__) TEST_P(suite, name)
