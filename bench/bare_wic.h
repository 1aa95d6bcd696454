// The Windows Imaging Component's decode of a whole picture into memory,
// with nothing of the program around it: the factory, the file's decoder,
// its first frame converted to 24-bit blue, green, red in one call. The
// baseline that the program's decoding through the same component is held
// to. COM is initialised by the caller.
#pragma once

#include <windows.h>

#include <initguid.h>
#include <wincodec.h>

#include <string>

#include "bench/bare_decode.h"

inline bool BareWicDecode(const char* path, BarePicture& picture) {
  IWICImagingFactory* factory = nullptr;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory1, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(&factory))))
    return false;
  const std::wstring wide(path, path + std::char_traits<char>::length(path));
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;
  UINT width = 0, height = 0;
  bool ok = SUCCEEDED(factory->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ,
                                                         WICDecodeMetadataCacheOnDemand, &decoder)) &&
            SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)) &&
            SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
            SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                            WICBitmapPaletteTypeCustom));
  if (ok) {
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    picture.pixels.resize(picture.rowBytes * height);
    ok = SUCCEEDED(converter->CopyPixels(nullptr, static_cast<UINT>(picture.rowBytes),
                                         static_cast<UINT>(picture.pixels.size()), picture.pixels.data()));
  }
  if (converter) converter->Release();
  if (frame) frame->Release();
  if (decoder) decoder->Release();
  factory->Release();
  return ok;
}
