#include "ui/placed_view.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "core/pictures/bitmap.h"
#include "support/fixtures.h"
#include "support/peak_memory.h"

// A one-pixel checkerboard fitted on the 4:3 screen drawn at 200 x 150 is a
// square of 150 from column 25, an even grey within 12 levels on average,
// not the black and white of picked pixels; the desktop's colour beside it.
TEST(PlacedView, AFittedPictureShownSmallerIsAveraged) {
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN) * 3, GetSystemMetrics(SM_CYSCREEN) * 4);
  Bitmap image;
  RenderPlacedPicture(FixturePath("checker.png"), PictureFormat::Png, Placement::Fit, 200, 150,
                      static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)), image);
  ASSERT_EQ(image.Width(), 200);
  ASSERT_EQ(image.Height(), 150);
  const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
  double off = 0;
  int desktopWrong = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      const uint8_t* bgr = image.Row(y) + 3 * x;
      if (x < 25 || x >= 175) {
        desktopWrong += bgr[0] == GetBValue(desktop) && bgr[1] == GetGValue(desktop) && bgr[2] == GetRValue(desktop) ? 0 : 1;
        continue;
      }
      off += std::abs(bgr[0] - 127.5) + std::abs(bgr[1] - 127.5) + std::abs(bgr[2] - 127.5);
    }
  EXPECT_EQ(desktopWrong, 0);
  EXPECT_LE(off / (3.0 * 150 * 150), 12.0);
}

// A 24-megapixel photo filled into the viewer and the preview holds no copy
// of it at its own size (72 MB): the process's peak grows by a few MB.
TEST(PlacedView, A24MegapixelPictureIsPlacedWithoutACopyAtItsOwnSize) {
  const size_t peakBefore = PeakWorkingSetBytes();
  Bitmap image;
  for (const auto& [width, height] : {std::pair{200, 150}, std::pair{1024, 768}}) {
    RenderPlacedPicture(FixturePath("huge.jpg"), PictureFormat::Jpeg, Placement::Fill, width, height,
                        static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), image);
    ASSERT_EQ(image.Width(), width);
  }
  const size_t peak = PeakWorkingSetBytes();
  EXPECT_LT(peak - peakBefore, size_t{18} << 20) << "peak " << (peak >> 20) << " MB, before " << (peakBefore >> 20);
}
