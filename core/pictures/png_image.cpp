#include "core/pictures/png_image.h"

#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include <png.h>

#include "core/platform/failure.h"
#include "core/pictures/decoding.h"

namespace {

// libpng ends a fatal error by calling the error function, which must not
// return. Ours keeps the message and jumps back to the step function below
// that made the library call; C++ code throws from there, since an
// exception must not unwind through libpng's C frames.
struct Decoder {
  png_structp png;
  png_infop info;
  PictureSource* bytes;
  // The file is read a block at a time as libpng asks for it.
  size_t at, length;
  png_byte buffer[64 * 1024];
  char message[160];
};

void OnError(png_structp png, png_const_charp message) {
  auto* d = static_cast<Decoder*>(png_get_error_ptr(png));
  std::strncpy(d->message, message ? message : "", sizeof d->message - 1);
  d->message[sizeof d->message - 1] = '\0';
  png_longjmp(png, 1);
}

// Warnings (a damaged ancillary chunk, which libpng skips) are not
// reported: the picture decodes without it.
void OnWarning(png_structp, png_const_charp) {}

// A file that ends before its picture does is damaged: the picture cannot
// be shown, as ImageMagick and libpng's own tools refuse it too.
void ReadData(png_structp png, png_bytep into, size_t count) {
  auto* d = static_cast<Decoder*>(png_get_io_ptr(png));
  while (count > 0) {
    if (d->at == d->length) {
      const long got = d->bytes->Read(d->buffer, sizeof d->buffer);
      if (got < 0) png_error(png, "the file cannot be read");
      if (got == 0) png_error(png, "the file ends early");
      d->at = 0;
      d->length = static_cast<size_t>(got);
    }
    const size_t n = count < d->length - d->at ? count : d->length - d->at;
    std::memcpy(into, d->buffer + d->at, n);
    d->at += n;
    into += n;
    count -= n;
  }
}

// The steps of a decode. Each returns 0 when its library calls went
// through, else 1 with libpng's message in the decoder. Their frames hold
// nothing with a destructor.

int OpenAndReadHeader(Decoder* d) {
  d->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, d, OnError, OnWarning);
  if (!d->png) {
    std::strcpy(d->message, "out of memory");
    return 1;
  }
  if (setjmp(png_jmpbuf(d->png))) return 1;
  d->info = png_create_info_struct(d->png);
  if (!d->info) png_error(d->png, "out of memory");
  png_set_read_fn(d->png, d, ReadData);
  // A compressed chunk that inflates beyond this is skipped, as are
  // ancillary chunks beyond the count and every chunk libpng does not
  // know. The chunks of any length or number that the picture's pixels do
  // not depend on (texts, suggested palettes, a colour profile, Exif data,
  // calibrations) are skipped unread too: libpng would keep each whole.
  png_set_chunk_malloc_max(d->png, PngImage::MaxChunkBytes);
  png_set_chunk_cache_max(d->png, PngImage::MaxAncillaryChunks);
  png_set_keep_unknown_chunks(d->png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  static const png_byte unused[] = "iCCP\0eXIf\0iTXt\0pCAL\0sCAL\0sPLT\0tEXt\0zTXt";
  png_set_keep_unknown_chunks(d->png, PNG_HANDLE_CHUNK_NEVER, unused, static_cast<int>(sizeof unused / 5));
  png_read_info(d->png, d->info);
  return 0;
}

// Every kind of file comes out as 8 bits of blue, green, red, with alpha
// where the file has transparency (an alpha channel or a tRNS chunk).
int Configure(Decoder* d) {
  if (setjmp(png_jmpbuf(d->png))) return 1;
  png_structp png = d->png;
  const int colourType = png_get_color_type(png, d->info);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, d->info) < 8)
    png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, d->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  // 16 bits to 8, rounded to the nearest as ImageMagick reduces them.
  png_set_scale_16(png);
  if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, d->info);
  return 0;
}

int ReadRow(Decoder* d, png_bytep row) {
  if (setjmp(png_jmpbuf(d->png))) return 1;
  png_read_row(d->png, row, nullptr);
  return 0;
}

int ReadImage(Decoder* d, png_bytepp rows) {
  if (setjmp(png_jmpbuf(d->png))) return 1;
  png_read_image(d->png, rows);
  return 0;
}

[[noreturn]] void ThrowPngError(const std::string& what, PictureProblem problem = PictureProblem::Damaged) {
  ThrowPictureError(PictureFormat::Png, what, problem);
}

// The bytes of the file's own rows (with their filter byte), as they
// inflate: the decode's work.
uint64_t ImageDataBytes(png_const_structp png, png_const_inforp info) {
  const uint64_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  const uint64_t bits = uint64_t{png_get_channels(png, info)} * png_get_bit_depth(png, info);
  return ((width * bits + 7) / 8 + 1) * height;
}

}  // namespace

// Owns a Decoder and destroys libpng's objects on every way out; zeroed
// first, so that the destruction is harmless even when the creation failed
// halfway. The picture held (interlaced files) and the row that alpha is
// laid from are its own.
class PngImage::Session {
 public:
  Session() : decoder_(std::make_unique<Decoder>()) { std::memset(decoder_.get(), 0, sizeof(Decoder)); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    if (decoder_->png) png_destroy_read_struct(&decoder_->png, decoder_->info ? &decoder_->info : nullptr, nullptr);
  }
  Decoder* Get() { return decoder_.get(); }
  void Check(int result) {
    if (result != 0) ThrowPngError(decoder_->message);
  }

  uint32_t background = 0;
  int channels = 0;  // 3, or 4 with alpha
  std::vector<png_byte> held;  // the whole picture of an interlaced file
  std::vector<png_byte> row;   // one row with alpha

 private:
  std::unique_ptr<Decoder> decoder_;
};

PngImage::PngImage() = default;
PngImage::~PngImage() = default;

void PngImage::Load(std::unique_ptr<PictureSource> bytes) {
  Session session;
  Decoder* d = session.Get();
  d->bytes = bytes.get();
  session.Check(OpenAndReadHeader(d));
  width_ = static_cast<int>(png_get_image_width(d->png, d->info));
  height_ = static_cast<int>(png_get_image_height(d->png, d->info));
  interlaced_ = png_get_interlace_type(d->png, d->info) != PNG_INTERLACE_NONE;
  bytes_ = std::move(bytes);
}

void PngImage::StartDecode(int, uint32_t background) {
  session_.reset();
  if (!bytes_) ThrowPngError("no picture loaded");
  bytes_->Rewind();
  auto session = std::make_unique<Session>();
  Decoder* d = session->Get();
  d->bytes = bytes_.get();
  session->Check(OpenAndReadHeader(d));

  // The bounds, from the header alone: nothing of the picture is
  // allocated or inflated yet.
  const uint64_t width = png_get_image_width(d->png, d->info), height = png_get_image_height(d->png, d->info);
  const bool interlaced = png_get_interlace_type(d->png, d->info) != PNG_INTERLACE_NONE;
  const uint64_t dataBytes = ImageDataBytes(d->png, d->info);
  const uint64_t fileRowBytes = dataBytes / height;
  // Our rows: 4 bytes a pixel at most; libpng keeps two of the file's rows.
  const uint64_t heldBytes = interlaced ? width * 4 * height : width * 4;
  const uint64_t memory = TrueColourBytes(width, height) + heldBytes + 2 * fileRowBytes;
  if (dataBytes > MaxImageDataBytes || memory > MaxDecodeMemory) ThrowPngError("picture too large", PictureProblem::TooLarge);

  session->Check(Configure(d));
  session->channels = png_get_channels(d->png, d->info);
  const size_t rowBytes = png_get_rowbytes(d->png, d->info);
  if ((session->channels != 3 && session->channels != 4) || rowBytes != width * session->channels)
    ThrowPngError("unexpected row layout");
  session->background = background;
  if (interlaced) {
    session->held.resize(rowBytes * height);
    std::vector<png_bytep> rows(height);
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = session->held.data() + y * rowBytes;
    session->Check(ReadImage(d, rows.data()));
  } else if (session->channels == 4) {
    session->row.resize(rowBytes);
  }

  PictureForm form;
  form.width = static_cast<int>(width);
  form.height = static_cast<int>(height);
  form.bitsPerPixel = 24;
  form_ = std::move(form);
  session_ = std::move(session);
}

void PngImage::FinishDecode(RowSink& sink) {
  if (!session_) ThrowPngError("no decode started");
  // Ended on every way out of here.
  const std::unique_ptr<Session> session = std::move(session_);
  Decoder* d = session->Get();
  const int width = form_.width;
  const size_t rowBytes = static_cast<size_t>(width) * session->channels;
  for (int y = 0; y < form_.height; ++y) {
    uint8_t* place = sink.Place(y);
    const png_byte* row;
    if (!session->held.empty()) {
      row = session->held.data() + static_cast<size_t>(y) * rowBytes;
    } else if (session->channels == 4) {
      session->Check(ReadRow(d, session->row.data()));
      row = session->row.data();
    } else {
      session->Check(ReadRow(d, place));
      row = place;
    }
    if (session->channels == 4)
      BlendRowOver(row, place, width, session->background);
    else if (row != place)
      std::memcpy(place, row, rowBytes);
    sink.Filled(y);
  }
}
