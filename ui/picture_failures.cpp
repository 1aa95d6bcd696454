#include "ui/picture_failures.h"

#include <string>

#include "ui/failure_report.h"

PictureFailureReport EditorPictureFailureReport(HWND owner) {
  return [owner](const std::string&, const std::wstring& name, const Failure& failure) {
    return ReportPictureFailureAndAsk(owner, name, failure);
  };
}
