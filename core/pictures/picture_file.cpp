#include "core/pictures/picture_file.h"

#include <windows.h>

#include "core/pictures/gif_image.h"
#include "core/pictures/png_image.h"
#include "core/pictures/webp_image.h"
#include "core/platform/failure.h"
#include "core/platform/win_handles.h"

namespace {

class PictureFile : public PictureSource {
 public:
  explicit PictureFile(FileHandle file) : file_(std::move(file)) {}
  long Read(void* into, size_t count) noexcept override {
    DWORD got = 0;
    if (!ReadFile(file_.Get(), into, static_cast<DWORD>(count), &got, nullptr)) return -1;
    return static_cast<long>(got);
  }
  bool Skip(uint64_t count) noexcept override {
    LARGE_INTEGER ahead;
    ahead.QuadPart = static_cast<LONGLONG>(count);
    return SetFilePointerEx(file_.Get(), ahead, nullptr, FILE_CURRENT);
  }
  // GetLastError() of the read that has just failed.
  void ThrowReadFailure() const override { ThrowPictureFileError(); }
  void Rewind() override {
    LARGE_INTEGER start = {};
    if (!SetFilePointerEx(file_.Get(), start, nullptr, FILE_BEGIN)) ThrowPictureFileError();
  }
  uint64_t Size() const override {
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file_.Get(), &size)) ThrowPictureFileError();
    return static_cast<uint64_t>(size.QuadPart);
  }

 private:
  FileHandle file_;
};

}  // namespace

std::unique_ptr<PictureSource> OpenPictureFile(const std::string& path) {
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) ThrowPictureFailure(FailureKind::FOpenError, "Cannot open file " + path, PictureProblem::CannotOpen);
  return std::make_unique<PictureFile>(std::move(file));
}

// The decoders' files: each decoder reads the file through its source.
void PngImage::LoadFromFile(const std::string& path) { Load(OpenPictureFile(path)); }
void GifImage::LoadFromFile(const std::string& path) { Load(OpenPictureFile(path)); }
void WebpImage::LoadFromFile(const std::string& path) { Load(OpenPictureFile(path)); }
