#pragma once
// Text files read line by line, as DOS LINE INPUT reads them: a line ends at
// CR LF or at LF alone, and the line is everything before that.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// At most maxLines lines of the file, read in small blocks and no further
// than those lines; throws RunTimeError (53 when the file does not exist or
// is no regular file, 14 for a line longer than 32,767 bytes).
std::vector<std::string> ReadLines(std::string_view dosPath, size_t maxLines);

}  // namespace platform
