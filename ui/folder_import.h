// Adding every JPEG file of a chosen folder tree.
#pragma once

#include <string>

// The folder chooser, then the walk of the chosen folder.
void BrowseFolder();

// Walks folder (which ends with a backslash) and everything below it,
// adding each JPEG-named file without a question.
void ScanFolder(const std::string& folder);
