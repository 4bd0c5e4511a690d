#pragma once
// What the host says of the run that a record of it needs: who runs the
// program, the time, and a setting from the environment.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The name the system gives the account uid; nothing when it has none.
std::optional<std::string> AccountNameOf(uid_t uid);
// The name of the account the program runs as, or its number when the
// system has no name for it.
std::string AccountName();
// Seconds since 1970-01-01 00:00 UTC.
int64_t HostTime();
// The environment variable's value; nothing when it is not set.
std::optional<std::string> EnvironmentValue(const char* name);
// The absolute path of an existing file or directory with every link on
// the way followed ("." and ".." resolved): one name for a directory
// however it was reached. Nothing when it is not there.
std::optional<std::string> CanonicalPath(const std::string& hostPath);

}  // namespace platform
