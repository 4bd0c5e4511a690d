#pragma once
// A lock file: while a file of that name stands in a directory, one program
// holds what the directory's files are. It sits beside the open file
// description lock (record_file.h), which a local file system keeps for
// every program of the machine but a share's client keeps for its own
// mount only; a name in the directory is seen by every client of the
// share. The file says who holds it: the host, the process, the program and
// when it was taken. One that names this host and a process that no longer
// runs is stale (a run that was killed, a machine that was restarted) and is
// taken over; one that names another host is honoured until a person
// removes it.
//
// The lock file is made as every new file is (new_file.h): its contents
// written and flushed in a temporary file of its own, which takes the name
// only while nothing has it, so that a reader never finds half of one and
// nothing is written through a link planted at the name. Its calls are not
// among the test hooks of fault_injection.h.
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_descriptor.h"

namespace platform {

// What a lock file says of its holder.
struct LockHolder {
  std::string host;     // the machine's host name
  long pid = 0;         // its process on that machine
  std::string program;  // the program, as it names itself
  int64_t since = 0;    // when it was taken: seconds since 1970 by that machine's clock
  // The process's start on its machine (the boot and the start time), so
  // that a process number given again to another process, or after a
  // restart, does not pass for the holder.
  std::string started;
  // False for a lock file that says nothing this program can read (a link,
  // a file another client is still making, bytes of another tool): it is
  // honoured all the same.
  bool readable = true;
  std::string bytes;  // the file as read, to tell later that it is still this one
};

enum class LockFileTake {
  Taken,        // held until Release
  TookOver,     // held, after removing a stale one (holder says whose)
  HeldByOther,  // holder says who holds it
  Unavailable,  // the directory takes no new file here (read-only, another account's, full): held by nobody
};

struct LockFileAttempt {
  LockFileTake outcome;
  LockHolder holder;  // of HeldByOther and TookOver
};

class LockFile {
 public:
  LockFile() = default;
  ~LockFile() { Release(); }
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Takes the lock file at the DOS path for program; never waits for a
  // holder. One lock file at a time in a process: it is removed, by the
  // handlers of platform/ending_signals.h, also when SIGINT, SIGTERM,
  // SIGHUP or SIGQUIT end the program. Throws RunTimeError for a directory
  // that fails as a device does (an I/O error), not for one that only
  // refuses a new file.
  LockFileAttempt Take(std::string_view dosPath, std::string_view program);
  bool held() const { return !name_.empty(); }
  // Removes the lock file, when it is still the one this took.
  void Release();

 private:
  FileDescriptor dir_;
  std::string name_;
  std::string bytes_;
};

// The host name this machine goes by in lock files.
std::string ThisHost();

// True for a holder that names this host and a process that no longer runs
// there (or another start of its number): its lock is left from a run that
// ended without removing it.
bool HolderIsGone(const LockHolder& holder);

// The lock file at the DOS path as it stands, without taking it; nothing
// when there is none.
std::optional<LockHolder> ReadLockFile(std::string_view dosPath);

// Removes the lock file at the DOS path when it still says what seen says,
// for a person who knows its holder is gone (a machine that crashed): true
// when removed, false when it is gone or changed meanwhile. Takes turns
// with the takers of a stale lock of this host. Throws RunTimeError when
// the directory refuses.
bool RemoveLockFile(std::string_view dosPath, const LockHolder& seen);

// True while this process holds a lock file.
bool HoldsLockFile();
// Whether a temporary file of the new-file layer (new_file.h), with the
// process number pid in its name and st as it stands, is ours to remove
// under the lock file this process holds: one of the run whose stale lock
// this one took over (its process is gone), or one older than this lock
// file, which nobody can still be writing under the lock. Without a lock
// file held, none is. With olderBy (seconds), only one older than the lock
// file by more than that: a file written before its writer holds the lock.
bool LeftoverIsOurs(long pid, const struct stat& st, int64_t olderBy = 0);

}  // namespace platform
