#include "core/pictures/jpeg_image.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "core/pictures/exif_orientation.h"
#include "core/platform/failure.h"
#include "core/pictures/format.h"

namespace {

// libjpeg ends a fatal error by calling error_exit, which must not return.
// Ours jumps back to the step function below that made the library call;
// the step returns the message code and C++ code throws from there, since
// an exception must not unwind through libjpeg's C frames.
struct ErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

void ErrorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }

// The most bytes before a marker inside the picture's data that are taken
// for an encoder's padding (webcams leave a few before their restart
// markers) rather than for data left over.
constexpr unsigned MaxPaddingBytes = 16;

// Whether a warning of libjpeg's means that rows of the picture are missing
// or made up: the file ends early, a scan's data break off or make no
// sense, or more bytes than an encoder's padding lie between the data and
// a marker within the picture. Any other warning leaves every row as its
// encoder wrote it: bytes of any count before the end marker come after
// every scan was decoded whole (drones and phones keep data of their own
// there), and the rest (a metadata segment of an unknown version, a
// progression libjpeg finds odd) say nothing of the rows.
bool DamagesRows(const jpeg_error_mgr& error) {
  switch (error.msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC: return true;
    case JWRN_EXTRANEOUS_DATA:
      return error.msg_parm.i[1] != JPEG_EOI && static_cast<unsigned>(error.msg_parm.i[0]) > MaxPaddingBytes;
    default: return false;
  }
}

// A picture with rows missing or made up is a damaged one, not shown: its
// warning ends the decode as a fatal error does, with the warning's code.
// Other warnings and libjpeg's traces are not reported.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && DamagesRows(*cinfo->err)) (*cinfo->err->error_exit)(cinfo);
}
void OutputMessage(j_common_ptr) {}

// The file is read a block at a time as libjpeg asks for it: a decode
// holds one block of it, never the whole file beside the picture. At its
// end the source warns that the file ends early, which fails the decode
// as damaged (EmitMessage); the end of image marker it hands out after
// that, as libjpeg's own file source does, is never read.
struct FileSource {
  jpeg_source_mgr pub;
  PictureSource* bytes;  // none: an empty file
  bool readAny;
  JOCTET buffer[64 * 1024];
};

const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<FileSource*>(cinfo->src);
  source->readAny = false;
  source->pub.next_input_byte = nullptr;
  source->pub.bytes_in_buffer = 0;
}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<FileSource*>(cinfo->src);
  // No file at all reads as an empty one.
  const long got = source->bytes ? source->bytes->Read(source->buffer, sizeof source->buffer) : 0;
  if (got < 0) ERREXIT(cinfo, JERR_FILE_READ);
  if (got > 0) {
    source->readAny = true;
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = static_cast<size_t>(got);
    return TRUE;
  }
  if (!source->readAny) ERREXIT(cinfo, JERR_INPUT_EMPTY);
  WARNMS(cinfo, JWRN_JPEG_EOF);
  source->pub.next_input_byte = kFakeEndOfImage;
  source->pub.bytes_in_buffer = sizeof kFakeEndOfImage;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  auto* source = reinterpret_cast<FileSource*>(cinfo->src);
  if (static_cast<unsigned long>(count) <= source->pub.bytes_in_buffer) {
    source->pub.next_input_byte += count;
    source->pub.bytes_in_buffer -= static_cast<size_t>(count);
    return;
  }
  // Past the end only the two marker bytes remain: a skip beyond them
  // would only hand them out again and again.
  if (source->pub.next_input_byte == kFakeEndOfImage) {
    source->pub.bytes_in_buffer = 0;
    return;
  }
  // A skip past the block goes on in the file, without reading what it
  // skips; one past the file's end finds the end at the next fill.
  const uint64_t ahead = static_cast<uint64_t>(count) - source->pub.bytes_in_buffer;
  source->pub.bytes_in_buffer = 0;
  if (!source->bytes || !source->bytes->Skip(ahead)) ERREXIT(cinfo, JERR_FILE_READ);
}

void TermSource(j_decompress_ptr) {}

// A file in several scans (progressive ones) is read whole before its
// first row comes out, and each scan costs a pass over its part of the
// picture. Encoders write about ten scans; a file with many more, or with
// more than a large picture's few, only costs time: the scans times the
// picture's area are bounded, and the count of scans as well.
struct ScanLimit {
  jpeg_progress_mgr pub;
  int maxScans;
  uint64_t maxWork;
};

void MonitorProgress(j_common_ptr cinfo) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  auto* limit = reinterpret_cast<ScanLimit*>(cinfo->progress);
  const uint64_t area = static_cast<uint64_t>(decompress->image_width) * decompress->image_height;
  if (decompress->input_scan_number > limit->maxScans ||
      static_cast<uint64_t>(decompress->input_scan_number) * area > limit->maxWork)
    ERREXIT1(cinfo, JERR_BAD_SCAN_SCRIPT, decompress->input_scan_number);
}

// Everything libjpeg works with during one decode. Plain data only: the
// step functions' longjmp must skip no destructor.
struct Decoder {
  jpeg_decompress_struct cinfo;
  ErrorManager error;
  FileSource source;
  ScanLimit progress;
  JSAMPROW inkRow;  // a CMYK picture's row as libjpeg gives it, else null
  // The orientation of the first Exif segment read (ReadApp1), 0 before
  // it, and the room for one segment's bytes that reading it takes.
  int exifOrientation;
  JOCTET* segment;
};

// Reads an APP1 segment as libjpeg meets it in the header: each into the
// room of one segment (at most 64 KB) until the first Exif segment, for the
// orientation it names, every segment after that skipped unread, so that
// the header's read keeps one segment at a time however many it holds.
// Our source never suspends.
boolean ReadApp1(j_decompress_ptr cinfo) {
  // cinfo is the Decoder's first member.
  Decoder* d = reinterpret_cast<Decoder*>(cinfo);
  jpeg_source_mgr* source = cinfo->src;
  auto nextByte = [&]() -> unsigned {
    if (source->bytes_in_buffer == 0) (*source->fill_input_buffer)(cinfo);
    --source->bytes_in_buffer;
    return *source->next_input_byte++;
  };
  const unsigned high = nextByte();
  const long length = static_cast<long>(high << 8 | nextByte()) - 2;
  if (length <= 0) return TRUE;
  if (d->exifOrientation != 0) {
    (*source->skip_input_data)(cinfo, length);
    return TRUE;
  }
  if (!d->segment)
    d->segment = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, 0xFFFF));
  size_t got = 0;
  while (got < static_cast<size_t>(length)) {
    if (source->bytes_in_buffer == 0) (*source->fill_input_buffer)(cinfo);
    const size_t take = std::min(source->bytes_in_buffer, static_cast<size_t>(length) - got);
    std::memcpy(d->segment + got, source->next_input_byte, take);
    source->next_input_byte += take;
    source->bytes_in_buffer -= take;
    got += take;
  }
  // An XMP segment before it is passed over; a damaged Exif segment names
  // none.
  if (got >= 6 && std::memcmp(d->segment, "Exif\0\0", 6) == 0)
    d->exifOrientation = std::max(ExifOrientationOfSegment(d->segment, got), int{OrientationUpright});
  return TRUE;
}

// The steps of a decode. Each returns 0 when its library calls went
// through, else the message code of libjpeg's fatal error. Their frames
// hold nothing with a destructor.

// readExif: the orientation of the header's first Exif segment is read
// (ReadApp1).
int OpenAndReadHeader(Decoder* d, PictureSource* file, bool readExif) {
  d->cinfo.err = jpeg_std_error(&d->error.pub);
  d->error.pub.error_exit = ErrorExit;
  d->error.pub.emit_message = EmitMessage;
  d->error.pub.output_message = OutputMessage;
  if (setjmp(d->error.jump)) return d->error.pub.msg_code;
  jpeg_create_decompress(&d->cinfo);
  // libjpeg bounds its own whole-picture buffers (the coefficients of a
  // file in several scans, the two-pass quantiser's copy of the picture)
  // by this, and fails with JERR_NO_BACKING_STORE beyond it. Decode()
  // lowers it by the picture it decodes into, which is ours.
  d->cinfo.mem->max_memory_to_use = static_cast<long>(JpegImage::MaxDecodeMemory);

  d->source.pub.init_source = InitSource;
  d->source.pub.fill_input_buffer = FillInputBuffer;
  d->source.pub.skip_input_data = SkipInputData;
  d->source.pub.resync_to_restart = jpeg_resync_to_restart;
  d->source.pub.term_source = TermSource;
  d->source.bytes = file;
  d->cinfo.src = &d->source.pub;

  d->progress.pub.progress_monitor = MonitorProgress;
  d->progress.maxScans = JpegImage::MaxScans;
  d->progress.maxWork = JpegImage::MaxScanPixels;
  d->cinfo.progress = &d->progress.pub;

  if (readExif) jpeg_set_marker_processor(&d->cinfo, JPEG_APP0 + 1, ReadApp1);
  jpeg_read_header(&d->cinfo, TRUE);
  return 0;
}

// The eighths of the picture's size it is decoded at: the fewest whose
// size (each side rounded up, as libjpeg rounds it) is still at least the
// size wanted, as the file stores the picture; 8 where nothing smaller is
// wanted.
unsigned ScaleEighths(const jpeg_decompress_struct& c, PictureSize atLeast) {
  if (atLeast.width <= 0 || atLeast.height <= 0) return 8;
  for (unsigned n = 1; n < 8; ++n) {
    const uint64_t width = (uint64_t{c.image_width} * n + 7) / 8, height = (uint64_t{c.image_height} * n + 7) / 8;
    if (width >= static_cast<uint64_t>(atLeast.width) && height >= static_cast<uint64_t>(atLeast.height)) return n;
  }
  return 8;
}

int Configure(Decoder* d, J_COLOR_SPACE output, bool quantize, unsigned eighths) {
  if (setjmp(d->error.jump)) return d->error.pub.msg_code;
  jpeg_decompress_struct& c = d->cinfo;
  // At a smaller scale libjpeg's inverse DCT makes each block fewer pixels
  // of the same frequencies: it averages as it reduces, dropping no pixel.
  c.scale_num = eighths == 8 ? 1 : eighths;
  c.scale_denom = eighths == 8 ? 1 : 8;
  c.dct_method = JDCT_FLOAT;
  c.do_block_smoothing = TRUE;
  c.do_fancy_upsampling = TRUE;
  c.buffered_image = FALSE;
  c.raw_data_out = FALSE;
  c.out_color_space = output;
  c.quantize_colors = quantize ? TRUE : FALSE;
  if (quantize) {
    c.desired_number_of_colors = JpegImage::MaxPaletteColours;
    c.two_pass_quantize = TRUE;
    c.dither_mode = JDITHER_FS;
  }
  jpeg_calc_output_dimensions(&c);
  return 0;
}

int Start(Decoder* d) {
  if (setjmp(d->error.jump)) return d->error.pub.msg_code;
  jpeg_decompress_struct& c = d->cinfo;
  jpeg_start_decompress(&c);
  // Four bytes a pixel do not fit the picture's rows of three: the inks
  // go to a row of libjpeg's own, freed with the decoder on every way out.
  if (c.out_color_space == JCS_CMYK)
    d->inkRow = (*c.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&c), JPOOL_IMAGE, c.output_width * 4, 1)[0];
  return 0;
}

// One row of a picture in four inks, as libjpeg gives a CMYK or YCCK file
// (4 bytes a pixel: cyan, magenta, yellow, black), as true colour (3 bytes:
// blue, green, red). inverted: the file stores 255 - ink, as Adobe's
// programs write it and mark it by their segment (saw_Adobe_marker).
// Out of line: its loop must not become part of ReadRow's frame, whose
// variables a longjmp out of libjpeg may leave undefined.
[[gnu::noinline]] void InksToBgr(const uint8_t* inks, uint8_t* bgr, int width, bool inverted) {
  // With no colour profile to go by, each colour is what its ink and the
  // black leave of the paper's white: (255 - C) x (255 - K) / 255, rounded.
  // Adobe's programs, and every tool after them, store 255 - ink.
  const unsigned flip = inverted ? 0 : 255;
  for (int x = 0; x < width; ++x, inks += 4, bgr += 3) {
    const unsigned paper = inks[3] ^ flip;
    bgr[0] = static_cast<uint8_t>(((inks[2] ^ flip) * paper + 127) / 255);
    bgr[1] = static_cast<uint8_t>(((inks[1] ^ flip) * paper + 127) / 255);
    bgr[2] = static_cast<uint8_t>(((inks[0] ^ flip) * paper + 127) / 255);
  }
}

// Our source never suspends, so no row means a broken stream. A picture
// printed in four inks comes out of libjpeg as CMYK (a YCCK file converted
// by libjpeg itself) and is made true colour here, for every receiver of
// its rows.
int ReadRow(Decoder* d, uint8_t* place) {
  if (setjmp(d->error.jump)) return d->error.pub.msg_code;
  jpeg_decompress_struct& c = d->cinfo;
  JSAMPROW row = d->inkRow ? d->inkRow : place;
  if (jpeg_read_scanlines(&c, &row, 1) == 0) return JERR_INPUT_EOF;
  if (d->inkRow) InksToBgr(d->inkRow, place, static_cast<int>(c.output_width), c.saw_Adobe_marker != FALSE);
  return 0;
}

int Finish(Decoder* d) {
  if (setjmp(d->error.jump)) return d->error.pub.msg_code;
  jpeg_finish_decompress(&d->cinfo);
  return 0;
}

// Why libjpeg's fatal error means the picture cannot be shown.
PictureProblem ProblemOf(int code) {
  switch (code) {
    case JERR_NO_SOI: return PictureProblem::NotAPicture;
    // The picture's size, or the work of its scans (the scan limit), is
    // past what a decode may take.
    case JERR_OUT_OF_MEMORY:
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
    case JERR_BAD_SCAN_SCRIPT: return PictureProblem::TooLarge;
    // A JPEG file of a form this libjpeg does not decode (12 bits per
    // sample, lossless, hierarchical).
    case JERR_BAD_PRECISION:
    case JERR_SOF_UNSUPPORTED:
    case JERR_ARITH_NOTIMPL:
    case JERR_NOT_COMPILED:
    case JERR_NOTIMPL:
    case JERR_CCIR601_NOTIMPL:
    case JERR_CONVERSION_NOTIMPL: return PictureProblem::UnsupportedFormat;
    case JERR_FILE_READ: return PictureProblem::CannotOpen;
    default: return PictureProblem::Damaged;
  }
}

[[noreturn]] void ThrowJpegError(int code, PictureProblem problem) {
  ThrowPictureFailure(FailureKind::Jpeg, "JPEG error #" + std::to_string(code), problem);
}
[[noreturn]] void ThrowJpegError(int code) { ThrowJpegError(code, ProblemOf(code)); }

void Check(int code) {
  if (code != 0) ThrowJpegError(code);
}

// The bytes of the decoded picture, rows padded to 4 bytes as in the DIB
// section that holds it.
uint64_t PictureBytes(const Decoder& d, int bitsPerPixel) {
  const uint64_t width = d.cinfo.output_width, height = d.cinfo.output_height;
  return (width * static_cast<uint64_t>(bitsPerPixel) + 31) / 32 * 4 * height;
}

}  // namespace

// Owns a Decoder and destroys libjpeg's objects on every way out. Zeroed
// first, so that the destruction is harmless even when the creation
// failed halfway.
class JpegImage::Session {
 public:
  Session() : decoder_() {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() { jpeg_destroy_decompress(&decoder_.cinfo); }
  Decoder* Get() { return &decoder_; }

 private:
  Decoder decoder_;
};

JpegImage::JpegImage() = default;
JpegImage::~JpegImage() = default;

void JpegImage::Load(std::unique_ptr<PictureSource> bytes) {
  // An empty file has no header to read yet; libjpeg reports it when the
  // picture is decoded.
  int orientation = OrientationUpright;
  PictureSize own;
  if (bytes->Size() > 0) {
    Session session;
    const int code = OpenAndReadHeader(session.Get(), bytes.get(), true);
    // No JPEG start: a picture of another kind under a JPEG name is one
    // of a format the program cannot show here, anything else no picture.
    if (code == JERR_NO_SOI) {
      bytes->Rewind();
      uint8_t start[PictureSignatureBytes];
      const long got = bytes->Read(start, sizeof start);
      if (got < 0) bytes->ThrowReadFailure();
      if (PictureFormatOf(start, static_cast<size_t>(got)) != PictureFormat::Unknown)
        ThrowJpegError(code, PictureProblem::UnsupportedFormat);
    }
    Check(code);
    orientation = std::max(session.Get()->exifOrientation, int{OrientationUpright});
    const jpeg_decompress_struct& c = session.Get()->cinfo;
    const PictureSize stored = {static_cast<int>(c.image_width), static_cast<int>(c.image_height)};
    own = OrientationSwapsSides(orientation) ? PictureSize{stored.height, stored.width} : stored;
  }
  bytes_ = std::move(bytes);
  orientation_ = orientation;
  ownSize_ = own;
}

void JpegImage::StartDecode(int screenBits, PictureSize atLeast) {
  session_.reset();
  // From the start again: the header's read moved on in the file.
  if (bytes_) bytes_->Rewind();
  auto session = std::make_unique<Session>();
  Decoder* d = session->Get();
  // Nothing loaded reads as an empty file.
  Check(OpenAndReadHeader(d, bytes_.get(), false));

  const bool grey = d->cinfo.jpeg_color_space == JCS_GRAYSCALE;
  const bool inks = d->cinfo.jpeg_color_space == JCS_CMYK || d->cinfo.jpeg_color_space == JCS_YCCK;
  // libjpeg's quantiser takes three components, not four inks: a CMYK
  // picture stays true colour on a palette screen too.
  const bool quantize = !inks && (grey || screenBits <= 8);
  // 24-bit rows of a DIB are blue, green, red: libjpeg writes them so.
  // The size wanted as the file stores the picture: a photo turned by 90
  // degrees has its sides swapped.
  const PictureSize stored = OrientationSwapsSides(orientation_) ? PictureSize{atLeast.height, atLeast.width} : atLeast;
  Check(Configure(d, inks ? JCS_CMYK : grey ? JCS_GRAYSCALE : quantize ? JCS_RGB : JCS_EXT_BGR, quantize,
                  ScaleEighths(d->cinfo, stored)));
  const int bits = quantize ? 8 : 24;
  const uint64_t pictureBytes = PictureBytes(*d, bits);
  // The copy that a photo turned by 90 degrees is held in, its rows
  // unpadded; one upside down or flipped streams bottom row first to the
  // wallpaper file and the bitmap.
  const uint64_t heldBytes = OrientationSwapsSides(orientation_) ? uint64_t{d->cinfo.output_width} *
                                                                       d->cinfo.output_height * (bits / 8)
                                                                 : 0;
  if (pictureBytes > MaxDecodeMemory || heldBytes > MaxDecodeMemory - pictureBytes)
    ThrowJpegError(JERR_OUT_OF_MEMORY);
  // What is left of the bound is libjpeg's; it is never 0, which would
  // mean no bound at all.
  d->cinfo.mem->max_memory_to_use =
      static_cast<long>(std::max<uint64_t>(MaxDecodeMemory - pictureBytes - heldBytes, 1));
  // A colour picture for a palette screen goes through the two-pass
  // quantiser, which chooses its palette from the whole picture before it
  // gives the first row: libjpeg holds the picture then (within the
  // bound), whoever receives the rows.
  Check(Start(d));

  const jpeg_decompress_struct& c = d->cinfo;
  PictureForm form;
  form.width = static_cast<int>(c.output_width);
  form.height = static_cast<int>(c.output_height);
  form.bitsPerPixel = bits;
  if (form.width <= 0 || form.height <= 0) ThrowJpegError(JERR_EMPTY_IMAGE);
  if (quantize) {
    form.palette.resize(static_cast<size_t>(c.actual_number_of_colors));
    for (int i = 0; i < c.actual_number_of_colors; ++i) {
      PaletteColour& entry = form.palette[static_cast<size_t>(i)];
      entry.red = c.colormap[0][i];
      entry.green = c.colormap[grey ? 0 : 1][i];
      entry.blue = c.colormap[grey ? 0 : 2][i];
      entry.reserved = 0;
    }
  }
  form_ = OrientedForm(form, orientation_);
  const PictureSize own = {static_cast<int>(c.image_width), static_cast<int>(c.image_height)};
  ownSize_ = OrientationSwapsSides(orientation_) ? PictureSize{own.height, own.width} : own;
  stored_ = std::move(form);
  session_ = std::move(session);
}

void JpegImage::FinishDecode(RowSink& sink) {
  if (!session_) ThrowJpegError(JERR_BAD_STATE);
  // Ended on every way out of here.
  const std::unique_ptr<Session> session = std::move(session_);
  Decoder* d = session->Get();
  // The rows as stored go to sink turned upright; an upright photo's go
  // to sink themselves.
  std::optional<OrientedRows> turned;
  if (orientation_ != OrientationUpright) turned.emplace(sink, stored_, orientation_);
  RowSink& rows = turned ? static_cast<RowSink&>(*turned) : sink;
  while (d->cinfo.output_scanline < d->cinfo.output_height) {
    const int y = static_cast<int>(d->cinfo.output_scanline);
    Check(ReadRow(d, rows.Place(y)));
    rows.Filled(y);
  }
  Check(Finish(d));
}

void JpegImage::ThrowNoRoomToHold() { ThrowJpegError(JERR_EMPTY_IMAGE); }
