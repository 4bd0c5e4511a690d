#pragma once
// What the file modules of platform/ share: opening a DOS path on the host
// and turning a failed host call into its run-time error.
#include <string>
#include <string_view>

namespace platform::hostfile {

// Opens an existing host file (flags as for open(2), O_CLOEXEC added) and
// keeps it only when it is a regular file that holds its own bytes. The
// open never waits (a FIFO with nobody at its other end) and never makes a
// terminal the program's own. A directory, a FIFO, a device, a socket or a
// kernel's pseudo-file of /proc or /sys is closed again and answered as a
// file that is not there: -1 with errno ENOENT. Any other failure is -1
// with the open's own errno. The descriptor it gives reads and writes
// without O_NONBLOCK, as any file does.
int OpenRegular(const std::string& hostPath, int flags);

// Opens an existing file of the board by DOS path, as OpenRegular does. An
// unmapped drive or a missing directory part is 76, a missing file (or one
// that is no regular file) 53. Throws RunTimeError.
int OpenExisting(std::string_view dosPath, int flags);

// The run-time error for a failed open of hostPath with errno err: tells a
// missing file from a missing directory on the way to it.
int OpenErrorNumber(const std::string& hostPath, int err);

// Throws the RunTimeError for a failed host call other than an open.
[[noreturn]] void Fail(int err);

}  // namespace platform::hostfile
