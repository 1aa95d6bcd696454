#include "core/text_helpers.h"

#include <gtest/gtest.h>

#include <climits>

TEST(LowerAscii, LowersOnlyLatinCapitals) {
  EXPECT_EQ(LowerAscii("C:\\Фото\\A.JPG"), "c:\\Фото\\a.jpg");
  EXPECT_EQ(LowerAscii(""), "");
  EXPECT_EQ(LowerAscii("@[`{AZaz"), "@[`{azaz");
}
