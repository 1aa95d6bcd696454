#include "core/jpeg_render.h"

#include "core/failure.h"

void RenderJpeg(const std::string& path, RECT, bool) {
  ThrowFailure("EJPEG", "JPEG decoding is not built yet: " + path);
}
