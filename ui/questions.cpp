#include "ui/questions.h"

#include <windows.h>

#include "ui/window_text.h"

bool AskToRemoveMissingPictures(const std::wstring& question) {
  return ShowBox(nullptr, question, "Murivo", MB_YESNO | MB_ICONWARNING) == IDYES;
}
