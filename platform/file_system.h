#pragma once
// The questions about files that never fail.
#include <string_view>

namespace platform {

// True when the DOS path names a regular file that can be opened for
// reading (hostfile::OpenRegular says which files are regular).
bool CanOpenForReading(std::string_view dosPath);
// True when the DOS path names an existing directory.
bool IsDirectory(std::string_view dosPath);

}  // namespace platform
