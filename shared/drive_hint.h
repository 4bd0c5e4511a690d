#pragma once
// A DOS path from CORBIEL.CFG or a command line whose drive has no
// DOS_DRIVE_X names nothing, and every program meets it as a missing file or
// directory: its screen or message says so and no more. These lines, on
// standard error, tell the sysop which variable is missing and how to set
// it.
#include <string>
#include <string_view>
#include <vector>

namespace shared {

// "PROGRAM: PATH names drive C:, and DOS_DRIVE_C is not set" and how to set
// it, one line each without a line end; none when the path names no drive
// or its drive is mapped.
std::vector<std::string> UnmappedDriveLines(std::string_view program, std::string_view dosPath);

}  // namespace shared
