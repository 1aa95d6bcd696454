#include "ui/preview.h"

// Stand-in until the preview is drawn.
void ShowPicture(const std::string&, bool) {}
