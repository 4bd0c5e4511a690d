#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "platform/host_file.h"
#include "platform/slow_operation.h"

namespace platform {

bool CanOpenForReading(std::string_view dosPath) {
  auto host = ResolveDosPath(dosPath);
  if (!host || host->empty()) return false;
  if (faults::Take(faults::Op::Open)) return false;
  // O_NONBLOCK: a FIFO by that name must not stop the program waiting for a
  // writer; the answer is about the name, not about reading from it.
  int fd = open(host->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool file = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return file;
}

bool IsDirectory(std::string_view dosPath) {
  auto host = ResolveDosPath(dosPath);
  if (!host || host->empty()) return false;
  struct stat st;
  return stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
// Removes the temporary file unless the rename has taken it over.
struct TempFile {
  std::string path;
  int fd = -1;
  bool renamed = false;
  ~TempFile() {
    if (fd >= 0) ::close(fd);
    if (!renamed && !path.empty()) ::unlink(path.c_str());
  }
};

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

void ReplaceFile(std::string_view dosPath, std::string_view bytes) {
  BeforeSlowOperation();
  auto resolved = ResolveDosPath(dosPath);
  if (!resolved) throw RunTimeError(76);
  std::string host = *resolved;
  if (host.empty()) throw RunTimeError(64);

  struct stat old;
  bool hadOld = stat(host.c_str(), &old) == 0;
  if (hadOld && S_ISDIR(old.st_mode)) throw RunTimeError(75);

  TempFile tmp;
  if (int injected = faults::Take(faults::Op::Open))
    throw RunTimeError(hostfile::OpenErrorNumber(host, injected < 0 ? EIO : injected));
  for (int attempt = 0; tmp.fd < 0; ++attempt) {
    tmp.path = host + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    tmp.fd = open(tmp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (tmp.fd < 0) {
      int err = errno;
      tmp.path.clear();
      if (err == EEXIST && attempt < 100) continue;
      throw RunTimeError(hostfile::OpenErrorNumber(host, err));
    }
  }
  // The board's other programs must be able to use the new file as they
  // did the old one.
  if (hadOld && fchmod(tmp.fd, old.st_mode & 07777) != 0) hostfile::Fail(errno);

  size_t done = 0;
  while (done < bytes.size()) {
    int injected = faults::Take(faults::Op::Write);
    if (injected > 0) hostfile::Fail(injected);
    size_t want = bytes.size() - done;
    if (injected < 0) want /= 2;
    ssize_t w = ::write(tmp.fd, bytes.data() + done, want);
    if (w < 0) {
      if (errno == EINTR) continue;
      hostfile::Fail(errno);
    }
    if (injected < 0 || w == 0) throw RunTimeError(61);
    done += static_cast<size_t>(w);
  }
  if (int injected = faults::Take(faults::Op::Sync)) hostfile::Fail(injected < 0 ? EIO : injected);
  if (fsync(tmp.fd) != 0) hostfile::Fail(errno);
  if (::close(tmp.fd) != 0) {
    tmp.fd = -1;
    hostfile::Fail(errno);
  }
  tmp.fd = -1;
  if (int injected = faults::Take(faults::Op::Rename)) hostfile::Fail(injected < 0 ? EIO : injected);
  if (rename(tmp.path.c_str(), host.c_str()) != 0) hostfile::Fail(errno);
  tmp.renamed = true;
  // The rename itself is on disk once the directory is flushed; a failure
  // here leaves a file that is whole either way, so it is not an error.
  int dirFd = open(DirectoryOf(host).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    ::close(dirFd);
  }
}

}  // namespace platform
