#include "core/wallpaper/composed_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "core/pictures/decoder.h"
#include "core/platform/failure.h"
#include "core/wallpaper/bmp_canvas.h"
#include "core/wallpaper/placed_picture.h"
#include "core/wallpaper/wallpaper_file.h"

namespace {

// Ends the file's write when no monitor got a picture: the old file stays.
struct NothingToShow {};

// The rows of one monitor's picture, 24 bits at the monitor's width, each
// into the monitor's rectangle of the file, round the file's edges where
// the rectangle goes on there.
class MonitorRows : public RowSink {
 public:
  MonitorRows(BmpCanvas& canvas, const PlacedRect& place)
      : canvas_(canvas), place_(place), row_(static_cast<size_t>(place.width) * 3) {}

  uint8_t* Place(int) override { return row_.data(); }
  void Filled(int y) override { Put(y, row_.data()); }

  // Row y of the monitor (0 is its top), in any order.
  void Put(int y, const uint8_t* pixels) {
    const int fileRow = (place_.top + y) % canvas_.Size().height;
    const int beforeEdge = std::min(place_.width, canvas_.Size().width - place_.left);
    canvas_.Put(fileRow, place_.left, pixels, beforeEdge);
    canvas_.Put(fileRow, 0, pixels + static_cast<size_t>(beforeEdge) * 3, place_.width - beforeEdge);
  }

  // The whole rectangle in one colour.
  void Paint(const uint8_t colour[3]) {
    for (size_t x = 0; x < row_.size(); x += 3) std::memcpy(&row_[x], colour, 3);
    for (int y = 0; y < place_.height; ++y) Put(y, row_.data());
  }

 private:
  BmpCanvas& canvas_;
  PlacedRect place_;
  std::vector<uint8_t> row_;
};

// A picture tiled on a monitor: its rows at its own size repeated across
// and down from the monitor's top left, clipped to the monitor. Each row
// of the picture is made once at the monitor's width and written to every
// row of the monitor it shows on, so no row is held beyond the one.
class TiledRows : public RowSink {
 public:
  TiledRows(const PictureForm& picture, PictureSize monitor, MonitorRows& out)
      : picture_(picture), monitor_(monitor), out_(out), tiled_(static_cast<size_t>(monitor.width) * 3) {
    // Every index has a colour: those beyond the palette are black.
    if (picture_.bitsPerPixel == 8) picture_.palette.resize(256, PaletteColour{});
    row_.resize(static_cast<size_t>(picture_.width) * (picture_.bitsPerPixel == 8 ? 1 : 3));
  }

  uint8_t* Place(int) override { return row_.data(); }

  void Filled(int y) override {
    if (y >= monitor_.height || picture_.width <= 0 || picture_.height <= 0) return;
    const bool indexed = picture_.bitsPerPixel == 8;
    for (int x = 0; x < monitor_.width; ++x) {
      const size_t at = static_cast<size_t>(x % picture_.width);
      const uint8_t* pixel = indexed ? &picture_.palette[row_[at]].blue : &row_[at * 3];
      std::memcpy(&tiled_[static_cast<size_t>(x) * 3], pixel, 3);
    }
    for (int r = y; r < monitor_.height; r += picture_.height) out_.Put(r, tiled_.data());
  }

 private:
  PictureForm picture_;
  PictureSize monitor_;
  MonitorRows& out_;
  std::vector<uint8_t> row_;
  std::vector<uint8_t> tiled_;
};

// One composition: the candidates taken for each monitor are kept, so a
// second write of the file (beside the first, where that cannot be
// swapped in) shows the same pictures without asking for new ones.
class Composition {
 public:
  Composition(const std::vector<MonitorArea>& monitors, const MonitorPictures& pictures, Placement placement,
              ComposedSpread spread, COLORREF background)
      : layout_(LayoutOnFile(monitors, spread)),
        pictures_(pictures),
        placement_(placement == Placement::AsWindowsHas ? Placement::Fill : placement),
        background_(background),
        colour_{GetBValue(background), GetGValue(background), GetRValue(background)},
        shown_(monitors.size()),
        exhausted_(monitors.size(), false) {}

  bool HasArea() const { return layout_.file.width > 0 && layout_.file.height > 0; }

  void WriteTo(HANDLE file) {
    BmpCanvas canvas(file, layout_.file);
    for (int y = 0; y < layout_.file.height; ++y)
      for (const auto& [first, last] : UncoveredRuns(layout_, y)) canvas.Fill(y, first, colour_, last - first);
    bool any = false;
    for (size_t m = 0; m < layout_.monitors.size(); ++m) {
      const PlacedRect& place = layout_.monitors[m];
      if (place.width <= 0 || place.height <= 0) continue;
      if (ShowOn(canvas, m)) {
        any = true;
      } else {
        MonitorRows(canvas, place).Paint(colour_);
      }
    }
    if (!any) throw NothingToShow{};
    canvas.Finish();
  }

  std::vector<std::optional<std::string>> Shown() const { return shown_; }

 private:
  // The first candidate for the monitor that can be shown, drawn; false
  // when none is left.
  bool ShowOn(BmpCanvas& canvas, size_t monitor) {
    for (;;) {
      if (!shown_[monitor]) {
        if (exhausted_[monitor] || !pictures_.next) return false;
        shown_[monitor] = pictures_.next(monitor);
        if (!shown_[monitor]) {
          exhausted_[monitor] = true;
          return false;
        }
      }
      const std::string path = *shown_[monitor];
      const std::optional<Failure> failure = FailureOf([&] { Draw(canvas, layout_.monitors[monitor], path); });
      if (!failure) return true;
      if (!failure->OfPicture()) throw *failure;
      shown_[monitor].reset();
      if (pictures_.cannotShow) pictures_.cannotShow(monitor, path, *failure);
    }
  }

  void Draw(BmpCanvas& canvas, const PlacedRect& place, const std::string& path) {
    const std::unique_ptr<PictureDecoder> picture = OpenPicture(path, FormatToDecode(path));
    const PictureSize monitor = {place.width, place.height};
    MonitorRows rows(canvas, place);
    // Every picture in true colour: the file is one for all monitors.
    DecodeRequest request = {24, background_, {}};
    if (placement_ == Placement::Tile) {
      picture->StartDecode(request);
      TiledRows tiled(picture->Form(), monitor, rows);
      picture->FinishDecode(tiled);
      return;
    }
    // Decoded at the size of its rectangle on the monitor, where the
    // decoder can decode it smaller.
    request.atLeast = DecodeSizeFor(placement_, picture->OwnSize(), monitor);
    picture->StartDecode(request);
    PlacedRows placed(picture->Form(), placement_, monitor, background_, rows, picture->OwnSize());
    picture->FinishDecode(placed);
    placed.Finish();
  }

  ComposedLayout layout_;
  const MonitorPictures& pictures_;
  Placement placement_;
  COLORREF background_;
  uint8_t colour_[3];
  std::vector<std::optional<std::string>> shown_;
  std::vector<bool> exhausted_;
};

}  // namespace

ComposedInstall ComposeWallpaperFile(const std::vector<MonitorArea>& monitors, const MonitorPictures& pictures,
                                     const WallpaperFiles& files, Placement placement, ComposedSpread spread,
                                     COLORREF background) {
  Composition composition(monitors, pictures, placement, spread, background);
  ComposedInstall composed;
  composed.shown.resize(monitors.size());
  if (!composition.HasArea()) return composed;
  try {
    composed.file = WriteWallpaperFile(files, [&](HANDLE file) { composition.WriteTo(file); });
  } catch (const NothingToShow&) {
    // No file was swapped in: the old one stays, the temporary one is gone.
  }
  composed.shown = composition.Shown();
  return composed;
}
