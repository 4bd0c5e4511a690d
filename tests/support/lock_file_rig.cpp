/*
 * Builds lock file text and uses forked children as lock takers. TakeAtOnce steers the children
 * with three pipes: closing start lets them go, report brings back their outcomes, and closing
 * finish lets them release.
 */
#include "support/lock_file_rig.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace testsupport {

std::string LockFileBytes(const std::string& host, long pid, const std::string& program, long long since,
                          const std::string& started) {
  return "host=" + host + "\npid=" + std::to_string(pid) + "\nprogram=" + program + "\nsince=" +
         std::to_string(since) + "\nstarted=" + started + "\n";
}

pid_t EndedProcess() {
  pid_t pid = ::fork();
  // _exit skips the exit handlers and buffered output that the child inherited from the test.
  if (pid == 0) _exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

std::vector<platform::LockFileTake> TakeAtOnce(const std::vector<std::string>& paths) {
  int start[2], report[2], finish[2];
  if (::pipe(start) != 0 || ::pipe(report) != 0 || ::pipe(finish) != 0) return {};
  std::vector<pid_t> children;
  for (size_t i = 0; i < paths.size(); ++i) {
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(start[1]);
      ::close(report[0]);
      ::close(finish[1]);
      char go;
      // No byte is ever sent: read returns 0 once every write end is closed, which is why each
      // child first closes its own copy.
      if (::read(start[0], &go, 1) != 0) _exit(90);  // the parent closes it to let all go at once
      platform::LockFile lock;
      // Stands when Take throws. It is outside '0' to '3', so the parent leaves that entry
      // Unavailable.
      char outcome = 'E';
      try {
        outcome = static_cast<char>('0' + static_cast<int>(lock.Take(paths[i], "taker " + std::to_string(i)).outcome));
      } catch (...) {
      }
      char line[2] = {static_cast<char>('a' + i), outcome};
      // Two bytes are far below the pipe's atomic limit, so reports of different children cannot
      // mix.
      if (::write(report[1], line, 2) != 2) _exit(91);
      (void)::read(finish[0], &go, 1);  // held until the parent has every outcome
      lock.Release();
      _exit(0);
    }
    children.push_back(pid);
  }
  ::close(start[0]);
  ::close(report[1]);
  ::close(finish[0]);
  ::close(start[1]);
  std::vector<platform::LockFileTake> outcomes(paths.size(), platform::LockFileTake::Unavailable);
  for (size_t got = 0; got < paths.size(); ++got) {
    char line[2];
    if (::read(report[0], line, 2) != 2) break;
    // Reports arrive in any order, so the letter gives the index: "b2" sets outcomes[1] to the
    // outcome with value 2.
    size_t i = static_cast<size_t>(line[0] - 'a');
    if (i < outcomes.size() && line[1] >= '0' && line[1] <= '3')
      outcomes[i] = static_cast<platform::LockFileTake>(line[1] - '0');
  }
  ::close(finish[1]);
  ::close(report[0]);
  for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
  return outcomes;
}

}  // namespace testsupport
