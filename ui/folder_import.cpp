#include "ui/folder_import.h"

// Stand-ins until the import is built.
void BrowseFolder() {}
void ScanFolder(const std::string&) {}
