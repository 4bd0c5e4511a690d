#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "platform/file_descriptor.h"
#include "platform/host_file.h"
#include "platform/link_rule.h"
#include "platform/new_file.h"

namespace platform {

namespace {

constexpr size_t kBlock = 1024;

// -1 and errno set when the call should fail (injected or real).
int OpenSource(const std::string& path) {
  if (int err = faults::Take(faults::Op::Open)) {
    errno = err > 0 ? err : EIO;
    return -1;
  }
  return hostfile::OpenRegular(path, O_RDONLY);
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

// The bytes stored at offset, or -1 with errno. A disk that fills in the
// middle of a block: what was stored counts.
ssize_t WriteBlock(int fd, const char* buf, size_t n, off_t offset) {
  hostfile::WriteOutcome out = hostfile::WriteAt(fd, buf, n, offset);
  if (out.stored == 0 && out.err != 0) {
    errno = out.err;
    return -1;
  }
  return static_cast<ssize_t>(out.stored);
}

// The copy itself, into the temporary file; on failure the code.
int CopyOpen(int src, const struct stat& info, newfile::TempFile& dst) {
  char buf[kBlock];
  off_t at = 0;
  for (;;) {
    ssize_t got = ReadBlock(src, buf, kBlock);
    if (got < 0) return errno;
    if (got == 0) break;
    ssize_t put = WriteBlock(dst.fd(), buf, static_cast<size_t>(got), at);
    if (put < 0) return errno;
    if (put < got) return kCopyShortWrite;
    at += put;
    if (static_cast<size_t>(got) < kBlock) break;
  }
  // A full disk or a bad device may only show when the data reach the
  // device; a backup that is not on the disk must not count as made.
  if (int err = hostfile::SyncFile(dst.fd())) return err;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = info.st_mtim;
  (void)::futimens(dst.fd(), times);  // a copy without the old time is still a copy
  if (int err = newfile::ProtectLike(dst.fd(), info)) return err;
  return dst.Close();
}

}  // namespace

int CopyFileKeepingTime(std::string_view source, std::string_view target, const FileHooks& hooks) {
  hooks.BeforeSlowWork();
  auto src = ResolveDosPath(source);
  auto dstPath = ResolveDosPath(target);
  if (!src || !dstPath) return ENOENT;  // a drive that is not mapped names nothing

  // A FIFO, a device, a directory or a kernel pseudo-file by the source's
  // name is no user file to copy (its copy might never end): it counts as a
  // source that is not there.
  FileDescriptor in(OpenSource(*src));
  if (!in.ok()) return errno;
  struct stat info;
  if (::fstat(in.get(), &info) != 0) return errno;

  newfile::PathParts parts = newfile::SplitPath(*dstPath);
  FileDescriptor dir;
  try {
    dir.Reset(OpenDirectoryForWriting(parts.directory));
  } catch (const RefusedLink&) {
    // A directory the copy may not be made in, as one closed to this account.
    return EACCES;
  }
  if (!dir.ok()) return errno;
  newfile::RemoveLeftovers(dir.get(), parts.name);
  newfile::TempFile tmp(dir.get(), parts.name);
  if (int err = tmp.Create()) return err;
  if (int code = CopyOpen(in.get(), info, tmp)) return code;
  if (int injected = faults::Take(faults::Op::Rename)) return injected > 0 ? injected : EIO;
  if (int code = newfile::PlaceWithoutReplacing(dir.get(), tmp, parts.name)) return code;
  tmp.Drop();  // after a link, the temporary name goes before the flush
  newfile::SyncDirectory(dir.get());
  return 0;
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
