#include "core/pictures/webp_image.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <webp/decode.h>
#include <webp/demux.h>

#include "core/platform/failure.h"
#include "core/pictures/decoding.h"
#include "core/pictures/webp_chunks.h"

namespace {

[[noreturn]] void ThrowWebpError(const std::string& what, PictureProblem problem = PictureProblem::Damaged) {
  ThrowPictureError(PictureFormat::Webp, what, problem);
}

// libwebp's results in words.
std::string StatusWords(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY: return "out of memory";
    case VP8_STATUS_INVALID_PARAM: return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR: return "damaged data";
    case VP8_STATUS_UNSUPPORTED_FEATURE: return "unsupported feature";
    case VP8_STATUS_NOT_ENOUGH_DATA: return "the file ends early";
    default: break;
  }
  return "error " + std::to_string(static_cast<int>(status));
}

void Check(VP8StatusCode status) {
  if (status != VP8_STATUS_OK) ThrowWebpError(StatusWords(status));
}

// The header's part of the file: enough for the features of any WebP file
// whose chunks before the picture's are of reasonable length.
constexpr size_t HeaderBytes = 64 * 1024;

std::vector<uint8_t> ReadUpTo(PictureSource& from, uint64_t count) {
  std::vector<uint8_t> bytes(count);
  size_t at = 0;
  while (at < bytes.size()) {
    const long got = from.Read(bytes.data() + at, std::min<size_t>(bytes.size() - at, 1u << 20));
    if (got < 0) from.ThrowReadFailure();
    if (got == 0) break;
    at += static_cast<size_t>(got);
  }
  bytes.resize(at);
  return bytes;
}

// The owner of a demuxer, deleted on every way out.
struct DemuxDeleter {
  void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};

}  // namespace

// The decoded frame, 4 bytes a pixel (blue, green, red, alpha), and its
// place on the canvas.
struct WebpImage::Frame {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> bgra;
  uint32_t background = 0;
};

WebpImage::WebpImage() = default;
WebpImage::~WebpImage() = default;

void WebpImage::Load(std::unique_ptr<PictureSource> bytes) {
  const std::vector<uint8_t> header = ReadUpTo(*bytes, HeaderBytes);
  WebPBitstreamFeatures features;
  const VP8StatusCode status = WebPGetFeatures(header.data(), header.size(), &features);
  // A header longer than its start: the size is read at the decode.
  if (status != VP8_STATUS_NOT_ENOUGH_DATA || header.size() < HeaderBytes) Check(status);
  bytes_ = std::move(bytes);
  width_ = status == VP8_STATUS_OK ? features.width : 0;
  height_ = status == VP8_STATUS_OK ? features.height : 0;
  animated_ = status == VP8_STATUS_OK && features.has_animation;
}

void WebpImage::StartDecode(int, uint32_t background) {
  frame_.reset();
  if (!bytes_) ThrowWebpError("no picture loaded");
  const uint64_t fileBytes = bytes_->Size();
  // Only the chunks the picture is decoded from are read: a colour
  // profile or metadata of any length costs nothing.
  const WebpParts parts = WebpPictureParts(*bytes_, fileBytes);
  // Not even the 24-bit rows of a single pixel besides the file.
  if (parts.bytes > MaxDecodeMemory) ThrowWebpError("picture too large", PictureProblem::TooLarge);
  bytes_->Rewind();
  // The header first: the file is read whole only for a picture within
  // the bound.
  const std::vector<uint8_t> header = ReadUpTo(*bytes_, std::min<uint64_t>(fileBytes, HeaderBytes));
  WebPBitstreamFeatures features;
  Check(WebPGetFeatures(header.data(), header.size(), &features));
  // The canvas of an animation is in the same header; a frame is never
  // larger than its canvas.
  const uint64_t width = static_cast<unsigned>(features.width), height = static_cast<unsigned>(features.height);
  const uint64_t memory = parts.bytes + 8 * width * height + TrueColourBytes(width, height);
  if (memory > MaxDecodeMemory) ThrowWebpError("picture too large", PictureProblem::TooLarge);

  const std::vector<uint8_t> bytes = ReadWebpParts(*bytes_, parts, fileBytes);

  auto frame = std::make_unique<Frame>();
  frame->background = background;
  const uint8_t* data = bytes.data();
  size_t size = bytes.size();
  std::unique_ptr<WebPDemuxer, DemuxDeleter> demux;
  WebPIterator iterator = {};
  frame->width = static_cast<int>(width);
  frame->height = static_cast<int>(height);
  if (features.has_animation) {
    // The first frame's own bitstream, at its place on the canvas.
    const WebPData whole = {bytes.data(), bytes.size()};
    demux.reset(WebPDemux(&whole));
    if (!demux) ThrowWebpError("damaged data");
    if (WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH) != width ||
        WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT) != height)
      ThrowWebpError("damaged data");
    if (!WebPDemuxGetFrame(demux.get(), 1, &iterator)) ThrowWebpError("no picture in the file");
    frame->left = iterator.x_offset;
    frame->top = iterator.y_offset;
    frame->width = iterator.width;
    frame->height = iterator.height;
    data = iterator.fragment.bytes;
    size = iterator.fragment.size;
    WebPDemuxReleaseIterator(&iterator);
    if (frame->left < 0 || frame->top < 0 || frame->width <= 0 || frame->height <= 0 ||
        static_cast<uint64_t>(frame->left) + frame->width > width ||
        static_cast<uint64_t>(frame->top) + frame->height > height)
      ThrowWebpError("damaged data");
  }

  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) ThrowWebpError("invalid parameter");
  // The frame's own header agrees with the size it is given room for.
  Check(WebPGetFeatures(data, size, &config.input));
  if (config.input.width != frame->width || config.input.height != frame->height) ThrowWebpError("damaged data");
  frame->bgra.resize(static_cast<size_t>(frame->width) * static_cast<size_t>(frame->height) * 4);
  config.output.colorspace = MODE_BGRA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = frame->bgra.data();
  config.output.u.RGBA.stride = frame->width * 4;
  config.output.u.RGBA.size = frame->bgra.size();
  const VP8StatusCode status = WebPDecode(data, size, &config);
  // The buffer is ours; this frees nothing of it, only what libwebp kept.
  WebPFreeDecBuffer(&config.output);
  Check(status);

  PictureForm form;
  form.width = static_cast<int>(width);
  form.height = static_cast<int>(height);
  form.bitsPerPixel = 24;
  form_ = std::move(form);
  frame_ = std::move(frame);
}

void WebpImage::FinishDecode(RowSink& sink) {
  if (!frame_) ThrowWebpError("no decode started");
  // Ended on every way out of here.
  const std::unique_ptr<Frame> frame = std::move(frame_);
  for (int y = 0; y < form_.height; ++y) {
    uint8_t* place = sink.Place(y);
    const int inFrame = y - frame->top;
    if (inFrame < 0 || inFrame >= frame->height || frame->width != form_.width) FillRow(place, form_.width, frame->background);
    if (inFrame >= 0 && inFrame < frame->height)
      BlendRowOver(frame->bgra.data() + static_cast<size_t>(inFrame) * frame->width * 4, place + 3 * frame->left,
                   frame->width, frame->background);
    sink.Filled(y);
  }
}
