// The program's own message boxes as a test declares them: caption, text
// and buttons as the user sees them, and the button the test presses.
#pragma once

#include <string>
#include <vector>

#include "support/box_answerer.h"

inline constexpr char kSaveQuestionText[] = "Были проведены изменения.\rСохранить ?";
inline constexpr char kListFullText[] = "В списке уже 1024 изображения:\rбольше добавить нельзя !";
inline constexpr char kDuplicateText[] = "Данный файл уже\rнаходится в списке !";
inline constexpr char kMissingFileText[] = "Указанного файла не существует !";
inline constexpr char kNothingSelectedText[] = "Путь не выбран !";
inline constexpr char kSureToDeleteText[] = "Вы уверены, что хотите\rудалить указанный путь\rиз списка ?";
inline constexpr char kAlreadyRunningText[] = "Приложение уже запущено !";
inline constexpr char kMissingPicturesHead[] =
    "Программа смены фонового\rизображения обнаружила\rотсутствие файлов, указанных в списке :\r";

// "Save the changes?", at closing or before a save.
inline ExpectedBox SaveQuestionBox(int press) { return {"WinMurivo", kSaveQuestionText, MB_YESNO, press}; }
inline ExpectedBox ListFullBox() { return {"WinMurivo", kListFullText}; }
inline ExpectedBox DuplicateBox() { return {"WinMurivo", kDuplicateText}; }
inline ExpectedBox MissingFileBox() { return {"Ошибка", kMissingFileText}; }
inline ExpectedBox NothingSelectedBox() { return {"Ошибка !", kNothingSelectedText}; }
inline ExpectedBox SureToDeleteBox(int press) { return {"WinMurivo", kSureToDeleteText, MB_YESNO, press}; }
inline ExpectedBox AlreadyRunningBox() { return {"Murivo", kAlreadyRunningText}; }

// The question whether to take the missing pictures off the list, naming
// the first 30 as the list holds them and counting the rest.
inline ExpectedBox MissingPicturesBox(const std::vector<std::string>& missing, int press) {
  std::string text = kMissingPicturesHead;
  for (size_t i = 0; i < missing.size() && i < 30; ++i) text += missing[i] + "\r";
  if (missing.size() > 30) text += "и ещё файлов: " + std::to_string(missing.size() - 30) + "\r";
  return {"Murivo", text + "Удалить их из списка ?", MB_YESNO, press};
}
