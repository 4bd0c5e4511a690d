/*
 * Asks the C library about accounts, the clock, the environment and paths, and copies each text
 * answer into a string the caller owns.
 */
#include "platform/host_facts.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>

namespace platform {

std::optional<std::string> AccountNameOf(uid_t uid) {
  struct passwd entry;
  struct passwd* found = nullptr;
  char buf[4096];
  // An unknown uid is no error to getpwuid_r: it returns 0 and leaves found null, so both are
  // tested.
  if (getpwuid_r(uid, &entry, buf, sizeof buf, &found) != 0 || !found) return std::nullopt;
  return std::string(found->pw_name);
}

std::string AccountName() {
  // The effective uid, so a set-user-ID run goes by the account whose rights it has.
  const uid_t uid = ::geteuid();
  return AccountNameOf(uid).value_or(std::to_string(uid));
}

int64_t HostTime() { return static_cast<int64_t>(std::time(nullptr)); }

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty passes this test and gives an empty string.
  if (!value) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> CanonicalPath(const std::string& hostPath) {
  char buf[PATH_MAX];
  if (!::realpath(hostPath.c_str(), buf)) return std::nullopt;
  return std::string(buf);
}

}  // namespace platform
