// The floor under a conversion, measured inside one process: a minimal
// decode of the whole picture into memory by its library (libjpeg's float
// decode, libpng's for a name ending in ".png", the system's imaging
// component for one ending in ".tif"), and one write of as many bytes as
// the wallpaper file holds. No program logic, no bitmap objects.
//   decode_and_write.exe PICTURE.jpg|PICTURE.png|PICTURE.tif OUTPUT.bin REPEATS
// prints one line per repeat: "decode_ms write_ms width height".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bare_decode.h"
#include "bench/bare_png.h"
#include "bench/bare_wic.h"
#include "bench/clock.h"



int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: decode_and_write PICTURE.jpg|PICTURE.png|PICTURE.tif OUTPUT.bin REPEATS\n");
    return 2;
  }
  const size_t length = std::strlen(argv[1]);
  const bool png = length >= 4 && _stricmp(argv[1] + length - 4, ".png") == 0;
  const bool tiff = length >= 4 && _stricmp(argv[1] + length - 4, ".tif") == 0;
  if (tiff && FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  const int repeats = std::atoi(argv[3]);
  for (int i = 0; i < repeats; ++i) {
    BarePicture picture;
    const double start = NowMs();
    if (!(tiff  ? BareWicDecode(argv[1], picture)
          : png ? BarePngDecode(argv[1], picture)
                : BareDecode(argv[1], picture)))
      return 1;
    const double decoded = NowMs();
    HANDLE out = CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return 1;
    // The wallpaper file's size: 54 bytes of headers and the padded rows.
    std::vector<unsigned char> headers(54);
    DWORD written = 0;
    WriteFile(out, headers.data(), static_cast<DWORD>(headers.size()), &written, nullptr);
    WriteFile(out, picture.pixels.data(), static_cast<DWORD>(picture.pixels.size()), &written, nullptr);
    CloseHandle(out);
    const double wrote = NowMs();
    std::printf("%.3f %.3f %d %d\n", decoded - start, wrote - decoded, picture.width, picture.height);
  }
  return 0;
}
