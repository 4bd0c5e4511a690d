#pragma once
// Copying a file block by block while keeping its modification time. The
// copy reports how it went as a code and never throws, so that a caller can
// decide which failures matter (the editor's backup stops only on a disk
// that is full, not ready or damaged).
#include <string_view>

#include "platform/file_hooks.h"

namespace platform {

// Codes of CopyFileKeepingTime: 0 when copied, otherwise the host's error
// number of the call that failed (EEXIST: the target's name is taken), or
// kCopyShortWrite when a write stored fewer bytes than it was given.
constexpr int kCopyShortWrite = -1;

// Copies the file at the DOS path source to the DOS path target, in blocks
// of 1024 bytes, and gives the copy the source's modification time, its
// permission bits and its group (without that group, no group bits). The
// copy is made in a new temporary file beside the target and takes the
// target's name only while nothing has it: an existing target, or a link
// there, is never written, followed or replaced (the code is then EEXIST);
// a link on the way to its directory that the rule of link_rule.h refuses
// is EACCES, as a directory that may not be written.
// A source that is not a regular file is ENOENT, as a missing one.
// Every file it opens is closed on every path, and a failed copy leaves no
// file behind, so that no half copy passes for a good one later. The hooks
// run before anything is opened.
int CopyFileKeepingTime(std::string_view source, std::string_view target, const FileHooks& hooks = {});

// True for the outcomes that mean the disk itself is at fault: full (no
// space, quota, a short write), not ready (no such device or medium), or a
// media fault (I/O error).
bool IsDiskFailure(int code);

}  // namespace platform
