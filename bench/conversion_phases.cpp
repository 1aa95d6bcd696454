// Where a conversion's time goes, phase by phase, inside one process: the
// program's own JPEG loading, decoding and wallpaper writing, as the
// window-less run calls them.
//   conversion_phases.exe PICTURE.jpg FOLDER REPEATS
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/bitmap.h"
#include "core/jpeg_image.h"
#include "core/path_helpers.h"
#include "core/rotation_state.h"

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
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: conversion_phases PICTURE.jpg FOLDER REPEATS\n");
    return 2;
  }
  const double t0 = Now();
  State.ScreenBits = ScreenBitsPerPixel();
  std::printf("screen depth query %.1f ms\n", Now() - t0);
  const std::string target = std::string(argv[2]) + "\\Wallpaper.bmp";
  for (int i = 0; i < std::atoi(argv[3]); ++i) {
    const double start = Now();
    JpegImage jpeg;
    jpeg.LoadFromFile(argv[1]);
    const double loaded = Now();
    Bitmap image;
    jpeg.Decode(image, State.ScreenBits);
    const double decoded = Now();
    image.SaveToFile(target);
    const double saved = Now();
    image.Clear();
    const double freed = Now();
    std::printf("load %.1f  decode %.1f  save %.1f  free %.1f ms\n", loaded - start, decoded - loaded,
                saved - decoded, freed - saved);
  }
  return 0;
}
