// Pictures whose files carry far more than their pixels: PNG text,
// suggested palettes and chunks of no known kind, a WebP picture's colour
// profile and metadata, a GIF picture's comment. The program uses none of
// it: each becomes the wallpaper in the memory its pixels need, whatever
// the rest of the file holds.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/container_bytes.h"
#include "support/fixtures.h"
#include "support/murivo_driver.h"
#include "support/whole_files.h"
#include "support/window_less_runs.h"

namespace {

constexpr uint32_t kMegabyte = 1u << 20;

// A black true-colour PNG picture of 16 x 16 pixels with `extra` between
// its header and its data.
std::string SmallPngWith(const std::string& extra) { return MakePng(16, 16, 8, 2, Deflated(ZeroRows(48, 16)), extra); }

// `count` chunks of one kind, each of about `bytes` bytes, made by `data`
// from the chunk's number.
std::string PngChunks(const std::string& type, int count, const std::function<std::string(int)>& data) {
  std::string chunks;
  for (int k = 0; k < count; ++k) chunks += PngChunk(type, data(k));
  return chunks;
}

// A suggested palette named by its number, of 8-bit samples: 6 bytes an
// entry.
std::string SuggestedPalette(int k, uint32_t bytes) {
  return "palette " + std::to_string(k) + std::string(1, '\0') + '\x08' + std::string(bytes / 6 * 6, '\x11');
}

std::string Text(const std::string& keyword, uint32_t bytes) { return keyword + std::string(1, '\0') + std::string(bytes, 't'); }

// The fixture's lossy WebP picture (a plain "VP8 " chunk) in the extended
// form, with chunks before and after its bitstream and their flags set.
std::string ExtendedWebp(uint8_t flags, const std::string& before, const std::string& after) {
  const std::string simple = ReadBytes(FixturePath("formats\\webp_lossy.webp"));
  EXPECT_EQ(simple.substr(12, 4), "VP8 ");
  const std::string bitstream = simple.substr(12);
  // 64 x 48 pixels: the canvas's width and height less one.
  const std::string header = std::string(1, static_cast<char>(flags)) + std::string(3, '\0') +
                             LittleEndian(63, 3) + LittleEndian(47, 3);
  return Riff(RiffChunk("VP8X", header) + before + bitstream + after);
}

// The fixture's still GIF picture with a comment extension of `bytes`
// bytes, in sub-blocks of 255, before its picture.
std::string GifWithComment(uint32_t bytes) {
  const std::string gif = ReadBytes(FixturePath("formats\\gif_still.gif"));
  const uint8_t packed = static_cast<uint8_t>(gif[10]);
  const size_t start = 13 + ((packed & 0x80) ? 3u << ((packed & 7) + 1) : 0);
  std::string comment = "\x21\xFE";
  comment.reserve(bytes + bytes / 255 + 4);
  for (uint32_t left = bytes; left > 0;) {
    const uint32_t block = left < 255 ? left : 255;
    comment += static_cast<char>(block);
    comment.append(block, 'c');
    left -= block;
  }
  comment += '\0';
  return gif.substr(0, start) + comment + gif.substr(start);
}

TEST(FaultSuite, WhatAPictureCarriesBesideItsPixelsCostsNoMemory) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const struct {
    const char* name;
    const char* file;
    std::function<std::string()> bytes;
  } cases[] = {
      {"a PNG picture with 12 suggested palettes of 7 MB", "palettes.png",
       [] { return SmallPngWith(PngChunks("sPLT", 12, [](int k) { return SuggestedPalette(k, 7 * kMegabyte); })); }},
      {"a PNG picture with a text of 100 MB", "text.png",
       [] { return SmallPngWith(PngChunk("tEXt", Text("Comment", 100 * kMegabyte))); }},
      {"a PNG picture with 400 texts of 256 KB", "texts.png",
       [] { return SmallPngWith(PngChunks("tEXt", 400, [](int) { return Text("Comment", 256 * 1024); })); }},
      {"a PNG picture with 400 international texts of 256 KB", "itexts.png",
       [] {
         return SmallPngWith(PngChunks("iTXt", 400, [](int) {
           return "Comment" + std::string(5, '\0') + std::string(256 * 1024, 't');
         }));
       }},
      {"a PNG picture with 12 chunks of no known kind of 7 MB", "private.png",
       [] { return SmallPngWith(PngChunks("prIv", 12, [](int) { return std::string(7 * kMegabyte, 'p'); })); }},
      {"a WebP picture with a colour profile of 80 MB", "profile.webp",
       [] { return ExtendedWebp(0x20, RiffChunk("ICCP", std::string(80 * kMegabyte, 'i')), ""); }},
      {"a WebP picture with Exif and XMP data of 40 MB each", "metadata.webp",
       [] {
         return ExtendedWebp(0x0C, "",
                             RiffChunk("EXIF", std::string(40 * kMegabyte, 'e')) +
                                 RiffChunk("XMP ", std::string(40 * kMegabyte, 'x')));
       }},
      {"a GIF picture with a comment of 80 MB", "comment.gif", [] { return GifWithComment(80 * kMegabyte); }},
  };
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++tried;
    KeepOnly(folder, {});
    const std::string picture = folder.AddFile(c.file, c.bytes());
    folder.WriteIni(SettingsText({.frequence = 0, .lastChange = 0, .names = {picture}, .shown = "0"}));
    const Ended ended = RunOnce(folder.Path(), "-now", AnswerNo);
    hangs += ended.hangs;
    crashes += !EndedInItsOwnWay(ended);
    EXPECT_EQ(ended.exitCode, 0u);
    for (const BoxSeen& box : ended.boxes) ADD_FAILURE() << box.text;
    const bool bounded = UsedBoundedMemory(ended, c.name);
    const bool shown = WholeBitmap(ReadBytes(folder.WallpaperPath())) &&
                       ReadWallpaperSetting() == StringValue(folder.WallpaperPath());
    EXPECT_TRUE(shown);
    lost += !(bounded && shown);
    RemoveFile(picture);
  }
  PrintFigures("what a picture carries beside its pixels", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

}  // namespace
