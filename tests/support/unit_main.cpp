// The main of the unit-test programs: GoogleTest's own, with the default
// that no test meets a message box it did not declare, the filter's
// "@group" patterns turned into the names of the group's tests
// (support/test_groups.h), and every test checked against the groups
// CTest found it under.
#include <gtest/gtest.h>

#include "support/test_groups.h"
#include "support/unanswered_boxes.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new UnansweredBoxGuard);
  if (!UseTestGroups()) return 1;
  return RUN_ALL_TESTS();
}
