#include "core/wallpaper/placement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Named(Placement placement) { return PlacementValue(placement); }

struct PlacementRow {
  Placement placement;
  const char* label;
  const char* value;
};

// The drop-down's order, its texts and the settings file's values.
const PlacementRow rows[] = {
    {Placement::AsWindowsHas, "Как задано в Windows", "windows"},
    {Placement::Fill, "Заполнение", "fill"},
    {Placement::Fit, "По размеру", "fit"},
    {Placement::Stretch, "Растянуть", "stretch"},
    {Placement::Centre, "По центру", "centre"},
    {Placement::Tile, "Замостить", "tile"},
    {Placement::Auto, "Авто", "auto"},
};

TEST(Placement, HasTheDropDownsTextsAndTheFilesValuesInTheListsOrder) {
  ASSERT_EQ(PlacementCount, 7);
  for (int i = 0; i < PlacementCount; ++i) {
    SCOPED_TRACE(rows[i].value);
    EXPECT_EQ(static_cast<int>(rows[i].placement), i);
    EXPECT_STREQ(PlacementLabel(rows[i].placement), rows[i].label);
    EXPECT_STREQ(PlacementValue(rows[i].placement), rows[i].value);
    EXPECT_EQ(ParsePlacement(rows[i].value), rows[i].placement);
  }
  // The texts are Windows-1251 bytes: "Авто".
  EXPECT_EQ(std::string(PlacementLabel(Placement::Auto)), std::string("\xC0\xE2\xF2\xEE"));
  EXPECT_STREQ(PlacementKey, "Placement");
}

TEST(Placement, ReadsAValueAsTheFilesValuesAreReadAndAnyOtherAsTheDefault) {
  const struct {
    const char* text;
    Placement expected;
  } cases[] = {
      {"FILL", Placement::Fill},
      {"  Fit\t", Placement::Fit},
      {"Centre ", Placement::Centre},
      {"\tAUTO", Placement::Auto},
      {"Windows", Placement::AsWindowsHas},
      {"", Placement::AsWindowsHas},
      {"   ", Placement::AsWindowsHas},
      {"center", Placement::AsWindowsHas},
      {"fil", Placement::AsWindowsHas},
      {"fill2", Placement::AsWindowsHas},
      {"fi ll", Placement::AsWindowsHas},
      {"3", Placement::AsWindowsHas},
      {"Заполнение", Placement::AsWindowsHas},
  };
  for (const auto& c : cases) EXPECT_EQ(Named(ParsePlacement(c.text)), Named(c.expected)) << "'" << c.text << "'";
}

// Exactly the 15 % rule, at its edges: (w / h) / (W / H) of 1.15 and 0.85
// fill, a pixel beyond fits.
TEST(AutoPlacement, FillsWithinFifteenPercentOfTheScreensShapeAndFitsOtherwise) {
  const struct {
    PictureSize picture, screen;
    Placement expected;
    const char* what;
  } cases[] = {
      {{115, 100}, {100, 100}, Placement::Fill, "1.15 on a square screen"},
      {{116, 100}, {100, 100}, Placement::Fit, "1.16"},
      {{85, 100}, {100, 100}, Placement::Fill, "0.85"},
      {{84, 100}, {100, 100}, Placement::Fit, "0.84"},
      {{920, 600}, {800, 600}, Placement::Fill, "1.15 on 4:3"},
      {{921, 600}, {800, 600}, Placement::Fit, "just over 1.15 on 4:3"},
      {{3000, 4000}, {800, 600}, Placement::Fit, "portrait on 4:3"},
      {{4000, 3000}, {800, 600}, Placement::Fill, "landscape 4:3 on 4:3"},
      {{6000, 4000}, {800, 600}, Placement::Fill, "landscape 3:2 on 4:3 (1.125)"},
      {{1000, 1000}, {800, 600}, Placement::Fit, "square on 4:3 (0.75)"},
      {{3000, 4000}, {1920, 1080}, Placement::Fit, "portrait on 16:9"},
      {{4000, 3000}, {1920, 1080}, Placement::Fit, "landscape 4:3 on 16:9 (0.75)"},
      {{6000, 4000}, {1920, 1080}, Placement::Fit, "landscape 3:2 on 16:9 (0.84375)"},
      {{1920, 1200}, {1920, 1080}, Placement::Fill, "16:10 on 16:9 (0.9)"},
      {{1920, 1080}, {1920, 1080}, Placement::Fill, "the screen's own shape"},
      {{1000, 1000}, {1920, 1080}, Placement::Fit, "square on 16:9"},
      {{65500, 65500}, {65500, 65500}, Placement::Fill, "the largest picture, no overflow"},
      {{65500, 1}, {1, 65500}, Placement::Fit, "the most unlike shapes, no overflow"},
      {{2147483647, 2147483647}, {2147483647, 2147483647}, Placement::Fill, "the largest sides an int holds"},
      {{2147483647, 1}, {1, 2147483647}, Placement::Fit, "the most unlike shapes an int holds"},
      {{2147483647, 1867377085}, {2147483647, 2147483647}, Placement::Fill, "just within 1.15, the largest sides"},
      {{2147483647, 1867377084}, {2147483647, 2147483647}, Placement::Fit, "just over 1.15, the largest sides"},
      {{0, 100}, {800, 600}, Placement::Fit, "a picture without area"},
      {{100, 100}, {800, 0}, Placement::Fit, "a screen without area"},
  };
  for (const auto& c : cases) EXPECT_EQ(Named(AutoPlacement(c.picture, c.screen)), Named(c.expected)) << c.what;
  EXPECT_EQ(Named(ResolvedPlacement(Placement::Auto, {3000, 4000}, {1920, 1080})), "fit");
  EXPECT_EQ(Named(ResolvedPlacement(Placement::Auto, {1920, 1080}, {1920, 1080})), "fill");
  for (const auto& row : rows) {
    if (row.placement != Placement::Auto) {
      EXPECT_EQ(Named(ResolvedPlacement(row.placement, {3000, 4000}, {1920, 1080})), row.value);
    }
  }
}

std::string StyleText(const std::optional<DesktopStyle>& style) {
  if (!style) return "nothing";
  return std::string(style->wallpaperStyle) + "/" + style->tileWallpaper;
}

TEST(DesktopStyleFor, GivesTheRegistryValuesWindowsDefinesForEachPlacement) {
  const PictureSize portrait{3000, 4000}, wide{1920, 1080};
  const struct {
    Placement placement;
    PictureSize picture;
    const char* expected;
  } cases[] = {
      {Placement::AsWindowsHas, portrait, "nothing"}, {Placement::Fill, portrait, "10/0"},
      {Placement::Fit, portrait, "6/0"},              {Placement::Stretch, portrait, "2/0"},
      {Placement::Centre, portrait, "0/0"},           {Placement::Tile, portrait, "0/1"},
      {Placement::Auto, portrait, "6/0"},             {Placement::Auto, wide, "10/0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StyleText(DesktopStyleFor(c.placement, c.picture, wide)), c.expected) << Named(c.placement);
}

std::string RectText(const std::optional<PlacedRect>& rect) {
  if (!rect) return "nothing";
  return std::to_string(rect->left) + "," + std::to_string(rect->top) + " " + std::to_string(rect->width) + "x" +
         std::to_string(rect->height) + (rect->tiled ? " tiled" : "");
}

TEST(PlacePicture, GivesTheRectangleEachPlacementDrawsThePictureInto) {
  const struct {
    Placement placement;
    PictureSize picture, screen;
    const char* expected;
  } cases[] = {
      // 8 x 6 screen, a 4 x 4 and a 4 x 8 picture.
      {Placement::Fill, {4, 4}, {8, 6}, "0,-1 8x8"},
      {Placement::Fit, {4, 4}, {8, 6}, "1,0 6x6"},
      {Placement::Fill, {4, 8}, {8, 6}, "0,-5 8x16"},
      {Placement::Fit, {4, 8}, {8, 6}, "2,0 3x6"},
      {Placement::Centre, {4, 4}, {8, 6}, "2,1 4x4"},
      {Placement::Centre, {4, 8}, {8, 6}, "2,-1 4x8"},
      {Placement::Stretch, {4, 8}, {8, 6}, "0,0 8x6"},
      {Placement::Tile, {4, 8}, {8, 6}, "0,0 4x8 tiled"},
      {Placement::AsWindowsHas, {4, 8}, {8, 6}, "nothing"},
      {Placement::Auto, {4, 4}, {8, 6}, "1,0 6x6"},  // 0.75: fit
      {Placement::Auto, {8, 5}, {8, 6}, "0,0 8x5"},  // 1.2: fit
      {Placement::Auto, {6, 5}, {8, 6}, "0,0 8x7"},  // 0.9: fill; 6.67 rows round to 7, the crop at the bottom
      // The odd pixel of room or crop goes to the right and the bottom.
      {Placement::Centre, {3, 3}, {8, 6}, "2,1 3x3"},
      {Placement::Centre, {11, 9}, {8, 6}, "-1,-1 11x9"},
      {Placement::Fit, {4, 3}, {9, 4}, "2,0 5x4"},  // 5.33 rounds down, room 4: 2 and 2
      {Placement::Fit, {2, 3}, {9, 4}, "3,0 3x4"},  // 2.67 rounds up, room 6
      {Placement::Fit, {1000, 10}, {8, 6}, "0,2 8x1"},  // 0.08 is still a row
      // A 6000 x 4000 photo on 1920 x 1080.
      {Placement::Fill, {6000, 4000}, {1920, 1080}, "0,-100 1920x1280"},
      {Placement::Fit, {6000, 4000}, {1920, 1080}, "150,0 1620x1080"},
      {Placement::Fit, {0, 4}, {8, 6}, "nothing"},
      {Placement::Fill, {4, 4}, {8, -6}, "nothing"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RectText(PlacePicture(c.placement, c.picture, c.screen)), c.expected)
        << Named(c.placement) << " " << c.picture.width << "x" << c.picture.height << " on " << c.screen.width
        << "x" << c.screen.height;
}

}  // namespace
