// The program's own message boxes as a test declares them: caption, text
// and buttons as the user sees them, and the button the test presses.
#pragma once

#include <windows.h>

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
inline constexpr char kPathTooLongText[] =
    "Слишком длинный путь к файлу !\rПрограмма открывает пути\rне длиннее 259 знаков.";
inline constexpr char kMissingPicturesHead[] =
    "Программа смены фонового\rизображения обнаружила\rотсутствие файлов, указанных в списке :\r";

// Why a picture cannot be shown, as its box says it.
inline constexpr char kDamagedPicture[] = "Файл повреждён или записан не до конца.";
inline constexpr char kNotAPicture[] = "Файл не является картинкой.";
inline constexpr char kUnsupportedPicture[] = "Программа не умеет показывать картинки такого формата.";
// A picture of a format the system shows only with its extension installed.
inline constexpr char kHeifPicture[] =
    "Это картинка формата HEIF: Windows покажет её, если установить «Расширения для изображений HEIF» из Microsoft "
    "Store.";
inline constexpr char kAvifPicture[] =
    "Это картинка формата AVIF: Windows покажет её, если установить «Расширение AV1» из Microsoft Store.";
inline constexpr char kTooLargePicture[] = "Картинка слишком велика.";
inline constexpr char kPictureCannotBeOpened[] = "Файл не удаётся открыть.";
inline constexpr char kPictureFailureHead[] = "Не удаётся показать картинку:\r";
inline constexpr char kRemovePictureQuestion[] = "\rУбрать её из списка?";

// The next picture asked for showed nothing: why, and what to do.
inline constexpr char kEmptyListText[] =
    "В списке нет картинок, фон рабочего стола сменить нечем.\rДобавьте картинки в окне Murivo.";
inline constexpr char kNothingShowableText[] =
    "Ни одну картинку из списка не удаётся показать, фон рабочего стола не сменился.\r"
    "Добавьте картинки в окне Murivo.";

// What the program was doing, the first line of a report of a failure that
// is not a picture's.
inline constexpr char kReadingListLine[] = "Не удалось прочитать список картинок (MV.ini).";
inline constexpr char kSavingListLine[] = "Не удалось сохранить список картинок (MV.ini).";
inline constexpr char kWritingWallpaperLine[] = "Не удалось записать рисунок Wallpaper.bmp.";

// A picture that cannot be shown, named by its path (as the list holds
// it, ASCII or Windows-1251), with why: in the rotation with the question
// whether to take it off the list (Yes, No), in the editor without (OK).
inline std::string PictureFailureText(const std::string& path, const std::string& reason, bool ask) {
  return kPictureFailureHead + path + "\r" + reason + (ask ? kRemovePictureQuestion : "");
}
inline ExpectedBox PictureQuestionBox(const std::string& path, const std::string& reason, int press) {
  return {"Murivo", PictureFailureText(path, reason, true), MB_YESNO, press};
}
inline ExpectedBox PictureFailureBox(const std::string& path, const std::string& reason) {
  return {"Murivo", PictureFailureText(path, reason, false)};
}

// The editor's box for any picture that cannot be shown, for whatever
// reason: for a run that cannot know which pictures fail, nor why.
inline ExpectedBox AnyPictureFailureBox() {
  std::string reasons;
  for (const char* reason :
       {kDamagedPicture, kNotAPicture, kUnsupportedPicture, kTooLargePicture, kPictureCannotBeOpened})
    reasons += (reasons.empty() ? "" : "|") + LiteralPattern(reason);
  return {"Murivo", Matching(LiteralPattern(kPictureFailureHead) + "[^\r]+\r(" + reasons + ")")};
}

// "Save the changes?", at closing or before a save.
inline ExpectedBox SaveQuestionBox(int press) { return {"WinMurivo", kSaveQuestionText, MB_YESNO, press}; }
inline ExpectedBox ListFullBox() { return {"WinMurivo", kListFullText}; }
inline ExpectedBox DuplicateBox() { return {"WinMurivo", kDuplicateText}; }
inline ExpectedBox MissingFileBox() { return {"Ошибка", kMissingFileText}; }
inline ExpectedBox PathTooLongBox() { return {"Ошибка", kPathTooLongText}; }
inline ExpectedBox NothingSelectedBox() { return {"Ошибка !", kNothingSelectedText}; }
inline ExpectedBox SureToDeleteBox(int press) { return {"WinMurivo", kSureToDeleteText, MB_YESNO, press}; }
inline ExpectedBox EmptyListBox() { return {"Murivo", kEmptyListText}; }
inline ExpectedBox NothingShowableBox() { return {"Murivo", kNothingShowableText}; }
inline ExpectedBox AlreadyRunningBox() { return {"Murivo", kAlreadyRunningText}; }

// The question whether to take the missing pictures off the list: the
// names as the box shows them, one a line, and the count of those it does
// not name (none: no such line).
inline ExpectedBox MissingPicturesBox(const std::vector<std::string>& shown, int press, size_t notShown = 0) {
  std::string text = kMissingPicturesHead;
  for (const std::string& name : shown) text += name + "\r";
  if (notShown) text += "и ещё файлов: " + std::to_string(notShown) + "\r";
  return {"Murivo", text + "Удалить их из списка ?", MB_YESNO, press};
}

// The box at the end of an import that skipped files: how many, why, and
// the first names as the box's reader turns them into Windows-1251.
inline ExpectedBox SkippedBox(int tooLong, int outside, const std::vector<std::wstring>& names, bool more = false) {
  std::string text = "Не все найденные изображения добавлены в список.\rПропущено файлов: " +
                     std::to_string(tooLong + outside) + ".\r";
  if (tooLong) text += "Путь длиннее 259 знаков: " + std::to_string(tooLong) + ".\r";
  if (outside) text += "Имя с буквами, которых нет в кодировке системы: " + std::to_string(outside) + ".\r";
  text += "\r";
  for (const std::wstring& name : names) {
    char bytes[MAX_PATH * 2] = {};
    WideCharToMultiByte(1251, 0, name.c_str(), -1, bytes, sizeof bytes, nullptr, nullptr);
    text += std::string(bytes) + "\r";
  }
  if (more) text += "...";
  return {"WinMurivo", text};
}
