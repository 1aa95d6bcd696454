// The main of the unit-test programs: GoogleTest's own, with the default
// that no test meets a message box it did not declare.
#include <gtest/gtest.h>

#include "support/unanswered_boxes.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new UnansweredBoxGuard);
  return RUN_ALL_TESTS();
}
