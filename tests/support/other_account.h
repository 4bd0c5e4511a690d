#pragma once
// Running a piece of the programs' code as another account, as a sysop or
// the board's own account would run it. Needs root; each run is a child
// process, so the test process keeps its own identity.
#include <sys/types.h>

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace testsupport {

struct Account {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;  // the supplementary groups
};

// Runs fn as the account and gives its result: fn's return value, the
// number of a RunTimeError it threw, kOtherException for anything else,
// kNoAccount when the child could not take the account on.
constexpr int kOtherException = 250;
constexpr int kNoAccount = 251;
int RunAs(const Account& account, const std::function<int()>& fn);
// The same, and the text fn leaves in its argument comes back to this
// process through a pipe (what a command wrote, say); it stays empty when
// the child could not take the account on.
int RunAs(const Account& account, std::string& text, const std::function<int(std::string&)>& fn);
// The same for a value that is all its bytes (the screen a run ended on).
template <class T>
  requires std::is_trivially_copyable_v<T>
int RunAs(const Account& account, T& value, const std::type_identity_t<std::function<int(T&)>>& fn) {
  std::string bytes;
  int result = RunAs(account, bytes, [&](std::string& out) {
    int r = fn(value);
    out.assign(reinterpret_cast<const char*>(&value), sizeof value);
    return r;
  });
  if (bytes.size() == sizeof value) std::memcpy(&value, bytes.data(), sizeof value);
  return result;
}

// True when this process may take on other accounts.
bool CanRunAsOthers();

}  // namespace testsupport
