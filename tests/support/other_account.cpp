/*
 * Forks a child that takes on the account, runs the function and hands its result back as the exit
 * status. That status keeps only eight bits, so results must lie in 0 to 255.
 */
#include "support/other_account.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"

namespace testsupport {

bool CanRunAsOthers() { return geteuid() == 0; }

int RunAs(const Account& account, const std::function<int()>& fn) {
  pid_t pid = fork();
  if (pid < 0) return kNoAccount;
  if (pid == 0) {
    // The user id goes last: once root is given up, the groups can no longer be changed.
    if (setgroups(account.groups.size(), account.groups.data()) != 0 || setgid(account.gid) != 0 ||
        setuid(account.uid) != 0)
      _exit(kNoAccount);
    int result;
    try {
      result = fn();
    } catch (const platform::RunTimeError& e) {
      result = e.number();
    } catch (...) {
      result = kOtherException;
    }
    _exit(result);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return kOtherException;
  return WIFEXITED(status) ? WEXITSTATUS(status) : kOtherException;
}

}  // namespace testsupport
