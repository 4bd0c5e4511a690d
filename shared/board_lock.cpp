/*
 * Takes the board's lock file, trying again while another program holds it, and puts a lock's
 * holder into words for the user. The retrying is left to StillBusyAfter, and each attempt to the
 * LockFile the caller passes in. The texts build on one another: HeldFor works out the age,
 * AgeText words it, and HolderText and HolderLine set it in a sentence once they know the holder
 * is readable.
 */
#include "shared/board_lock.h"

#include <ctime>

#include "platform/terminal_clock.h"

namespace shared {

platform::LockFileAttempt TakeBoardLockFile(const BoardPaths& board, std::string_view program,
                                            platform::LockFile& held, double waitSeconds) {
  const std::string path = board.File(kLockFile);
  platform::LockFileAttempt got;
  // Only HeldByOther is tried again; every other outcome ends the wait at once. The callback runs
  // at least once, so got holds the latest attempt even when waitSeconds is 0.
  platform::StillBusyAfter(waitSeconds, [&] {
    got = held.Take(path, program);
    return got.outcome == platform::LockFileTake::HeldByOther;
  });
  return got;
}

std::string AgeText(int64_t seconds) {
  struct Unit {
    int64_t size;
    const char* name;
  };
  static constexpr Unit kUnits[] = {{86400, "day"}, {3600, "hour"}, {60, "minute"}, {1, "second"}};
  if (seconds < 0) seconds = 0;  // another machine's clock ahead of ours
  for (const Unit& u : kUnits) {
    // The largest unit that fits wins, rounded down: 7199 gives "1 hour". Seconds are never
    // skipped, so 0 gives "0 seconds".
    if (seconds < u.size && u.size > 1) continue;
    int64_t n = seconds / u.size;
    return std::to_string(n) + " " + u.name + (n == 1 ? "" : "s");
  }
  return {};
}

std::string HeldFor(const platform::LockHolder& holder) {
  return AgeText(static_cast<int64_t>(std::time(nullptr)) - holder.since);
}

namespace {
std::string ProgramName(const platform::LockHolder& holder) {
  return holder.program.empty() ? std::string("a program") : holder.program;
}
}  // namespace

std::string HolderText(const platform::LockHolder& holder) {
  if (!holder.readable) return "a program this one cannot name (its lock file says nothing readable)";
  return ProgramName(holder) + " (process " + std::to_string(holder.pid) + ") on host " + holder.host + ", taken " +
         HeldFor(holder) + " ago";
}

std::string HolderLine(const platform::LockHolder& holder) {
  if (!holder.readable) return "Its lock file " + std::string(kLockFile) + " names nobody.";
  std::string line = "Held by " + ProgramName(holder) + " on " + holder.host + " for " + HeldFor(holder) + ".";
  // A host name of any length must not carry the line past the screen.
  if (line.size() > 78) line = line.substr(0, 75) + "...";
  return line;
}

std::string TookOverText(const platform::LockHolder& stale) {
  return "took over the lock file " + std::string(kLockFile) + " left by " + ProgramName(stale) + " (process " +
         std::to_string(stale.pid) + "), which no longer runs on this host";
}

}  // namespace shared
