#include "ui/picture_failures.h"

#include <string>

#include "ui/failure_report.h"
#include "ui/list_box.h"

PictureFailureReport EditorPictureFailureReport(HWND owner) {
  return [owner](const std::string& picture, const std::wstring& name, const Failure& failure) {
    if (!ReportPictureFailureAndAsk(owner, name, failure)) return false;
    UnlistNames({picture});
    return true;
  };
}
