// Never run: a program that calls what a decoder takes from each picture
// library (PNG from memory, GIF through a reader, WebP with its worker
// thread and the demuxer's first frame), so that the check of the
// executable's imports sees what these libraries bring into Murivo.exe.
#include <gif_lib.h>
#include <png.h>
#include <webp/decode.h>
#include <webp/demux.h>
#include <windows.h>

#include <cstring>

namespace {

const char* data = "";
size_t size = 0;

int ReadBytes(GifFileType*, GifByteType* into, int count) {
  std::memcpy(into, data, count);
  return count;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  data = commandLine;
  size = std::strlen(commandLine);
  unsigned char pixels[16];

  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, data, size)) {
    png.format = PNG_FORMAT_BGR;
    png_image_finish_read(&png, nullptr, pixels, 0, nullptr);
  }

  int error = 0;
  if (GifFileType* gif = DGifOpen(nullptr, ReadBytes, &error)) {
    DGifSlurp(gif);
    DGifCloseFile(gif, &error);
  }

  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data);
  WebPDecoderConfig config;
  WebPInitDecoderConfig(&config);
  config.options.use_threads = 1;
  WebPDecode(bytes, size, &config);
  WebPFreeDecBuffer(&config.output);
  WebPData whole = {bytes, size};
  if (WebPDemuxer* demuxer = WebPDemux(&whole)) {
    WebPIterator frame;
    if (WebPDemuxGetFrame(demuxer, 1, &frame)) {
      WebPDecodeBGRInto(frame.fragment.bytes, frame.fragment.size, pixels, sizeof pixels, 12);
      WebPDemuxReleaseIterator(&frame);
    }
    WebPDemuxDelete(demuxer);
  }
  return pixels[0];
}
