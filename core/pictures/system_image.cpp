#include "core/pictures/system_image.h"

#include <windows.h>

#include <initguid.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/pictures/exif_orientation.h"
#include "core/platform/failure.h"
#include "core/platform/display_text.h"
#include "core/platform/plain_text.h"
#include "core/platform/system_library.h"
#include "core/platform/system_seam.h"
#include "core/platform/win_handles.h"

namespace {

// The largest side a picture may have, as for every format.
constexpr UINT MaxSide = 65500;

// A property's value, cleared when the owner goes.
class PropertyValue {
 public:
  PropertyValue() { PropVariantInit(&value_); }
  PropertyValue(const PropertyValue&) = delete;
  PropertyValue& operator=(const PropertyValue&) = delete;
  ~PropertyValue() {
    static const auto clear = SystemFunction<decltype(&PropVariantClear)>("ole32.dll", "PropVariantClear");
    if (clear) clear(&value_);
  }
  PROPVARIANT* Get() { return &value_; }

 private:
  PROPVARIANT value_;
};

// The orientation the frame's metadata names (1 to 8), by the name the
// component's policy gives it, else by the TIFF tag of a TIFF-like file;
// 1 where it names none or a value out of range.
int OrientationOf(IWICBitmapFrameDecode* frame) {
  ComPtr<IWICMetadataQueryReader> reader;
  if (FAILED(frame->GetMetadataQueryReader(reader.Put())) || !reader) return OrientationUpright;
  for (const wchar_t* name : {L"System.Photo.Orientation", L"/ifd/{ushort=274}"}) {
    PropertyValue value;
    if (FAILED(reader->GetMetadataByName(name, value.Get()))) continue;
    const PROPVARIANT& v = *value.Get();
    const int orientation = v.vt == VT_UI2 ? v.uiVal : v.vt == VT_UI4 ? static_cast<int>(v.ulVal) : 0;
    if (orientation >= 1 && orientation <= 8) return orientation;
  }
  return OrientationUpright;
}

// Why the component's failure means the picture cannot be shown: no
// component or no codec for the format is a format not supported; a file
// the system cannot open or read, one that cannot be opened; memory the
// codec cannot find, a picture too large; any other refusal of the data,
// a damaged picture.
PictureProblem ProblemOf(HRESULT result) {
  switch (result) {
    case WINCODEC_ERR_COMPONENTNOTFOUND:
    case WINCODEC_ERR_UNKNOWNIMAGEFORMAT:
    case WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT:
    case WINCODEC_ERR_UNSUPPORTEDOPERATION:
    case REGDB_E_CLASSNOTREG:
    case CO_E_NOTINITIALIZED:
    case E_NOINTERFACE: return PictureProblem::UnsupportedFormat;
    case E_OUTOFMEMORY: return PictureProblem::TooLarge;
    default: break;
  }
  if (HRESULT_FACILITY(result) == FACILITY_WIN32 && result != HRESULT_FROM_WIN32(ERROR_HANDLE_EOF))
    return PictureProblem::CannotOpen;
  return PictureProblem::Damaged;
}

// "0x88982F50": the component's code as its documentation writes it.
// A pixel format of no transparency and at most 8 bits a channel, which
// every converter takes to 24 bits: its pixels come as they are, with no
// alpha to lay over the desktop's colour. Palettes may hold transparent
// colours, and deeper formats go the way every converter takes (Wine's
// does not make 24 bits of 16 a channel).
bool Opaque(const WICPixelFormatGUID& format) {
  for (const GUID* opaque :
       {&GUID_WICPixelFormatBlackWhite, &GUID_WICPixelFormat2bppGray, &GUID_WICPixelFormat4bppGray,
        &GUID_WICPixelFormat8bppGray, &GUID_WICPixelFormat16bppBGR555, &GUID_WICPixelFormat16bppBGR565,
        &GUID_WICPixelFormat24bppBGR, &GUID_WICPixelFormat24bppRGB, &GUID_WICPixelFormat32bppBGR,
        &GUID_WICPixelFormat32bppRGB, &GUID_WICPixelFormat32bppCMYK})
    if (IsEqualGUID(format, *opaque)) return true;
  return false;
}

std::string Hex(HRESULT result) {
  std::string text = "0x";
  const auto code = static_cast<uint32_t>(result);
  for (int shift = 28; shift >= 0; shift -= 4) text += "0123456789ABCDEF"[(code >> shift) & 0xF];
  return text;
}

}  // namespace

// COM on this thread and the component's objects of one picture, released
// before COM is.
struct SystemImage::Session {
  ComApartment apartment;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
};

SystemImage::SystemImage() = default;
SystemImage::~SystemImage() = default;

void SystemImage::Fail(HRESULT result) const {
  const PictureProblem problem = ProblemOf(result);
  ThrowSystemFormatFailure(FailureKind::InvalidGraphic, std::string(PictureFormatName(format_)) + " error: " + Hex(result),
                           problem, PictureFormatName(format_),
                           problem == PictureProblem::UnsupportedFormat ? SystemExtensionName(format_) : "");
}

void SystemImage::LoadFromFile(const std::string& path, PictureFormat format) {
  format_ = format;
  session_.reset();
  started_ = false;
  auto session = std::make_unique<Session>();
  HRESULT hr = CreateImagingFactory(session->factory.Put());
  if (FAILED(hr)) Fail(hr);
  const std::wstring widePath = PathText(path);
  hr = session->factory->CreateDecoderFromFilename(widePath.c_str(), nullptr, GENERIC_READ,
                                                   WICDecodeMetadataCacheOnDemand, session->decoder.Put());
  if (FAILED(hr)) Fail(hr);
  // A file of several pages or pictures (a fax, an icon of several sizes)
  // shows its first.
  hr = session->decoder->GetFrame(0, session->frame.Put());
  if (FAILED(hr)) Fail(hr);
  UINT width = 0, height = 0;
  hr = session->frame->GetSize(&width, &height);
  if (FAILED(hr)) Fail(hr);
  if (width == 0 || height == 0) Fail(WINCODEC_ERR_BADIMAGE);
  if (width > MaxSide || height > MaxSide) Fail(E_OUTOFMEMORY);
  stored_ = PictureForm{static_cast<int>(width), static_cast<int>(height), 24, {}};
  orientation_ = OrientationOf(session->frame.Get());
  form_ = OrientedForm(stored_, orientation_);
  session_ = std::move(session);
}

void SystemImage::StartDecode(COLORREF background) {
  started_ = false;
  if (!session_) Fail(WINCODEC_ERR_NOTINITIALIZED);
  const uint64_t width = static_cast<unsigned>(stored_.width), height = static_cast<unsigned>(stored_.height);
  const uint64_t pictureBytes = TrueColourBytes(width, height);
  const uint64_t heldBytes = OrientationSwapsSides(orientation_) ? width * height * 3 : 0;
  if (pictureBytes > MaxDecodeMemory || heldBytes > MaxDecodeMemory - pictureBytes) Fail(E_OUTOFMEMORY);
  // A picture of no transparency converted to blue, green, red; any other
  // to blue, green, red and straight alpha, which is then laid over the
  // desktop's colour.
  // A converter that refuses the first goes the second way.
  WICPixelFormatGUID source = GUID_WICPixelFormatDontCare;
  const bool opaque = SUCCEEDED(session_->frame->GetPixelFormat(&source)) && Opaque(source);
  const auto convert = [&](const WICPixelFormatGUID& target) {
    const HRESULT made = session_->factory->CreateFormatConverter(session_->converter.Put());
    if (FAILED(made)) return made;
    return session_->converter->Initialize(session_->frame.Get(), target, WICBitmapDitherTypeNone, nullptr, 0.0,
                                           WICBitmapPaletteTypeCustom);
  };
  opaque_ = opaque && SUCCEEDED(convert(GUID_WICPixelFormat24bppBGR));
  if (!opaque_)
    if (const HRESULT hr = convert(GUID_WICPixelFormat32bppBGRA); FAILED(hr)) Fail(hr);
  background_ = background;
  started_ = true;
}

void SystemImage::FinishDecode(RowSink& sink) {
  if (!started_) Fail(WINCODEC_ERR_NOTINITIALIZED);
  started_ = false;
  const int width = stored_.width, height = stored_.height;
  const UINT stride = opaque_ ? (static_cast<UINT>(width) * 3 + 3) / 4 * 4 : static_cast<UINT>(width) * 4;
  const int stripRows = static_cast<int>(std::max<size_t>(1, StripBytes / stride));
  std::vector<uint8_t> strip(static_cast<size_t>(stride) * static_cast<size_t>(std::min(stripRows, height)));
  // The rows as stored go to sink turned upright; an upright picture's go
  // to sink themselves.
  std::optional<OrientedRows> turned;
  if (orientation_ != OrientationUpright) turned.emplace(sink, stored_, orientation_);
  RowSink& rows = turned ? static_cast<RowSink&>(*turned) : sink;
  for (int top = 0; top < height; top += stripRows) {
    const int count = std::min(stripRows, height - top);
    const WICRect rect = {0, top, width, count};
    const HRESULT hr = session_->converter->CopyPixels(&rect, stride, stride * static_cast<UINT>(count), strip.data());
    if (FAILED(hr)) Fail(hr);
    for (int i = 0; i < count; ++i) {
      const uint8_t* row = strip.data() + static_cast<size_t>(i) * stride;
      uint8_t* place = rows.Place(top + i);
      if (opaque_)
        std::memcpy(place, row, static_cast<size_t>(width) * 3);
      else
        BlendRowOver(row, place, width, background_);
      rows.Filled(top + i);
    }
  }
}

std::string SystemExtensionName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Heif: return "Расширения для изображений HEIF";
    case PictureFormat::Avif: return "Расширение AV1";
    default: return "";
  }
}

std::vector<std::string> SystemPictureExtensions() {
  std::vector<std::string> found;
  ComApartment apartment;
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(CreateImagingFactory(factory.Put()))) return found;
  ComPtr<IEnumUnknown> components;
  if (FAILED(factory->CreateComponentEnumerator(WICDecoder, WICComponentEnumerateDefault, components.Put())) ||
      !components)
    return found;
  for (;;) {
    ComPtr<IUnknown> component;
    ULONG got = 0;
    if (components->Next(1, component.Put(), &got) != S_OK || got != 1) break;
    ComPtr<IWICBitmapDecoderInfo> info;
    if (FAILED(component->QueryInterface(IID_IWICBitmapDecoderInfo, reinterpret_cast<void**>(info.Put())))) continue;
    UINT length = 0;
    if (FAILED(info->GetFileExtensions(0, nullptr, &length)) || length == 0) continue;
    std::wstring names(length, L'\0');
    if (FAILED(info->GetFileExtensions(length, names.data(), &length))) continue;
    names.resize(wcsnlen(names.c_str(), names.size()));
    // ".tiff,.tif" (Wine parts them by semicolons): ASCII names after
    // their dot.
    size_t start = 0;
    while (start <= names.size()) {
      const size_t end = std::min(names.find_first_of(L",;", start), names.size());
      std::string name;
      for (size_t i = start; i < end; ++i) {
        const wchar_t c = names[i];
        if (c == L' ') continue;
        if (c > 0x7F) {
          name.clear();
          break;
        }
        name += static_cast<char>(c);
      }
      name = text::LowerAscii(name);
      if (name.size() > 1 && name[0] == '.' && std::find(found.begin(), found.end(), name) == found.end())
        found.push_back(name);
      start = end + 1;
    }
  }
  return found;
}
