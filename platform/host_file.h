#pragma once
// What the file modules of platform/ share: opening a DOS path on the host
// and turning a failed host call into its run-time error.
#include <sys/types.h>

#include <cstddef>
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
// without O_NONBLOCK, as any file does. An open for writing goes by the
// rule for links (link_rule.h) and throws RefusedLink for a link it
// refuses.
int OpenRegular(const std::string& hostPath, int flags);

// The file at a DOS path open for reading, or -1 for every reason a test of
// its existence says no: a drive with no mapping, no name, a failed open,
// with errno saying why (ENOENT where no open was made). Never throws.
int OpenForReadingIfThere(std::string_view dosPath);

// Opens an existing file of the board by DOS path, as OpenRegular does. An
// unmapped drive or a missing directory part is 76, a missing file (or one
// that is no regular file) 53. Throws RunTimeError, RefusedLink for a
// write through a link the rule refuses. With openedAs, the
// host path the file was opened by (as ResolveDosPath gives it) goes there.
int OpenExisting(std::string_view dosPath, int flags, std::string* openedAs = nullptr);

// The run-time error for a failed open of hostPath with errno err: tells a
// missing file from a missing directory on the way to it.
int OpenErrorNumber(const std::string& hostPath, int err);

// How far a write came: the bytes stored, and the errno of the write call
// that failed (0 when none did).
struct WriteOutcome {
  size_t stored;
  int err;
};

// The one write loop of the platform: size bytes from buf at offset, the
// call repeated after a signal and after a write that stored only part, up
// to the first call that fails or stores nothing. Each caller decides what a
// short or failed write comes to. An injected fault stands for the whole
// write: an error stores nothing, a short write stores half and stops.
WriteOutcome WriteAt(int fd, const void* buf, size_t size, off_t offset);

// Flushes a new file's data and size to the device: 0, or the errno of the
// flush. An injected fault stands for the flush.
int SyncFile(int fd);

// Throws the RunTimeError for a failed host call other than an open.
[[noreturn]] void Fail(int err);

}  // namespace platform::hostfile
