#include "ui/questions.h"

#include <gtest/gtest.h>

#include "support/box_answerer.h"

// The question is shown as the core worded it, in a warning box of the
// program's with Yes and No and no owner; the answer is the button pressed.
TEST(AskToRemoveMissingPictures, ShowsTheQuestionAndGivesTheAnswer) {
  const std::wstring question = L"\u0423\u0434\u0430\u043B\u0438\u0442\u044C C:\\gone.bmp ?";
  const std::string shown = "Удалить C:\\gone.bmp ?";
  for (const int press : {IDYES, IDNO}) {
    SCOPED_TRACE(press);
    BoxAnswerer answerer({{"Murivo", shown, MB_YESNO, press}});
    EXPECT_EQ(AskToRemoveMissingPictures(question), press == IDYES);
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].owner, nullptr);
  }
}
