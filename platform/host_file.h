#pragma once
// What the file modules of platform/ share: opening a DOS path on the host
// and turning a failed host call into its run-time error.
#include <string>
#include <string_view>

namespace platform::hostfile {

// Opens an existing file (flags as for open(2), O_CLOEXEC added). An
// unmapped drive or a missing directory part is 76, a missing file 53.
// Throws RunTimeError.
int OpenExisting(std::string_view dosPath, int flags);

// The run-time error for a failed open of hostPath with errno err: tells a
// missing file from a missing directory on the way to it.
int OpenErrorNumber(const std::string& hostPath, int err);

// Throws the RunTimeError for a failed host call other than an open.
[[noreturn]] void Fail(int err);

}  // namespace platform::hostfile
