// libpng's decode of a whole PNG picture into memory, with nothing of the
// program around it (the transforms the program asks for: 8 bits, true
// colour, blue-green-red order, no alpha kept): the baseline that the
// program's PNG paths are held to. A non-interlaced picture only.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <png.h>

#include "bench/bare_decode.h"

inline bool BarePngDecode(const char* path, BarePicture& picture) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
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
  png_set_strip_alpha(png);
  png_set_bgr(png);
  png_read_update_info(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  picture.rowBytes = (static_cast<size_t>(picture.width) * 3 + 3) & ~size_t{3};
  picture.pixels.resize(picture.rowBytes * picture.height);
  for (int y = 0; y < picture.height; ++y) png_read_row(png, picture.pixels.data() + picture.rowBytes * y, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}
