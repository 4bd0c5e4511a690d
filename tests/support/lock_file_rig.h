#pragma once
// Lock files for tests: one written as another program would have left it
// (a run killed on this host, a machine elsewhere), a process number that no
// longer runs, and several takers let loose on one lock file at once.
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/lock_file.h"

namespace testsupport {

// The bytes of a lock file of that holder, in the layout the programs write
// (stated here on its own, so that a change on either side fails a test).
std::string LockFileBytes(const std::string& host, long pid, const std::string& program, long long since,
                          const std::string& started = "");

// The number of a process that has ended and been reaped: no process of this
// host has it (until the kernel gives it out again, which takes a while).
pid_t EndedProcess();

// One child process for each path, all let go at the same moment, each
// taking the lock file at its path for "taker N"; each holds what it took
// until every one has tried. The outcomes, in the order of paths.
std::vector<platform::LockFileTake> TakeAtOnce(const std::vector<std::string>& paths);

}  // namespace testsupport
