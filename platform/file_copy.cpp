#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_path.h"
#include "platform/fault_injection.h"
#include "platform/slow_operation.h"

namespace platform {

namespace {

constexpr size_t kBlock = 1024;

// An open descriptor that is closed when it goes out of scope, unless the
// copy closed it itself to see the outcome.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  int Close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

// -1 and errno set when the call should fail (injected or real).
int OpenFile(const std::string& path, int flags, mode_t mode = 0) {
  if (int err = faults::Take(faults::Op::Open)) {
    errno = err > 0 ? err : EIO;
    return -1;
  }
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

ssize_t ReadBlock(int fd, char* buf, size_t n) {
  if (int err = faults::Take(faults::Op::Read)) {
    errno = err > 0 ? err : EIO;
    return -1;
  }
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, buf + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<ssize_t>(got);
}

// The bytes stored, or -1 with errno. An injected short write stores half.
ssize_t WriteBlock(int fd, const char* buf, size_t n) {
  int err = faults::Take(faults::Op::Write);
  if (err > 0) {
    errno = err;
    return -1;
  }
  if (err < 0) n /= 2;
  size_t put = 0;
  while (put < n) {
    ssize_t w = ::write(fd, buf + put, n - put);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) {
      // A disk that fills in the middle of a block: what was stored counts.
      if (put > 0) break;
      return -1;
    }
    if (w == 0) break;
    put += static_cast<size_t>(w);
  }
  return static_cast<ssize_t>(put);
}

int SyncFile(int fd) {
  if (int err = faults::Take(faults::Op::Sync)) return err > 0 ? err : EIO;
  return ::fsync(fd) == 0 ? 0 : errno;
}

// The copy itself; on failure the code, with the target still on disk.
int CopyOpen(int src, const struct stat& info, Fd& dst) {
  char buf[kBlock];
  for (;;) {
    ssize_t got = ReadBlock(src, buf, kBlock);
    if (got < 0) return errno;
    if (got == 0) break;
    ssize_t put = WriteBlock(dst.get(), buf, static_cast<size_t>(got));
    if (put < 0) return errno;
    if (put < got) return kCopyShortWrite;
    if (static_cast<size_t>(got) < kBlock) break;
  }
  // A full disk or a bad device may only show when the data reach the
  // device; a backup that is not on the disk must not count as made.
  if (int err = SyncFile(dst.get())) return err;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = info.st_mtim;
  (void)::futimens(dst.get(), times);  // a copy without the old time is still a copy
  if (dst.Close() != 0) return errno;
  return 0;
}

}  // namespace

int CopyFileKeepingTime(std::string_view source, std::string_view target) {
  BeforeSlowOperation();
  auto src = ResolveDosPath(source);
  auto dstPath = ResolveDosPath(target);
  if (!src || !dstPath) return ENOENT;  // a drive that is not mapped names nothing

  Fd in(OpenFile(*src, O_RDONLY));
  if (!in.ok()) return errno;
  struct stat info;
  if (::fstat(in.get(), &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  // Creating the target truncates it: were it the source under another
  // name, the source would be lost before a byte was copied.
  struct stat existing;
  if (::stat(dstPath->c_str(), &existing) == 0 && existing.st_dev == info.st_dev && existing.st_ino == info.st_ino)
    return EINVAL;

  Fd out(OpenFile(*dstPath, O_WRONLY | O_CREAT | O_TRUNC, info.st_mode & 0777));
  if (!out.ok()) return errno;
  int code = CopyOpen(in.get(), info, out);
  if (code != 0) {
    if (out.ok()) out.Close();
    ::unlink(dstPath->c_str());
  }
  return code;
}

bool IsDiskFailure(int code) {
  switch (code) {
    case kCopyShortWrite:
    case ENOSPC:
    case EDQUOT:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EIO:
      return true;
    default:
      return false;
  }
}

}  // namespace platform
