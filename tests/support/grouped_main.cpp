// The main of a test program whose tests declare their groups
// (support/test_groups.h): GoogleTest's own, with the filter's "@group"
// patterns turned into the names of the group's tests, and every test
// checked against the groups CTest found it under.
#include <gtest/gtest.h>

#include "support/test_groups.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!UseTestGroups()) return 1;
  return RUN_ALL_TESTS();
}
