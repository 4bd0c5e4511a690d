#pragma once
// The questions about files that never fail.
#include <string_view>

namespace platform {

// What a test of a file or a directory finds. Refused: the account may not
// open the file, or search a directory on the way to it (EACCES, EPERM),
// so the test cannot say whether the thing is there.
enum class Presence { There, Missing, Refused };

// There when the DOS path names a regular file that can be opened for
// reading (hostfile::OpenRegular says which files are regular).
Presence FindReadableFile(std::string_view dosPath);
// There when the DOS path names an existing directory.
Presence FindDirectory(std::string_view dosPath);
// What a test makes of the errno of the call that said no.
Presence PresenceAfter(int err);

}  // namespace platform
