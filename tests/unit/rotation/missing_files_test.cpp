#include "core/rotation/missing_files.h"

#include <gtest/gtest.h>

#include "core/rotation/session.h"
#include "support/asked_questions.h"
#include "support/held_pictures.h"
#include "support/program_boxes.h"
#include "support/temp_folder.h"

namespace {


class MissingFiles : public ::testing::Test {
 protected:
  // Fills the list; present[i] says whether picture i exists.
  void Fill(const std::vector<bool>& present, const std::vector<bool>& flags) {
    for (size_t i = 0; i < present.size(); ++i) {
      std::string path = folder_ / ("p" + std::to_string(i + 1) + ".bmp");
      if (present[i]) WriteBytes(path, "BM");
      AddHeldPicture(session_, path, flags[i]);
    }
  }
  TempFolder folder_;
  // The case's own run: its rotation.
  RotationSession session_;
};

}  // namespace

TEST_F(MissingFiles, AllPresentAsksNothing) {
  Fill({true, true}, {false, true});
  AskedQuestions asked;
  EXPECT_TRUE(CheckMissingFiles(session_, asked.Answerer()).empty());
  EXPECT_EQ(session_.statedCount, 2);
  EXPECT_FALSE(session_.modified);
}

TEST_F(MissingFiles, YesRemovesTheMissingAndTheirFlagsGoWithThem) {
  Fill({true, false, false, true}, {false, false, true, true});
  const std::string first = session_.rotation.pictures[0].path, second = session_.rotation.pictures[1].path,
                    third = session_.rotation.pictures[2].path, fourth = session_.rotation.pictures[3].path;
  AskedQuestions asked({MissingPicturesBox({second, third}, IDYES)});
  const std::vector<std::string> removed = CheckMissingFiles(session_, asked.Answerer());

  ASSERT_EQ(asked.Asked().size(), 1u);

  EXPECT_EQ(session_.statedCount, 2);
  EXPECT_EQ(session_.rotation.pictures[0].path, first);
  EXPECT_EQ(session_.rotation.pictures[1].path, fourth);
  EXPECT_EQ(removed, (std::vector<std::string>{second, third}));
  // Each picture keeps its own flag; the places given up are gone.
  ASSERT_EQ(session_.rotation.pictures.size(), 2u);
  EXPECT_FALSE(session_.rotation.pictures[0].shown);
  EXPECT_TRUE(session_.rotation.pictures[1].shown);
  EXPECT_TRUE(session_.modified);
}

TEST_F(MissingFiles, NoChangesNothing) {
  Fill({true, false}, {false, false});
  AskedQuestions asked({MissingPicturesBox({folder_ / "p2.bmp"}, IDNO)});
  EXPECT_TRUE(CheckMissingFiles(session_, asked.Answerer()).empty());
  EXPECT_EQ(session_.statedCount, 2);
  EXPECT_FALSE(session_.modified);
}

TEST_F(MissingFiles, TheLastAndAnEmptyEntryGoAndAreNamedInTheirOrder) {
  Fill({true, true, false}, {false, false, false});
  const std::string first = session_.rotation.pictures[0].path, second = session_.rotation.pictures[1].path;
  AddHeldPicture(session_, session_.rotation.pictures[2].path);
  session_.rotation.pictures[2].path = "";
  AskedQuestions asked({MissingPicturesBox({"", folder_ / "p3.bmp"}, IDYES)});
  EXPECT_EQ(CheckMissingFiles(session_, asked.Answerer()), (std::vector<std::string>{"", folder_ / "p3.bmp"}));
  EXPECT_EQ(session_.statedCount, 2);
  EXPECT_EQ(session_.rotation.pictures[0].path, first);
  EXPECT_EQ(session_.rotation.pictures[1].path, second);
}

TEST_F(MissingFiles, AnOldFileCountsAsMissing) {
  Fill({true, true}, {false, false});
  SetFileDate(session_.rotation.pictures[1].path, 1975, 3, 3);
  AskedQuestions asked({MissingPicturesBox({session_.rotation.pictures[1].path}, IDYES)});
  CheckMissingFiles(session_, asked.Answerer());
  EXPECT_EQ(session_.statedCount, 1);
}

TEST_F(MissingFiles, TheFirstEntryGoesAndTheNextTakesItsPlace) {
  Fill({false, true}, {true, false});
  AskedQuestions asked({MissingPicturesBox({folder_ / "p1.bmp"}, IDYES)});
  EXPECT_EQ(CheckMissingFiles(session_, asked.Answerer()), (std::vector<std::string>{folder_ / "p1.bmp"}));
  EXPECT_EQ(session_.statedCount, 1);
  EXPECT_EQ(session_.rotation.pictures[0].path, folder_ / "p2.bmp");
  EXPECT_FALSE(session_.rotation.pictures[0].shown);
}

TEST_F(MissingFiles, AFileTooLongForTheAnsiCallsIsThereAndStays) {
  // A list written elsewhere (by a program whose calls take long paths)
  // may name a picture of 300 characters: it exists, only the program
  // cannot open it. It is no missing picture; a missing one still is.
  Fill({true, false}, {false, false});
  const std::string present = session_.rotation.pictures[0].path, missing = session_.rotation.pictures[1].path;
  const std::string deep = FileAtLength(folder_.Path(), 300, "deep.jpg");
  AddHeldPicture(session_, deep);
  AskedQuestions asked({MissingPicturesBox({missing}, IDYES)});
  EXPECT_EQ(CheckMissingFiles(session_, asked.Answerer()), (std::vector<std::string>{missing}));
  EXPECT_EQ(session_.statedCount, 2);
  EXPECT_EQ(session_.rotation.pictures[0].path, present);
  EXPECT_EQ(session_.rotation.pictures[1].path, deep);
}

// However many names are missing and however long, the question names
// only as many as fit a box on the screen: at most 30, each in at most 80
// characters, and no more than 1000 characters of names; the rest are
// counted on one line.
TEST_F(MissingFiles, TheQuestionNamesWhatFitsAndCountsTheRest) {
  const struct {
    int count;
    size_t length;  // of each name
    int listed;
  } cases[] = {
      {30, 20, 30},   {31, 20, 30},                  // 30 names: 600 characters
      {25, 40, 25},   {26, 40, 25}, {1023, 40, 25},  // 25 names: exactly 1000
      {13, 80, 12},   {199, 300, 12}, {2, 2500, 2},  // each shown in 80
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " names of " + std::to_string(c.length));
    session_ = RotationSession();
    std::vector<std::string> names;
    for (int i = 1; i <= c.count; ++i) {
      const std::string start = "C:\\gone\\" + std::to_string(i) + "-";
      names.push_back(start + std::string(c.length - start.size() - 4, 'x') + ".bmp");
      AddHeldPicture(session_, names.back());
    }
    std::string text = kMissingPicturesHead;
    for (int i = 0; i < c.listed; ++i) {
      const std::string& name = names[static_cast<size_t>(i)];
      // A long name by its beginning and its end, 80 characters in all.
      text += (c.length <= 80 ? name : name.substr(0, 32) + "..." + name.substr(c.length - 45)) + "\r";
    }
    if (c.count > c.listed) text += "и ещё файлов: " + std::to_string(c.count - c.listed) + "\r";
    text += "Удалить их из списка ?";
    AskedQuestions asked({{"Murivo", text, MB_YESNO, IDNO}});
    CheckMissingFiles(session_, asked.Answerer());
  }
}
