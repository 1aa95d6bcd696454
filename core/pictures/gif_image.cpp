#include "core/pictures/gif_image.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <gif_lib.h>

#include "core/platform/failure.h"
#include "core/pictures/decoding.h"

namespace {

[[noreturn]] void ThrowGifError(const std::string& what, PictureProblem problem = PictureProblem::Damaged) {
  ThrowPictureError(PictureFormat::Gif, what, problem);
}

// The file giflib reads, and whether a read of it failed: giflib names a
// failed read and a file that ends early alike.
struct GifSource {
  PictureSource* bytes;
  bool readFailed;
};

// A file that ends early is a damaged picture; one whose read failed
// cannot be opened.
[[noreturn]] void ThrowGiflibError(int code, const GifSource& source) {
  const char* words = GifErrorString(code);
  const PictureProblem problem =
      code == D_GIF_ERR_OPEN_FAILED || (code == D_GIF_ERR_READ_FAILED && source.readFailed) ? PictureProblem::CannotOpen
      : code == D_GIF_ERR_NOT_GIF_FILE                                                       ? PictureProblem::NotAPicture
      : code == D_GIF_ERR_NOT_ENOUGH_MEM                                                     ? PictureProblem::TooLarge
                                                                                             : PictureProblem::Damaged;
  ThrowGifError(words ? words : "error " + std::to_string(code), problem);
}

// giflib reads through this: the file as it comes, a short count at its
// end, which giflib takes for a file that ends early.
int ReadGifBytes(GifFileType* gif, GifByteType* into, int count) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  const long got = source->bytes->Read(into, static_cast<size_t>(count));
  if (got < 0) source->readFailed = true;
  return got < 0 ? 0 : static_cast<int>(got);
}

// giflib's decoder of one file, closed on every way out. giflib reports
// failures by its results (no jump), so C++ code throws at once.
class GifFile {
 public:
  explicit GifFile(PictureSource& bytes) : source_{&bytes, false} {
    int error = 0;
    gif_ = DGifOpen(&source_, ReadGifBytes, &error);
    if (!gif_) ThrowGiflibError(error, source_);
  }
  GifFile(const GifFile&) = delete;
  GifFile& operator=(const GifFile&) = delete;
  ~GifFile() {
    int error = 0;
    // Closing a file read only frees giflib's memory; its result says
    // nothing about the picture.
    DGifCloseFile(gif_, &error);
  }
  GifFileType* operator->() const { return gif_; }
  GifFileType* Get() const { return gif_; }
  void Check(int result) const {
    if (result != GIF_OK) ThrowGiflibError(gif_->Error, source_);
  }

 private:
  GifSource source_;
  GifFileType* gif_ = nullptr;
};

// The rows of an interlaced frame come in four passes: every eighth row
// from the first, every eighth from the fifth, every fourth from the
// third, every second from the second.
std::vector<int> FileOrderOfRows(int height, bool interlaced) {
  std::vector<int> order;
  order.reserve(static_cast<size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = start[pass]; y < height; y += step[pass]) order.push_back(y);
  return order;
}

}  // namespace

// The first frame as giflib gives it: its place on the screen, its colour
// indices, its colours and its transparent index.
struct GifImage::Frame {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<GifByteType> indices;
  PaletteColour colours[256] = {};
  int transparent = NO_TRANSPARENT_COLOR;
  uint32_t background = 0;
};

GifImage::GifImage() = default;
GifImage::~GifImage() = default;

void GifImage::Load(std::unique_ptr<PictureSource> bytes) {
  int width = 0, height = 0;
  {
    GifFile gif(*bytes);
    width = gif->SWidth;
    height = gif->SHeight;
  }
  bytes_ = std::move(bytes);
  width_ = width;
  height_ = height;
}

void GifImage::StartDecode(int, uint32_t background) {
  frame_.reset();
  if (!bytes_) ThrowGifError("no picture loaded");
  bytes_->Rewind();
  GifFile gif(*bytes_);
  const uint64_t screenWidth = static_cast<unsigned>(gif->SWidth), screenHeight = static_cast<unsigned>(gif->SHeight);
  if (TrueColourBytes(screenWidth, screenHeight) > MaxDecodeMemory) ThrowGifError("picture too large", PictureProblem::TooLarge);

  auto frame = std::make_unique<Frame>();
  frame->background = background;
  // The records up to the first frame: extensions, of which the graphic
  // control block before the frame names its transparent colour.
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    gif.Check(DGifGetRecordType(gif.Get(), &record));
    if (record == TERMINATE_RECORD_TYPE) ThrowGifError("no picture in the file");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      gif.Check(DGifGetExtension(gif.Get(), &code, &block));
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) frame->transparent = control.TransparentColor;
      }
      while (block) gif.Check(DGifGetExtensionNext(gif.Get(), &block));
      continue;
    }
    if (record == IMAGE_DESC_RECORD_TYPE) break;
  }
  gif.Check(DGifGetImageDesc(gif.Get()));
  const GifImageDesc& desc = gif->Image;
  frame->left = desc.Left;
  frame->top = desc.Top;
  frame->width = desc.Width;
  frame->height = desc.Height;
  const uint64_t frameBytes = static_cast<uint64_t>(desc.Width) * static_cast<unsigned>(desc.Height);
  if (desc.Width < 0 || desc.Height < 0 ||
      TrueColourBytes(screenWidth, screenHeight) + frameBytes > MaxDecodeMemory)
    ThrowGifError("picture too large", PictureProblem::TooLarge);
  if (screenWidth == 0 || screenHeight == 0) ThrowGifError("picture of no size");

  // The frame's own colours, else the file's; indices beyond them are black.
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  if (map && map->Colors) {
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
      frame->colours[i].red = map->Colors[i].Red;
      frame->colours[i].green = map->Colors[i].Green;
      frame->colours[i].blue = map->Colors[i].Blue;
    }
  }
  frame->indices.resize(frameBytes);
  for (int y : FileOrderOfRows(desc.Height, desc.Interlace)) {
    GifByteType* row = frame->indices.data() + static_cast<size_t>(y) * static_cast<size_t>(desc.Width);
    gif.Check(DGifGetLine(gif.Get(), row, desc.Width));
  }

  PictureForm form;
  form.width = static_cast<int>(screenWidth);
  form.height = static_cast<int>(screenHeight);
  form.bitsPerPixel = 24;
  form_ = std::move(form);
  frame_ = std::move(frame);
}

void GifImage::FinishDecode(RowSink& sink) {
  if (!frame_) ThrowGifError("no decode started");
  // Ended on every way out of here.
  const std::unique_ptr<Frame> frame = std::move(frame_);
  const int width = form_.width;
  // The part of the frame on the screen: a frame may reach beyond it.
  const int left = std::min(frame->left, width), right = std::min(frame->left + frame->width, width);
  for (int y = 0; y < form_.height; ++y) {
    uint8_t* place = sink.Place(y);
    FillRow(place, width, frame->background);
    const int inFrame = y - frame->top;
    if (inFrame >= 0 && inFrame < frame->height) {
      const GifByteType* indices = frame->indices.data() + static_cast<size_t>(inFrame) * frame->width;
      for (int x = left; x < right; ++x) {
        const int index = indices[x - frame->left];
        if (index == frame->transparent) continue;
        const PaletteColour& colour = frame->colours[index];
        place[3 * x] = colour.blue;
        place[3 * x + 1] = colour.green;
        place[3 * x + 2] = colour.red;
      }
    }
    sink.Filled(y);
  }
}
