// The floor under a conversion, measured inside one process: libjpeg's
// float decode of the whole picture into memory, and one write of as many
// bytes as the wallpaper file holds. No program logic, no bitmap objects.
//   decode_and_write.exe PICTURE.jpg OUTPUT.bin REPEATS
// prints one line per repeat: "decode_ms write_ms width height".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

namespace {

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

bool Decode(const char* path, std::vector<unsigned char>& pixels, size_t& rowBytes, int& width, int& height) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.dct_method = JDCT_FLOAT;
  cinfo.do_block_smoothing = TRUE;
  cinfo.do_fancy_upsampling = TRUE;
  cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  width = static_cast<int>(cinfo.output_width);
  height = static_cast<int>(cinfo.output_height);
  rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  pixels.resize(rowBytes * static_cast<size_t>(height));
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &pixels[rowBytes * cinfo.output_scanline];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(file);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: decode_and_write PICTURE.jpg OUTPUT.bin REPEATS\n");
    return 2;
  }
  const int repeats = std::atoi(argv[3]);
  for (int i = 0; i < repeats; ++i) {
    std::vector<unsigned char> pixels;
    size_t rowBytes = 0;
    int width = 0, height = 0;
    const double start = Now();
    if (!Decode(argv[1], pixels, rowBytes, width, height)) return 1;
    const double decoded = Now();
    HANDLE out = CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return 1;
    // The wallpaper file's size: 54 bytes of headers and the padded rows.
    std::vector<unsigned char> headers(54);
    DWORD written = 0;
    WriteFile(out, headers.data(), static_cast<DWORD>(headers.size()), &written, nullptr);
    WriteFile(out, pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr);
    CloseHandle(out);
    const double wrote = Now();
    std::printf("%.3f %.3f %d %d\n", decoded - start, wrote - decoded, width, height);
  }
  return 0;
}
