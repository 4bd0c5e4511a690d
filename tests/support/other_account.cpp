/*
 * Forks a child that takes on another account for good, calls the given function there and passes
 * the outcome back as the exit status. The text variant also sends a string through a pipe, which
 * the parent drains before it waits, so a text larger than the pipe cannot leave both sides stuck.
 */
#include "support/other_account.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"

namespace testsupport {

bool CanRunAsOthers() { return geteuid() == 0; }

namespace {
// fn's result in a child that has taken the account on, or kNoAccount.
int ResultAs(const Account& account, const std::function<int()>& fn) {
  // The uid goes last: once root is given up, the process may no longer change its groups or gid.
  if (setgroups(account.groups.size(), account.groups.data()) != 0 || setgid(account.gid) != 0 ||
      setuid(account.uid) != 0)
    return kNoAccount;
  try {
    return fn();
  } catch (const platform::RunTimeError& e) {
    return e.number();
  } catch (...) {
    return kOtherException;
  }
}

int ExitStatusOf(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return kOtherException;
  return WIFEXITED(status) ? WEXITSTATUS(status) : kOtherException;
}
}  // namespace

int RunAs(const Account& account, const std::function<int()>& fn) {
  pid_t pid = fork();
  if (pid < 0) return kNoAccount;
  // _exit skips the exit handlers and stdio buffers inherited from the test process. Only the low
  // eight bits of the result survive: 256 would arrive as 0.
  if (pid == 0) _exit(ResultAs(account, fn));
  return ExitStatusOf(pid);
}

int RunAs(const Account& account, std::string& text, const std::function<int(std::string&)>& fn) {
  text.clear();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return kNoAccount;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return kNoAccount;
  }
  if (pid == 0) {
    close(fds[0]);
    std::string out;
    int result = ResultAs(account, [&] { return fn(out); });
    for (size_t done = 0; done < out.size();) {
      ssize_t w = write(fds[1], out.data() + done, out.size() - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;
      done += static_cast<size_t>(w);
    }
    _exit(result);
  }
  // While the parent holds a write end of its own, read never reports the end of the text.
  close(fds[1]);
  char buf[4096];
  for (;;) {
    ssize_t r = read(fds[0], buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    text.append(buf, static_cast<size_t>(r));
  }
  close(fds[0]);
  return ExitStatusOf(pid);
}

}  // namespace testsupport
