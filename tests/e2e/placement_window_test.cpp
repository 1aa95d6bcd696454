// The settings dialog's drop-down lists in the real window, the placement
// and the interval's unit: chosen with real clicks and keys, kept in the
// settings file, shown again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "support/bmp_reference.h"
#include "support/murivo_driver.h"
#include "support/run_keys.h"
#include "support/screen.h"
#include "support/test_groups.h"
#include "ui/preview_box.h"

namespace {

const char kSettingsCaption[] = "Установки программы";

HWND WaitForSettings(WindowRun& run) {
  HWND found = nullptr;
  run.WaitUntil(
      [&] {
        for (HWND window : run.Windows("#32770"))
          if (WindowTextOf(window) == kSettingsCaption) found = window;
        return found != nullptr;
      },
      10000);
  return found;
}

HWND OpenSettings(WindowRun& run) {
  EXPECT_TRUE(ClickOn(run.Control(IDC_SETTINGS)));
  HWND dialog = WaitForSettings(run);
  EXPECT_NE(dialog, nullptr) << "the settings dialog did not open";
  return dialog;
}

bool WaitGone(WindowRun& run, HWND dialog) {
  return run.WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 10000);
}

LRESULT Sent(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 5000, &result);
  return static_cast<LRESULT>(result);
}

// The rows of another process's drop-down list as it shows them, read as
// UTF-16 (its window text, for another process, is only the one it was
// made with).
std::vector<std::string> DropDownRows(HWND list) {
  std::vector<std::string> rows;
  const LRESULT count = Sent(list, CB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring text(static_cast<size_t>(Sent(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i))) + 1, L'\0');
    text.resize(static_cast<size_t>(
        Sent(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()))));
    rows.push_back(Utf8(text));
  }
  return rows;
}

// The user drops the list with a click, presses the keys and takes the
// row with Enter; true once the list has closed on that row.
bool ChooseWithKeys(WindowRun& run, HWND list, const std::string& keys, LRESULT row) {
  if (!ClickOn(list) || !run.WaitUntil([&] { return Sent(list, CB_GETDROPPEDSTATE) != 0; }, 5000)) return false;
  if (!RealInput("key --clearmodifiers --delay 50 " + keys + " Return")) return false;
  return run.WaitUntil([&] { return Sent(list, CB_GETDROPPEDSTATE) == 0 && Sent(list, CB_GETCURSEL) == row; }, 5000);
}

}  // namespace

// Each drop-down list of the dialog, the placement's and the interval's
// unit: its texts read from the screen under code page 1251 and 1252, the
// default selected in a file without the key; a choice made with the
// mouse and the keys kept at OK as the key after the entries, and
// selected when the dialog opens again; the default chosen again, the key
// goes.
GROUPED_TEST(kAlsoUnderCodePage1252, DropDownListsInTheSettingsWindow, ListTheChoicesKeepTheOneChosenAndShowItAgain) {
  const struct {
    const char* name;
    int id;
    std::vector<std::string> rows;
    const char* keys;  // from the default to the choice
    LRESULT chosen;
    const char* back;  // from the choice to the default
    std::string key;
  } cases[] = {
      {"placement", IDC_PLACEMENT,
       {Utf8(L"Как задано в Windows"), Utf8(L"Заполнение"), Utf8(L"По размеру"), Utf8(L"Растянуть"),
        Utf8(L"По центру"), Utf8(L"Замостить"), Utf8(L"Авто")},
       "Down Down", 2, "Up Up", "Placement=fit\r\n"},
      {"unit", IDC_INTERVAL_UNIT, {Utf8(L"дней"), Utf8(L"часов"), Utf8(L"минут")}, "Down", 1, "Up",
       "IntervalUnit=hours\r\n"},
  };
  RunKeysKept runKeys;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder;
    folder.WriteIni(SettingsText({.frequence = 4}));
    WindowRun run(folder);
    ASSERT_TRUE(run.WaitUntilReady());
    HWND dialog = OpenSettings(run);
    ASSERT_NE(dialog, nullptr);
    HWND list = GetDlgItem(dialog, c.id);
    ASSERT_NE(list, nullptr);
    if (c.id == IDC_PLACEMENT) EXPECT_EQ(Utf8(ShownText(GetWindow(list, GW_HWNDPREV))), Utf8(L"Расположение:"));
    EXPECT_EQ(DropDownRows(list), c.rows);
    EXPECT_EQ(Sent(list, CB_GETCURSEL), 0);

    // The list drops at the click; the keys move down, Enter takes the
    // choice.
    ASSERT_TRUE(ChooseWithKeys(run, list, c.keys, c.chosen));
    ASSERT_TRUE(ClickOn(GetDlgItem(dialog, IDC_SETTINGS_OK)));
    ASSERT_TRUE(WaitGone(run, dialog));
    EXPECT_EQ(folder.ReadIni(), SettingsText({.frequence = 4}) + c.key);

    dialog = OpenSettings(run);
    ASSERT_NE(dialog, nullptr);
    list = GetDlgItem(dialog, c.id);
    EXPECT_EQ(Sent(list, CB_GETCURSEL), c.chosen) << "the choice kept shows again";
    ASSERT_TRUE(ChooseWithKeys(run, list, c.back, 0));
    ASSERT_TRUE(ClickOn(GetDlgItem(dialog, IDC_SETTINGS_OK)));
    ASSERT_TRUE(WaitGone(run, dialog));
    EXPECT_EQ(folder.ReadIni(), SettingsText({.frequence = 4}));
    EXPECT_EQ(run.Close(), 0u);
    EXPECT_TRUE(run.Boxes().empty());
  }
}

namespace {

constexpr Rgb kPictureColour = {220, 160, 40};

Rgb DesktopColour() {
  const COLORREF colour = GetSysColor(COLOR_BACKGROUND);
  return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// Each row of an area of the screen: 'p' all the picture's colour, 'd' all
// the desktop's, '?' anything else.
std::string RowKinds(const Pixels& shot, int left, int top, int width, int height) {
  std::string kinds;
  for (int y = top; y < top + height; ++y) {
    char kind = 0;
    for (int x = left; x < left + width && kind != '?'; ++x) {
      const Rgb& at = shot.At(x, y);
      const char here = at == kPictureColour ? 'p' : at == DesktopColour() ? 'd' : '?';
      kind = kind == 0 || kind == here ? here : '?';
    }
    kinds += kind;
  }
  return kinds;
}

// Rows of kinds, written out: first count of 'd', then 'p', then 'd'.
std::string Bands(int desktopAbove, int picture, int desktopBelow) {
  return std::string(static_cast<size_t>(desktopAbove), 'd') + std::string(static_cast<size_t>(picture), 'p') +
         std::string(static_cast<size_t>(desktopBelow), 'd');
}

// Screenshots until the rows come as expected; the last rows seen.
std::string WaitForRows(WindowRun& run, const std::string& expected,
                        const std::function<std::string(const Pixels&)>& rows) {
  std::string last;
  run.WaitUntil(
      [&] {
        last = rows(CaptureScreen());
        return last == expected;
      },
      5000);
  return last;
}

}  // namespace

// A picture of 90 x 10 on the 4:3 screen of 1024 x 768: fitted, it is a
// band 1024 x 114 from row 327, the desktop's colour above and below. The
// preview's 200 x 150 is the screen's shape at its scale, the band there
// rows 63 to 85; the viewer is the screen itself. With the system's own
// setting the preview is the picture stretched over the whole box, until
// the settings choose the fit.
GROUPED_TEST(kRunsAlone, PlacementInThePreview, ShowsThePictureFittedWithTheDesktopRoundIt) {
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  constexpr int kX = PreviewPicture.left, kY = PreviewPicture.top;
  constexpr int kW = PreviewPicture.right - PreviewPicture.left, kH = PreviewPicture.bottom - PreviewPicture.top;
  ASSERT_EQ(kW, 200);
  ASSERT_EQ(kH, 150);
  RunKeysKept runKeys;
  ProgramFolder folder;
  const std::string picture = folder.AddFile("wide.bmp", FlatBmpFile(90, 10, 220, 160, 40));
  for (const char* placement : {"", "fit"}) {
    SCOPED_TRACE(placement);
    const std::string key = *placement ? std::string("Placement=") + placement + "\r\n" : "";
    folder.WriteIni(SettingsText({.names = {picture}, .shown = "0"}) + key);
    WindowRun run(folder);
    ASSERT_TRUE(run.WaitUntilReady());
    ASSERT_TRUE(run.SelectRow(0));
    POINT origin = {0, 0};
    ClientToScreen(run.MainWindow(), &origin);
    const std::string preview = *placement ? Bands(63, 23, 64) : std::string(kH, 'p');
    EXPECT_EQ(WaitForRows(run, preview,
                          [&](const Pixels& shot) { return RowKinds(shot, origin.x + kX, origin.y + kY, kW, kH); }),
              preview);
    if (!*placement) {
      // Chosen in the settings, the placement shows in the preview at once
      // (the dialog covers none of it).
      HWND dialog = OpenSettings(run);
      ASSERT_NE(dialog, nullptr);
      HWND list = GetDlgItem(dialog, IDC_PLACEMENT);
      ASSERT_TRUE(ClickOn(list));
      ASSERT_TRUE(run.WaitUntil([&] { return Sent(list, CB_GETDROPPEDSTATE) != 0; }, 5000));
      ASSERT_TRUE(RealInput("key --clearmodifiers --delay 50 Down Down Return"));
      ASSERT_TRUE(run.WaitUntil([&] { return Sent(list, CB_GETCURSEL) == 2; }, 5000));
      ASSERT_TRUE(ClickOn(GetDlgItem(dialog, IDC_SETTINGS_OK)));
      ASSERT_TRUE(WaitGone(run, dialog));
      const std::string fitted = Bands(63, 23, 64);
      EXPECT_EQ(WaitForRows(run, fitted,
                            [&](const Pixels& shot) { return RowKinds(shot, origin.x + kX, origin.y + kY, kW, kH); }),
                fitted);
    } else {
      ASSERT_TRUE(run.Press(IDC_VIEW));
      const std::string viewer = Bands(327, 114, 327);
      EXPECT_EQ(WaitForRows(run, viewer, [&](const Pixels& shot) { return RowKinds(shot, 0, 0, 1024, 768); }),
                viewer);
      ASSERT_TRUE(RealInput("key Escape"));
    }
    EXPECT_EQ(run.Close(), 0u);
    EXPECT_TRUE(run.Boxes().empty());
  }
}
