// The main of the unit-test programs: GoogleTest's own, with the default
// that no test meets a message box it did not declare, the filter's
// "@group" patterns turned into the names of the group's tests
// (support/test_groups.h), and every test checked against the groups
// CTest found it under.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/test_groups.h"
#include "support/unanswered_boxes.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string problem;
  const std::string filter = ExpandGroupFilter(GTEST_FLAG_GET(filter), problem);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  GTEST_FLAG_SET(filter, filter);
  testing::UnitTest::GetInstance()->listeners().Append(new UnansweredBoxGuard);
  testing::UnitTest::GetInstance()->listeners().Append(new TestGroupCheck);
  return RUN_ALL_TESTS();
}
