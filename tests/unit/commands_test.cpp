#include "ui/commands.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rotation_state.h"
#include "support/list_box.h"
#include "support/temp_folder.h"

namespace {

std::vector<std::string> NamesInUse() {
  return std::vector<std::string>(State.Names + 1, State.Names + 1 + State.Count);
}

// Every add leaves Names exactly as reading the whole list would: the
// rows in order, whether Names followed the list before (it goes in at its
// row) or still held the settings file's order (it is read again).
TEST(AddPicture, LeavesNamesEqualToTheListsRows) {
  ResetRotationState();
  TestListBox list;
  TempFolder folder;
  // Listed as the settings file had them, out of the list's order.
  for (const char* name : {"m.jpg", "C.jpg", "x.bmp"}) {
    WriteBytes(folder / name, "x");
    State.Names[++State.Count] = folder / name;
    ListAddString(folder / name);
  }
  ASSERT_NE(NamesInUse(), list.Rows());

  std::vector<std::string> added;
  for (int i = 0; i < 40; ++i) {  // scattered over the sorted list: first, last, between
    const std::string name = std::string(1, static_cast<char>("aZbYcX"[i % 6])) + std::to_string((i * 37) % 101) +
                             (i % 3 ? ".jpg" : ".JPG");
    WriteBytes(folder / name, "x");
    AddPicture(folder / name, false);
    ASSERT_EQ(NamesInUse(), list.Rows()) << "after adding " << name;
    EXPECT_EQ(ListGetText(ListGetCurSel()), folder / name);
  }
  EXPECT_EQ(State.Count, 43);

  // A delete reads the list again; later adds go on from there.
  ListDeleteString(5);
  SyncNamesFromList();
  WriteBytes(folder / "0.jpg", "x");
  AddPicture(folder / "0.jpg", false);
  EXPECT_EQ(NamesInUse(), list.Rows());
  // A duplicate in other Latin capitals changes nothing.
  AddPicture(folder / "M.JPG", false);
  EXPECT_EQ(NamesInUse(), list.Rows());
  EXPECT_EQ(State.Count, 43);
}

}  // namespace
