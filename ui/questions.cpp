#include "ui/questions.h"

#include <windows.h>

#include "ui/window_text.h"

bool AskToRemoveMissingPictures(const std::wstring& question) {
  return ShowBox(nullptr, question, "Murivo", MB_YESNO | MB_ICONWARNING) == IDYES;
}

void ReportNothingShown(HWND owner, NothingShown why) {
  const char* text = why == NothingShown::EmptyList
                         ? "В списке нет картинок, фон рабочего стола сменить нечем.\r"
                           "Добавьте картинки в окне Murivo."
                         : "Ни одну картинку из списка не удаётся показать, фон рабочего стола не сменился.\r"
                           "Добавьте картинки в окне Murivo.";
  const UINT style = why == NothingShown::EmptyList ? MB_ICONINFORMATION : MB_ICONWARNING;
  ShowBox(owner, text, "Murivo", owner ? style : style | MB_TASKMODAL);
}
