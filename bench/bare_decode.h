// libjpeg's float decode of a whole picture into memory, with nothing of
// the program around it: the baseline that the program's decoding paths
// are held to.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

struct BarePicture {
  std::vector<unsigned char> pixels;  // rows of 3 bytes a pixel, padded to 4
  size_t rowBytes = 0;
  int width = 0, height = 0;
};

// eighths: the scale, n/8 of the picture's size.
inline bool BareDecode(const char* path, BarePicture& picture, unsigned eighths = 8) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.dct_method = JDCT_FLOAT;
  cinfo.scale_num = eighths;
  cinfo.scale_denom = 8;
  cinfo.do_block_smoothing = TRUE;
  cinfo.do_fancy_upsampling = TRUE;
  cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  picture.width = static_cast<int>(cinfo.output_width);
  picture.height = static_cast<int>(cinfo.output_height);
  picture.rowBytes = (static_cast<size_t>(picture.width) * 3 + 3) / 4 * 4;
  picture.pixels.resize(picture.rowBytes * static_cast<size_t>(picture.height));
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &picture.pixels[picture.rowBytes * cinfo.output_scanline];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(file);
  return true;
}
