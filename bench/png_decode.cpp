// A PNG picture's decode inside one process, two ways in turn: the
// program's decoder (PngImage) into a sink that keeps no row, and a
// minimal libpng decode of the same file (the same transforms, one row
// buffer, no bounds). No file is written.
//   png_decode.exe PICTURE.png REPEATS
// prints one line per repeat: "ours_ms bare_ms width height".
#include <windows.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <png.h>

#include "bench/clock.h"
#include "core/pictures/png_image.h"

namespace {

class NullRows : public RowSink {
 public:
  explicit NullRows(int width) : row_(static_cast<size_t>(width) * 3 + 4) {}
  uint8_t* Place(int) override { return row_.data(); }
  void Filled(int) override {}

 private:
  std::vector<uint8_t> row_;
};

bool OursDecode(const char* path, int& width, int& height) {
  try {
    PngImage png;
    png.LoadFromFile(path);
    png.StartDecode(32, RGB(58, 110, 165));
    NullRows rows(png.Form().width);
    png.FinishDecode(rows);
    width = png.Form().width;
    height = png.Form().height;
    return true;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return false;
  }
}

bool BareDecode(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  static std::vector<png_byte> row;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_read_update_info(png, info);
  row.resize(png_get_rowbytes(png, info));
  const png_uint_32 height = png_get_image_height(png, info);
  for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, row.data(), nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: png_decode PICTURE.png REPEATS\n");
    return 2;
  }
  const int repeats = std::atoi(argv[2]);
  for (int i = 0; i < repeats; ++i) {
    int width = 0, height = 0;
    // Each pair in the other order on the next repeat: neither always
    // meets the file first in the cache.
    double ours = 0, bare = 0;
    for (int turn = 0; turn < 2; ++turn) {
      const double start = NowMs();
      if ((turn + i) % 2 == 0) {
        if (!OursDecode(argv[1], width, height)) return 1;
        ours = NowMs() - start;
      } else {
        if (!BareDecode(argv[1])) return 1;
        bare = NowMs() - start;
      }
    }
    std::printf("%.3f %.3f %d %d\n", ours, bare, width, height);
  }
  return 0;
}
