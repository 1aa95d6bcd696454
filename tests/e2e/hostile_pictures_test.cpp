// The window under hostile pictures: a few hundred damaged and hostile JPEG
// files in one list, each previewed and viewed full screen in one running
// window. Every one shows or gives its one box, nothing crashes or hangs,
// and the window afterwards still adds, saves and closes with the list whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "res/resource.h"
#include "support/damaged_jpegs.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"

namespace {

constexpr int kAddId = IDC_ADD, kSaveId = IDC_SAVE, kViewId = IDC_VIEW;

TEST(HostilePictures, EachShowsOrGivesOneBoxAndTheWindowGoesOn) {
  ProgramFolder folder;
  const std::vector<DamagedJpeg> corpus = DamagedJpegCorpus();
  std::vector<std::string> names;
  // Every other case of the corpus: enough kinds of damage, in CI's time.
  for (size_t i = 0; i < corpus.size(); i += 2)
    names.push_back(folder.AddFile("case" + std::to_string(1000 + i) + ".jpg", corpus[i].bytes));
  ASSERT_GE(names.size(), 300u);
  folder.WriteIni(SettingsText({.names = names, .shown = std::string(names.size(), '0')}));

  // Which cases fail is the decoder's to say: every box names a picture
  // that cannot be shown, counted case by case below.
  WindowRun run(folder, {.boxes = {AnyNumberOf(AnyPictureFailureBox())}});
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_EQ(run.ListRows().size(), names.size());

  int shown = 0, boxes = 0, doubleBoxes = 0, hangs = 0;
  for (size_t row = 0; row < names.size() && run.Running(); ++row) {
    const size_t before = run.Boxes().size();
    // A selection previews the picture; the view command is a deliberate
    // request, which tries a failed picture again.
    const bool previewed = run.SelectRow(static_cast<int>(row)) && run.Settle();
    const size_t afterPreview = run.Boxes().size();
    const bool viewed = run.Command(kViewId) && run.Settle();
    for (HWND viewer : AllTopLevelWindows(run.ProcessId(), "TViewMV"))
      if (IsWindowVisible(viewer)) PostMessageA(viewer, WM_CHAR, VK_ESCAPE, 0);
    const bool hidden = run.Settle();
    if (!previewed || !viewed || !hidden) {
      ++hangs;
      ADD_FAILURE() << run.ListRows()[row] << ": the window did not answer in time";
      break;
    }
    const size_t previewBoxes = afterPreview - before, viewBoxes = run.Boxes().size() - afterPreview;
    if (previewBoxes == 0) ++shown;
    boxes += static_cast<int>(previewBoxes + viewBoxes);
    if (previewBoxes > 1 || viewBoxes > 1) {
      ++doubleBoxes;
      ADD_FAILURE() << run.ListRows()[row] << ": " << previewBoxes << " boxes at the preview, " << viewBoxes
                    << " at the view";
    }
    // A picture that fails in the preview fails in the viewer too, and one
    // that shows there shows full screen.
    EXPECT_EQ(previewBoxes, viewBoxes) << run.ListRows()[row];
  }
  const bool crashed = !run.Running();
  EXPECT_FALSE(crashed);
  for (const BoxSeen& box : run.Boxes()) {
    EXPECT_EQ(box.caption, "Murivo");
    EXPECT_EQ(box.text.rfind(kPictureFailureHead + folder.Path(), 0), 0u) << box.text;
  }
  std::printf("hostile pictures: %zu cases, %d shown, %d boxes, %d cases with more than one box per attempt, "
              "%d crashes, %d hangs\n",
              names.size(), shown, boxes, doubleBoxes, crashed ? 1 : 0, hangs);
  // Both outcomes occur: the corpus reaches the decoder's recovery as well
  // as its failures.
  EXPECT_GT(shown, 50);
  EXPECT_GT(boxes, 50);
  ASSERT_FALSE(crashed);

  // The window still adds, saves and closes with the whole list.
  const std::string added = folder.CopyFixture("colour.jpg");
  run.SetPathText(added);
  ASSERT_TRUE(run.Press(kAddId));
  ASSERT_TRUE(run.Press(kSaveId));
  EXPECT_EQ(run.Close(), 0u);
  const std::string saved = folder.ReadIni();
  EXPECT_NE(saved.find("Count=" + std::to_string(names.size() + 1) + "\r\n"), std::string::npos);
  for (const std::string& name : names) EXPECT_NE(saved.find("=" + name + "\r\n"), std::string::npos) << name;
  EXPECT_NE(saved.find("=" + added + "\r\n"), std::string::npos);
}

}  // namespace
