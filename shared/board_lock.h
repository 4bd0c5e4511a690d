#pragma once
// The board's lock file, MWORK\CORBIEL.LCK, and the words for its holder.
// Every program that writes the board takes it beside the lock on
// USERS.DAT: a client of a share keeps that lock for its own mount only,
// and the lock file is what keeps a program on another client out. The
// name is an 8.3 name among none of the board's own files.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/lock_file.h"
#include "shared/board_paths.h"

namespace shared {

inline constexpr std::string_view kLockFile = "MWORK\\CORBIEL.LCK";

// Takes the board's lock file for program (its name as the lock file gives
// it to whoever finds it taken). One that another live program holds is
// tried again until waitSeconds have passed, as the lock on USERS.DAT is
// waited for, so that --wait waits for a program on another client too.
platform::LockFileAttempt TakeBoardLockFile(const BoardPaths& board, std::string_view program,
                                            platform::LockFile& held, double waitSeconds = 0);

// "12 seconds", "1 minute", "3 hours", "2 days": how long ago a lock was
// taken, as a sysop reads it.
std::string AgeText(int64_t seconds);
// How long the holder has held its lock, by this machine's clock.
std::string HeldFor(const platform::LockHolder& holder);
// "corbiel (process 812) on host bbs1, taken 3 minutes ago", or the words
// for a lock file that names nobody.
std::string HolderText(const platform::LockHolder& holder);
// The line the in-use screens add for a holder that only the lock file
// shows: "Held by corbiel on bbs1 for 3 minutes."
std::string HolderLine(const platform::LockHolder& holder);
// What a program says when it took over a stale lock.
std::string TookOverText(const platform::LockHolder& stale);

}  // namespace shared
