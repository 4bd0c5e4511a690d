#pragma once
// DOS paths on a Linux file system. "\" and "/" both separate components; a
// drive letter X: stands for the directory that DOS_DRIVE_X names; each
// component is matched ignoring case when it does not exist as written.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// True when the path begins with a drive letter and its colon ("C:\\X",
// "c:X"): a DOS path of the board's, not a host path.
bool NamesDrive(std::string_view dosPath);

// The host path for a DOS path, or nothing when it names a drive that has no
// mapping. Components that do not exist (in any case) are kept as written,
// so a file about to be created gets the name it was given.
std::optional<std::string> ResolveDosPath(std::string_view dosPath);

// The host path of a DOS path as written: its drive mapped and its
// separators made "/", without a look at the disk; nothing for a drive that
// has no mapping. ResolveDosPath gives the same for every path that exists
// as written.
std::optional<std::string> WrittenDosPath(std::string_view dosPath);

// A drive that a DOS path names and that no directory stands for: its
// DOS_DRIVE_X is not in the environment, or is empty. Such a path names
// nothing, and the sysop is told which variable to set.
struct UnmappedDrive {
  char letter;           // as a capital: 'C'
  std::string variable;  // "DOS_DRIVE_C"
  bool empty;            // set, but to nothing
};
// The drive of dosPath when it names one without a mapping; nothing for a
// host path or a mapped drive.
std::optional<UnmappedDrive> UnmappedDriveOf(std::string_view dosPath);

// A name as the DOS programs' 80-byte buffers hold it: up to the first NUL,
// and at most 79 characters.
std::string CutName(std::string_view name);

}  // namespace platform
