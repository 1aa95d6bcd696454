// The picture libraries linked into the core: each decodes a picture that
// the machine's ImageMagick wrote (tests/fixtures/make_library_fixtures.sh),
// and the fixes that Debian's patches bring are in the code linked.
#include "support/fixtures.h"

#include <gif_lib.h>
#include <png.h>
#include <webp/decode.h>
#include <webp/demux.h>
#include <windows.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The six pixels of six.ppm, row by row, as RGB.
const std::vector<unsigned char> kSixPixels = {
    255, 0, 0, 0, 255, 0, 0, 0, 255,
    255, 255, 255, 0, 0, 0, 128, 64, 32,
};

std::string ReadFixture(const std::string& name) {
  std::ifstream in(FixturePath("libraries\\" + name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const unsigned char* BytesOf(const std::string& file) {
  return reinterpret_cast<const unsigned char*>(file.data());
}

struct GifReader {
  const std::string* file;
  size_t at;
};

int ReadGifBytes(GifFileType* gif, GifByteType* into, int count) {
  GifReader* reader = static_cast<GifReader*>(gif->UserData);
  size_t left = reader->file->size() - reader->at;
  size_t n = static_cast<size_t>(count) < left ? static_cast<size_t>(count) : left;
  std::memcpy(into, reader->file->data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

std::vector<unsigned char> DecodeWebpRgb(const uint8_t* data, size_t size, int* width, int* height) {
  uint8_t* rgb = WebPDecodeRGB(data, size, width, height);
  if (rgb == nullptr) return {};
  std::vector<unsigned char> pixels(rgb, rgb + *width * *height * 3);
  WebPFree(rgb);
  return pixels;
}

}  // namespace

TEST(PictureLibraries, LibpngDecodesThePixels) {
  std::string file = ReadFixture("six.png");
  ASSERT_FALSE(file.empty());
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_memory(&image, file.data(), file.size()), 0) << image.message;
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0) << image.message;
  EXPECT_EQ(pixels, kSixPixels);
}

TEST(PictureLibraries, GiflibDecodesThePixels) {
  std::string file = ReadFixture("six.gif");
  ASSERT_FALSE(file.empty());
  GifReader reader = {&file, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadGifBytes, &error);
  ASSERT_NE(gif, nullptr) << GifErrorString(error);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  ASSERT_GE(gif->ImageCount, 1);
  const SavedImage& first = gif->SavedImages[0];
  EXPECT_EQ(first.ImageDesc.Width, 3);
  EXPECT_EQ(first.ImageDesc.Height, 2);
  const ColorMapObject* map = first.ImageDesc.ColorMap ? first.ImageDesc.ColorMap : gif->SColorMap;
  ASSERT_NE(map, nullptr);
  std::vector<unsigned char> pixels;
  for (int i = 0; i < 6; ++i) {
    const GifColorType& colour = map->Colors[first.RasterBits[i]];
    pixels.insert(pixels.end(), {colour.Red, colour.Green, colour.Blue});
  }
  EXPECT_EQ(pixels, kSixPixels);
  EXPECT_EQ(DGifCloseFile(gif, &error), GIF_OK);
}

TEST(PictureLibraries, LibwebpDecodesThePixels) {
  std::string file = ReadFixture("six.webp");
  ASSERT_FALSE(file.empty());
  int width = 0, height = 0;
  EXPECT_EQ(DecodeWebpRgb(BytesOf(file), file.size(), &width, &height), kSixPixels);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
}

TEST(PictureLibraries, LibwebpDemuxerGivesTheFirstFrameOfAnAnimation) {
  std::string file = ReadFixture("two_frames.webp");
  ASSERT_FALSE(file.empty());
  WebPData data = {BytesOf(file), file.size()};
  WebPDemuxer* demuxer = WebPDemux(&data);
  ASSERT_NE(demuxer, nullptr);
  EXPECT_EQ(WebPDemuxGetI(demuxer, WEBP_FF_FRAME_COUNT), 2u);
  EXPECT_NE(WebPDemuxGetI(demuxer, WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG, 0u);
  // The animation as a whole is no picture the plain decoder takes.
  int width = 0, height = 0;
  EXPECT_TRUE(DecodeWebpRgb(BytesOf(file), file.size(), &width, &height).empty());
  WebPIterator frame;
  ASSERT_NE(WebPDemuxGetFrame(demuxer, 1, &frame), 0);
  EXPECT_EQ(DecodeWebpRgb(frame.fragment.bytes, frame.fragment.size, &width, &height), kSixPixels);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  WebPDemuxReleaseIterator(&frame);
  WebPDemuxDelete(demuxer);
}

TEST(PictureLibraries, ZlibChecksumsAndInflates) {
  // The CRC-32 of "Murivo", as Python's zlib.crc32 gives it.
  const char text[] = "Murivo";
  EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(text), 6), 0x116eedafu);
  // The bytes deflated, then inflated again.
  std::string original(1000, 'x');
  uLongf packedSize = compressBound(original.size());
  std::vector<Bytef> packed(packedSize);
  ASSERT_EQ(compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(original.data()),
                     original.size()), Z_OK);
  EXPECT_LT(packedSize, 100u);
  std::string unpacked(original.size(), '\0');
  uLongf unpackedSize = unpacked.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &unpackedSize, packed.data(), packedSize),
            Z_OK);
  EXPECT_EQ(unpacked, original);
}

// Debian's fixes, seen in what the patched functions do.

namespace {

DWORD WINAPI CombineWithANegativeLength(void* result) {
  *static_cast<uLong*>(result) = crc32_combine(0x12345678u, 0x9abcdef0u, -1);
  return 0;
}

}  // namespace

TEST(DebianPatches, ZlibCombinesNoChecksumOverANegativeLength) {
  // Without the fix the combination loops for ever; the thread that asks
  // for it is given ten seconds and, should it still run, left to the
  // process's end.
  static uLong result = 1;
  HANDLE thread = CreateThread(nullptr, 0, CombineWithANegativeLength, &result, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  DWORD waited = WaitForSingleObject(thread, 10000);
  CloseHandle(thread);
  ASSERT_EQ(waited, WAIT_OBJECT_0) << "crc32_combine did not return";
  EXPECT_EQ(result, 0u);
}

TEST(DebianPatches, GiflibWritesNoGraphicControlIntoAShorterBlock) {
  // A saved image whose graphic control block holds one byte: the four
  // bytes of a new control block do not fit, and none is written.
  unsigned char bytes[4] = {0x11, 0x22, 0x33, 0x44};
  ExtensionBlock block = {};
  block.ByteCount = 1;
  block.Bytes = bytes;
  block.Function = GRAPHICS_EXT_FUNC_CODE;
  SavedImage image = {};
  image.ExtensionBlockCount = 1;
  image.ExtensionBlocks = &block;
  GifFileType file = {};
  file.ImageCount = 1;
  file.SavedImages = &image;
  GraphicsControlBlock control = {};
  control.DisposalMode = DISPOSE_BACKGROUND;
  control.DelayTime = 0x0102;
  control.TransparentColor = 7;
  EXPECT_EQ(EGifGCBToSavedExtension(&control, &file, 0), GIF_ERROR);
  const unsigned char untouched[4] = {0x11, 0x22, 0x33, 0x44};
  EXPECT_EQ(std::memcmp(bytes, untouched, 4), 0);
}
