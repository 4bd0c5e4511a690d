#pragma once
// Running a piece of the programs' code as another account, as a sysop or
// the board's own account would run it. Needs root; each run is a child
// process, so the test process keeps its own identity.
#include <sys/types.h>

#include <functional>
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

// True when this process may take on other accounts.
bool CanRunAsOthers();

}  // namespace testsupport
