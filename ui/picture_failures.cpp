#include "ui/picture_failures.h"

#include <string>

#include "ui/failure_report.h"

PictureFailureReport EditorPictureFailureReport(HWND owner) {
  return [owner](const std::string& picture) { return ReportPictureFailureAndAsk(owner, picture); };
}
