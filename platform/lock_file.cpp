#include "platform/lock_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/dos_path.h"
#include "platform/ending_signals.h"
#include "platform/errors.h"
#include "platform/host_file.h"
#include "platform/link_rule.h"
#include "platform/new_file.h"

namespace platform {

namespace {

// A lock file is a few lines; anything longer is no lock file of ours.
constexpr size_t kMostBytes = 1024;
// Tries to take the name while its holders come and go.
constexpr int kAttempts = 8;
// A temporary lock file this much older than the lock (in seconds, by the
// file system's clock) belongs to no taker that still tries.
constexpr int64_t kAbandonedTake = 60;

// What a signal handler needs to remove the lock file this process holds:
// set before it counts as held, read by the handler only.
struct HeldLock {
  volatile sig_atomic_t armed = 0;
  int dirFd = -1;
  char name[256] = {};
  char bytes[kMostBytes] = {};
  size_t length = 0;
  struct timespec taken {};  // the lock file's time stamp, as its file system gave it
  long tookOverPid = 0;      // the process of the stale lock taken over
};
HeldLock g_held;

// Removes the lock file when it still holds what this process wrote in it:
// one that a person removed and another program took since is that
// program's. Only calls that a signal handler may make.
void RemoveHeldLock() {
  if (!g_held.armed) return;
  g_held.armed = 0;
  int fd = ::openat(g_held.dirFd, g_held.name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  char now[kMostBytes + 1];
  ssize_t got = ::read(fd, now, sizeof now);
  ::close(fd);
  if (got == static_cast<ssize_t>(g_held.length) && std::memcmp(now, g_held.bytes, g_held.length) == 0)
    ::unlinkat(g_held.dirFd, g_held.name, 0);
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '=') c = '?';
  return text;
}

std::string FirstLineOfFile(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The boot of this machine and the start of process pid within it, as one
// text; empty when the host does not say (no /proc, or a process that is
// not there).
std::string ProcessStart(long pid) {
  std::string boot = FirstLineOfFile("/proc/sys/kernel/random/boot_id");
  std::string stat = FirstLineOfFile("/proc/" + std::to_string(pid) + "/stat");
  // The command's name stands in parentheses and may hold anything; the
  // start time is the 20th field after it.
  size_t close = stat.rfind(')');
  if (boot.empty() || close == std::string::npos) return {};
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int i = 0; i < 20 && fields >> field; ++i) {
  }
  if (!fields) return {};
  return boot + "/" + field;
}

std::string Describe(std::string_view program) {
  long pid = static_cast<long>(::getpid());
  return "host=" + OneLine(ThisHost()) + "\npid=" + std::to_string(pid) + "\nprogram=" +
         OneLine(std::string(program)) + "\nsince=" + std::to_string(static_cast<int64_t>(::time(nullptr))) +
         "\nstarted=" + ProcessStart(pid) + "\n";
}

LockHolder Parse(std::string bytes) {
  LockHolder h;
  std::istringstream lines(bytes);
  std::string line;
  bool haveHost = false, havePid = false;
  while (std::getline(lines, line)) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    try {
      if (key == "host") {
        h.host = value;
        haveHost = !value.empty();
      } else if (key == "pid") {
        h.pid = std::stol(value);
        havePid = h.pid > 0;
      } else if (key == "program") {
        h.program = value;
      } else if (key == "since") {
        h.since = std::stoll(value);
      } else if (key == "started") {
        h.started = value;
      }
    } catch (const std::exception&) {
      // A number that is none: the file says nothing readable of it.
    }
  }
  h.readable = haveHost && havePid;
  h.bytes = std::move(bytes);
  return h;
}

// The lock file name in dirFd as it stands; nothing when there is none. A
// name that is a link, or a file this account may not read, is a holder
// that says nothing: the link is never followed.
std::optional<LockHolder> ReadHolderAt(int dirFd, const std::string& name) {
  FileDescriptor fd(::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  LockHolder unreadable;
  unreadable.readable = false;
  if (!fd.ok()) {
    if (errno == ENOENT) return std::nullopt;
    return unreadable;
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return unreadable;
  std::string bytes(kMostBytes + 1, '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t r = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return unreadable;
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  bytes.resize(got);
  if (got > kMostBytes) {
    unreadable.bytes = bytes;
    return unreadable;
  }
  return Parse(std::move(bytes));
}

// The turn of one taker of a stale lock on this host at a time. Only
// programs of the host that the stale lock names take it over, so a turn
// of the host is enough: a name in the kernel's abstract socket space,
// which nobody can plant as a file and which goes with its process however
// that ends, so that a taker killed in its turn leaves nothing behind.
class TakeoverTurn {
 public:
  TakeoverTurn() {
    // A turn lasts a few calls; two seconds is a host that is stuck.
    for (int i = 0; i < 2000; ++i) {
      if (TryTake()) return;
      struct timespec pause {0, 1'000'000};
      ::nanosleep(&pause, nullptr);
    }
  }
  bool held() const { return held_; }

 private:
  bool TryTake() {
    static constexpr char kName[] = "corbiel-lock-file-takeover";
    FileDescriptor s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path + 1, kName, sizeof kName - 1);
    auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + sizeof kName - 1);
    if (s.ok() && ::bind(s.get(), reinterpret_cast<const sockaddr*>(&addr), size) == 0) {
      socket_ = std::move(s);
      held_ = true;
      return true;
    }
    // A host that gives no such names (a sandbox without sockets) has no
    // turns to take: the takeover goes on alone, as it would on a host
    // with one program.
    if (!s.ok() || errno != EADDRINUSE) {
      held_ = true;
      return true;
    }
    return false;
  }

  FileDescriptor socket_;
  bool held_ = false;
};

// Failures of a new file that mean the directory takes none here: the run
// goes on without a lock file, as on a board it may only read.
bool RefusesNewFiles(int err) {
  return err == EACCES || err == EPERM || err == EROFS || err == ENOSPC || err == EDQUOT;
}

LockFileAttempt NotPlaced(int err) {
  if (RefusesNewFiles(err)) return {LockFileTake::Unavailable, {}};
  hostfile::Fail(err);
}

int WriteAndFlush(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return w < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(w);
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

bool Older(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

struct Directory {
  FileDescriptor fd;
  std::string name;
};

// The directory of the lock file at the DOS path, open, and the file's
// name in it; nothing for a path that leads nowhere.
std::optional<Directory> DirectoryOf(std::string_view dosPath) {
  auto resolved = ResolveDosPath(dosPath);
  if (!resolved || resolved->empty()) return std::nullopt;
  newfile::PathParts parts = newfile::SplitPath(*resolved);
  // Reached by the link rule, as every directory a file is made in: another
  // account's link in place of MWORK leads the lock file nowhere. A board
  // whose lock file cannot be made goes on without one.
  FileDescriptor dir;
  try {
    dir.Reset(OpenDirectoryForWriting(parts.directory));
  } catch (const RefusedLink&) {
    return std::nullopt;
  }
  if (!dir.ok()) return std::nullopt;
  return Directory{std::move(dir), parts.name};
}

}  // namespace

std::string ThisHost() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}

bool HolderIsGone(const LockHolder& holder) {
  if (!holder.readable || holder.host != ThisHost()) return false;
  if (::kill(static_cast<pid_t>(holder.pid), 0) != 0 && errno == ESRCH) return true;
  // A process of that number runs: it is the holder unless it started at
  // another time, or the machine has been started again since.
  if (holder.started.empty()) return false;
  std::string now = ProcessStart(holder.pid);
  return !now.empty() && now != holder.started;
}

LockFileAttempt LockFile::Take(std::string_view dosPath, std::string_view program) {
  Release();
  std::optional<Directory> dir = DirectoryOf(dosPath);
  if (!dir) return {LockFileTake::Unavailable, {}};
  const std::string bytes = Describe(program);
  newfile::TempFile tmp(dir->fd.get(), dir->name);
  if (int err = tmp.CreateUnhooked(0644)) return NotPlaced(err);
  if (int err = WriteAndFlush(tmp.fd(), bytes)) return NotPlaced(err);
  if (int err = tmp.Close()) return NotPlaced(err);

  // Armed before the name is taken, so that a signal in between finds what
  // to remove: the handler removes only a file that holds these bytes, and
  // disarming again costs nothing.
  struct Arming {
    Arming(int dirFd, const std::string& name, const std::string& bytes) {
      g_held.dirFd = dirFd;
      std::snprintf(g_held.name, sizeof g_held.name, "%s", name.c_str());
      g_held.length = std::min(bytes.size(), sizeof g_held.bytes);
      std::memcpy(g_held.bytes, bytes.data(), g_held.length);
      g_held.tookOverPid = 0;
      SetEndingCleanup(RemoveHeldLock);
      CatchUncaughtEndingSignals();
      g_held.armed = 1;
    }
    ~Arming() {
      if (!kept) g_held.armed = 0;
    }
    bool kept = false;
  } arming(dir->fd.get(), dir->name, bytes);

  LockHolder stale;
  bool tookOver = false;
  std::optional<TakeoverTurn> turn;
  for (int attempt = 1;; ++attempt) {
    int err = newfile::PlaceWithoutReplacing(dir->fd.get(), tmp, dir->name);
    if (err == 0) break;
    if (err != EEXIST) return NotPlaced(err);
    std::optional<LockHolder> holder = ReadHolderAt(dir->fd.get(), dir->name);
    if (!holder) {
      if (attempt < kAttempts) continue;  // removed meanwhile: the name may be free now
      LockHolder unknown;
      unknown.readable = false;
      return {LockFileTake::HeldByOther, unknown};
    }
    if (!HolderIsGone(*holder) || attempt >= kAttempts) return {LockFileTake::HeldByOther, *holder};
    if (!turn) {
      // Read once more in the turn: another taker may have been first.
      turn.emplace();
      if (!turn->held()) return {LockFileTake::HeldByOther, *holder};
      continue;
    }
    // In the turn, the stale lock read just now stays as it is: only a
    // taker in its turn removes one, and a new lock cannot take a name
    // that is not free.
    if (::unlinkat(dir->fd.get(), dir->name.c_str(), 0) != 0 && errno != ENOENT)
      return {LockFileTake::HeldByOther, *holder};
    stale = *holder;
    tookOver = true;
  }
  tmp.Drop();  // after a link the temporary name goes; a rename left none
  newfile::SyncDirectory(dir->fd.get());

  struct stat st {};
  (void)::fstatat(dir->fd.get(), dir->name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
  dir_ = std::move(dir->fd);
  name_ = dir->name;
  bytes_ = bytes;
  g_held.taken = st.st_mtim;
  g_held.tookOverPid = tookOver ? stale.pid : 0;
  arming.kept = true;
  // Temporary lock files of takers that were killed before they took it;
  // one of a taker that is trying at this moment is a few milliseconds old.
  newfile::RemoveLeftovers(dir_.get(), name_, kAbandonedTake);
  return {tookOver ? LockFileTake::TookOver : LockFileTake::Taken, stale};
}

void LockFile::Release() {
  if (!held()) return;
  RemoveHeldLock();
  g_held.dirFd = -1;
  g_held.tookOverPid = 0;
  dir_.Reset();
  name_.clear();
  bytes_.clear();
}

std::optional<LockHolder> ReadLockFile(std::string_view dosPath) {
  std::optional<Directory> dir = DirectoryOf(dosPath);
  if (!dir) return std::nullopt;
  return ReadHolderAt(dir->fd.get(), dir->name);
}

bool RemoveLockFile(std::string_view dosPath, const LockHolder& seen) {
  std::optional<Directory> dir = DirectoryOf(dosPath);
  if (!dir) return false;
  TakeoverTurn turn;
  if (!turn.held()) return false;
  std::optional<LockHolder> now = ReadHolderAt(dir->fd.get(), dir->name);
  if (!now || now->bytes != seen.bytes || now->readable != seen.readable) return false;
  if (::unlinkat(dir->fd.get(), dir->name.c_str(), 0) != 0) {
    if (errno == ENOENT) return false;
    hostfile::Fail(errno);
  }
  newfile::SyncDirectory(dir->fd.get());
  return true;
}

bool HoldsLockFile() { return g_held.armed != 0; }

bool LeftoverIsOurs(long pid, const struct stat& st, int64_t olderBy) {
  if (!HoldsLockFile()) return false;
  if (olderBy == 0 && g_held.tookOverPid > 0 && pid == g_held.tookOverPid) return true;
  struct timespec written = st.st_mtim;
  written.tv_sec += static_cast<time_t>(olderBy);
  return Older(written, g_held.taken);
}

}  // namespace platform
