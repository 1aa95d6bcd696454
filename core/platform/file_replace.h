// Replacing a file whole: the old content stays intact until the new one
// is complete. Every failed platform call here throws a Failure through
// ThrowFileError.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "core/platform/file_writing.h"

namespace file {

// Replaces the file's content whole: the new bytes go to "<path>.tmp"
// (StagedPathFor), are flushed, and only then take the file's place with
// ReplaceFileA, which keeps the file's attributes, rights and links (where
// the system's replace refuses for another reason than a holder, a rename
// over the file takes its place in one step); so the old content stays
// intact until the new one is complete. A read-only file is refused with
// "File access denied" and left as it is.
// Where the replace cannot be made (another program holds the file open,
// or the temporary file cannot be created), the file is written in place,
// as long as nobody else holds it open for writing; if the temporary file
// was written, it stays until the file is complete again, since until
// then it is the only whole copy. Others may read the file meanwhile, not
// write it. Every other failure removes the temporary file.
// Creating the temporary file and opening the file for writing are made
// again for a short while when they fail for a moment (file_retry.h).
// cannotOpen, when given, reports a file that can be neither replaced nor
// opened for writing (the system's error code); by default that is the
// file error of the code. What the content is decides how much the write
// costs to keep it whole (Content, file_writing.h).
void ReplaceWith(const std::string& path, const ContentWriter& write,
                 const std::function<void(DWORD code)>& cannotOpen = {}, Content content = Content::Precious);
void ReplaceContent(const std::string& path, const std::string& content);

// For content made again from what the user keeps, which is never written
// in place: the new bytes replace the file whole through "<path>.tmp", as
// ReplaceWith's first way does. Where that cannot be made, whatever stands
// in the way (another program holds the file open, whatever it shares; the
// file is read-only or a folder; no temporary file can be made beside it),
// they replace `beside` whole in the same way instead, and the file keeps
// its old content. Returns the path that holds the new content. Where neither
// can take it, both stay as they were and cannotOpen reports the file (the
// system's error code); a failed write (a full disk) goes on as it is. No
// temporary file is left either way.
std::string ReplaceWholeOrBeside(const std::string& path, const std::string& beside, const ContentWriter& write,
                                 const std::function<void(DWORD code)>& cannotOpen);

// Creates the file whole (through "<path>.tmp" where it can) unless a file
// of that name exists by then: another writer's file is never replaced.
void CreateWithContent(const std::string& path, const std::string& content);

}  // namespace file
