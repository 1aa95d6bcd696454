#include "ui/picture_failures.h"

#include <string>

#include "ui/failure_report.h"

PictureFailureReport EditorPictureFailureReport(HWND owner) {
  return [owner](const std::string& picture, const Failure& failure) {
    return ReportPictureFailureAndAsk(owner, picture, failure);
  };
}
