#include "platform/host_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "platform/link_rule.h"

namespace platform::hostfile {

namespace {
bool IsDirectoryPath(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The kernel's own file systems call their entries regular files, but a
// size of 0 hides what they hold, some read without end (/proc/kcore) or
// wait for the kernel (/proc/kmsg), and writing one sets the kernel or the
// firmware: none of them is a board's file.
bool OnKernelFileSystem(int fd) {
  struct statfs fs;
  if (fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case SELINUX_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC:
      return true;
    default:
      return false;
  }
}

// The descriptor as a board file: its type judged on the descriptor itself,
// so that nothing can be put in its place between a test and the open. 0
// when it is one (and reads and writes as a plain file again), ENOENT when
// it is none, or the errno of a call that failed. openFlags are those it
// was opened with: F_SETFL takes only the status flags among them, and
// keeps the ones the kernel set itself, so the flags need not be asked for.
int KeepAsRegular(int fd, int openFlags) {
  struct stat st;
  if (fstat(fd, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode) || OnKernelFileSystem(fd)) return ENOENT;
  if (fcntl(fd, F_SETFL, openFlags & ~O_NONBLOCK) != 0) return errno;
  return 0;
}
}  // namespace

int OpenRegular(const std::string& hostPath, int flags) {
  int fd;
  const int openFlags = flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if ((flags & O_ACCMODE) != O_RDONLY) {
    fd = OpenForWriting(hostPath, openFlags);
  } else {
    do {
      fd = open(hostPath.c_str(), openFlags);
    } while (fd < 0 && errno == EINTR);
  }
  if (fd < 0) {
    // Only a directory opened for writing, a socket, a FIFO opened for
    // writing with no reader, or a device without its driver answer so:
    // none of them is a file.
    if (errno == EISDIR || errno == ENXIO || errno == ENODEV) errno = ENOENT;
    return -1;
  }
  if (int err = KeepAsRegular(fd, openFlags)) {
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

int OpenErrorNumber(const std::string& hostPath, int err) {
  if (err == ENOENT) {
    std::string dir = hostPath;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : dir.substr(0, slash));
    return ErrorNumberForErrno(err, !IsDirectoryPath(dir));
  }
  return ErrorNumberForErrno(err);
}

namespace {
// OpenRegular on the host path that ResolveDosPath gives for dosPath, with
// host coming in as WrittenDosPath gives it: the resolver names that path
// whenever it exists as written, so it is opened first, without a lookup of
// its own, and the resolver is asked only when nothing is there as
// written. host leaves as the path last opened, for the error's number.
int OpenRegularAsResolved(std::string_view dosPath, std::string& host, int flags) {
  int fd = OpenRegular(host, flags);
  if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR)) return fd;
  int err = errno;
  std::string resolved = ResolveDosPath(dosPath).value_or(host);
  if (resolved == host) {
    errno = err;
    return -1;
  }
  host = std::move(resolved);
  return OpenRegular(host, flags);
}
}  // namespace

int OpenForReadingIfThere(std::string_view dosPath) {
  auto host = WrittenDosPath(dosPath);
  if (!host || host->empty()) {
    errno = ENOENT;
    return -1;
  }
  if (int injected = faults::Take(faults::Op::Open)) {
    errno = injected < 0 ? EIO : injected;
    return -1;
  }
  return OpenRegularAsResolved(dosPath, *host, O_RDONLY);
}

int OpenExisting(std::string_view dosPath, int flags, std::string* openedAs) {
  auto host = WrittenDosPath(dosPath);
  // A drive with no mapping is a path that leads nowhere.
  if (!host) throw RunTimeError(kPathNotFound);
  if (host->empty()) throw RunTimeError(kBadFileName);
  if (int injected = faults::Take(faults::Op::Open)) {
    std::string resolved = ResolveDosPath(dosPath).value_or(*host);
    throw RunTimeError(OpenErrorNumber(resolved, injected < 0 ? EIO : injected));
  }
  int fd = OpenRegularAsResolved(dosPath, *host, flags);
  if (fd < 0) throw RunTimeError(OpenErrorNumber(*host, errno));
  if (openedAs) *openedAs = std::move(*host);
  return fd;
}

WriteOutcome WriteAt(int fd, const void* buf, size_t size, off_t offset) {
  int injected = faults::Take(faults::Op::Write);
  if (injected > 0) return {0, injected};
  const size_t want = injected < 0 ? size / 2 : size;
  const auto* bytes = static_cast<const char*>(buf);
  size_t done = 0;
  while (done < want) {
    ssize_t w = ::pwrite(fd, bytes + done, want - done, offset + static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return {done, errno};
    if (w == 0) break;
    done += static_cast<size_t>(w);
  }
  return {done, 0};
}

int SyncFile(int fd) {
  if (int injected = faults::Take(faults::Op::Sync)) return injected > 0 ? injected : EIO;
  return ::fsync(fd) == 0 ? 0 : errno;
}

void Fail(int err) { throw RunTimeError(ErrorNumberForErrno(err)); }

}  // namespace platform::hostfile
