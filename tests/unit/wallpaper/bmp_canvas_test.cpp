#include "core/wallpaper/bmp_canvas.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/pictures/bitmap.h"
#include "core/platform/failure.h"
#include "core/platform/win_handles.h"
#include "support/bmp_reference.h"
#include "support/temp_folder.h"

namespace {

// A run of pixels put on the canvas: its pixels' bytes are all `value`.
struct PaintedRun {
  int y, x, count;
  uint8_t value;
};

// The canvas's file, made empty, as the wallpaper file's writer opens it.
FileHandle NewFile(const std::string& path) {
  return FileHandle(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The file's first bytes, read while the canvas still holds it open.
std::string FirstBytes(const std::string& path, DWORD count) {
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string bytes(count, '\0');
  DWORD got = 0;
  if (!file || !ReadFile(file.Get(), bytes.data(), count, &got, nullptr)) return "unread";
  bytes.resize(got);
  return bytes;
}

}  // namespace

// Runs put in any order make the file the picture they paint, in the
// layout of every BMP file the program writes (bottom-up rows, the padding
// zero): whole rows top first, which gather into one write while they fit,
// runs that fill a row from its right, a pixel painted twice (the later
// value stays), runs that meet no earlier one, and a run over another's
// place; with gathered writes too small for two rows and large enough for
// all. Until Finish the file has its length but does not begin as a whole
// BMP file.
TEST(BmpCanvas, RunsPutInAnyOrderMakeTheWholePicture) {
  const int width = 7, height = 5;  // rows of 21 bytes, padded to 24
  const std::vector<PaintedRun> runs = {
      {0, 0, 7, 10}, {1, 0, 7, 11}, {2, 0, 7, 12},  // whole rows, top first
      {3, 4, 3, 13}, {3, 0, 4, 14},                 // a row from its right end
      {4, 2, 2, 15}, {4, 0, 2, 16}, {4, 4, 3, 17},  // a row in pieces, out of order
      {1, 3, 1, 18},                                 // over a pixel written before
      {0, 6, 1, 19}, {4, 1, 5, 20},                  // and over runs written before
  };
  Bitmap expected;
  expected.Create(width, height, 24);
  for (const PaintedRun& run : runs)
    for (int i = 0; i < run.count * 3; ++i) expected.Row(run.y)[run.x * 3 + i] = run.value;
  for (const uint32_t gather : {1u, 30u, 100u, BmpCanvas::GatherBytes}) {
    SCOPED_TRACE("gathered up to " + std::to_string(gather) + " bytes");
    TempFolder folder;
    const std::string path = folder / "canvas.bmp";
    FileHandle file = NewFile(path);
    ASSERT_TRUE(file);
    BmpCanvas canvas(file.Get(), {width, height}, gather);
    for (const PaintedRun& run : runs) {
      const std::vector<uint8_t> pixels(static_cast<size_t>(run.count) * 3, run.value);
      canvas.Put(run.y, run.x, pixels.data(), run.count);
    }
    LARGE_INTEGER size = {};
    ASSERT_TRUE(GetFileSizeEx(file.Get(), &size));
    EXPECT_EQ(static_cast<size_t>(size.QuadPart), BmpFileOf(expected).size());
    EXPECT_EQ(FirstBytes(path, 2), std::string(2, '\0'));
    canvas.Finish();
    file.Reset();
    EXPECT_EQ(ReadBytes(path), BmpFileOf(expected));
  }
}

// A colour filled over runs is the same as its pixels put.
TEST(BmpCanvas, FillPaintsOneColour) {
  TempFolder folder;
  const std::string path = folder / "canvas.bmp";
  FileHandle file = NewFile(path);
  ASSERT_TRUE(file);
  BmpCanvas canvas(file.Get(), {3, 2});
  const uint8_t colour[3] = {1, 2, 3};
  canvas.Fill(0, 0, colour, 3);
  canvas.Fill(1, 1, colour, 2);
  canvas.Finish();
  file.Reset();
  Bitmap expected;
  expected.Create(3, 2, 24);
  for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}})
    for (int k = 0; k < 3; ++k) expected.Row(y)[x * 3 + k] = colour[k];
  EXPECT_EQ(ReadBytes(path), BmpFileOf(expected));
}

// A picture whose file would pass the 4 GB a BMP file's sizes hold (two
// monitors far apart on a virtual screen of 65535 x 65535) is refused
// before the file grows.
TEST(BmpCanvas, RefusesAFileBeyondWhatABmpFileHolds) {
  TempFolder folder;
  const std::string path = folder / "canvas.bmp";
  FileHandle file = NewFile(path);
  ASSERT_TRUE(file);
  const std::optional<Failure> failure = FailureOf([&] { BmpCanvas canvas(file.Get(), {65535, 65535}); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->Kind(), FailureKind::FileError);
  EXPECT_FALSE(failure->OfPicture());
  LARGE_INTEGER size = {};
  ASSERT_TRUE(GetFileSizeEx(file.Get(), &size));
  EXPECT_EQ(size.QuadPart, 0);
}
