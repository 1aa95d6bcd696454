// The placement of a large picture on a screen-size one, as the wallpaper
// file of a desktop that cannot fit or fill it gets it, against the bare
// decode of the same picture in the same process: the rows of the decoded
// picture fitted and filled at 1920 x 1080 into a sink that keeps nothing.
//   placed_rows.exe PICTURE.jpg REPEATS
// prints one line per repeat: "decode_ms fit_ms fill_ms".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bare_decode.h"
#include "bench/clock.h"
#include "core/wallpaper/placed_picture.h"

namespace {

class NullRows : public RowSink {
 public:
  explicit NullRows(int width) : row_(static_cast<size_t>(width) * 3) {}
  uint8_t* Place(int) override { return row_.data(); }
  // The row is read, so its making cannot be left out.
  void Filled(int) override { checksum_ += row_[row_.size() / 2]; }
  unsigned checksum_ = 0;

 private:
  std::vector<uint8_t> row_;
};

double Place(const BarePicture& picture, Placement placement, unsigned& checksum) {
  const PictureSize screen{1920, 1080};
  NullRows out(screen.width);
  const double start = NowMs();
  PlacedRows placed(PictureForm{picture.width, picture.height, 24, {}}, placement, screen, RGB(0, 0, 0), out);
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(placed.Place(y), picture.pixels.data() + picture.rowBytes * static_cast<size_t>(y),
                static_cast<size_t>(picture.width) * 3);
    placed.Filled(y);
  }
  placed.Finish();
  const double end = NowMs();
  checksum += out.checksum_;
  return end - start;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: placed_rows PICTURE.jpg REPEATS\n");
    return 2;
  }
  const int repeats = std::atoi(argv[2]);
  unsigned checksum = 0;
  for (int i = 0; i < repeats; ++i) {
    BarePicture picture;
    const double start = NowMs();
    if (!BareDecode(argv[1], picture)) return 1;
    const double decode = NowMs() - start;
    const double fit = Place(picture, Placement::Fit, checksum);
    const double fill = Place(picture, Placement::Fill, checksum);
    std::printf("%.3f %.3f %.3f\n", decode, fit, fill);
  }
  std::fprintf(stderr, "%u\n", checksum);
  return 0;
}
