#pragma once
// The questions about files that never fail, and the whole-file operations.
#include <string>
#include <string_view>

namespace platform {

// True when the DOS path names a regular file that can be opened for
// reading (hostfile::OpenRegular says which files are regular).
bool CanOpenForReading(std::string_view dosPath);
// True when the DOS path names an existing directory.
bool IsDirectory(std::string_view dosPath);

// Replace a whole file safely: the bytes go to a new temporary file beside
// it that takes the old file's owner, group and permission bits, are
// flushed, and the temporary file is renamed over the old one. Where the new
// file cannot carry that owner (this account may write the file but not
// give a file to another), the bytes are written over the old file in
// place, so that the board's other accounts keep their access. A file named
// through a symbolic link is replaced where the link points; the link stays.
// Leftover temporary files of an interrupted replace are removed first.
// Throws RunTimeError.
void ReplaceFile(std::string_view dosPath, std::string_view bytes);

}  // namespace platform
