#pragma once
// Copying a file block by block while keeping its modification time. The
// copy reports how it went as a code and never throws, so that a caller can
// decide which failures matter (the editor's backup stops only on a disk
// that is full, not ready or damaged).
#include <string_view>

namespace platform {

// Codes of CopyFileKeepingTime: 0 when copied, otherwise the host's error
// number of the call that failed, or kCopyShortWrite when a write stored
// fewer bytes than it was given.
constexpr int kCopyShortWrite = -1;

// Copies the file at the DOS path source to the DOS path target (created,
// or truncated when it exists), in blocks of 1024 bytes, and gives the
// target the source's modification time. The target gets the source's
// permission bits. Every file it opens is closed on every path; a target
// left incomplete by a failure is removed, so that no half copy passes for
// a good one later.
int CopyFileKeepingTime(std::string_view source, std::string_view target);

// True for the outcomes that mean the disk itself is at fault: full (no
// space, quota, a short write), not ready (no such device or medium), or a
// media fault (I/O error).
bool IsDiskFailure(int code);

}  // namespace platform
