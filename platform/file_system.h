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

// Replace a whole file safely: the bytes go to a temporary file beside it
// (with the old file's permission bits), are flushed, and the temporary file
// is renamed over the old one. Throws RunTimeError.
void ReplaceFile(std::string_view dosPath, std::string_view bytes);

}  // namespace platform
