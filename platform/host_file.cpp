#include "platform/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"

namespace platform::hostfile {

namespace {
bool IsDirectoryPath(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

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

int OpenExisting(std::string_view dosPath, int flags) {
  auto host = ResolveDosPath(dosPath);
  // A drive with no mapping is a path that leads nowhere.
  if (!host) throw RunTimeError(76);
  if (host->empty()) throw RunTimeError(64);
  if (int injected = faults::Take(faults::Op::Open)) throw RunTimeError(OpenErrorNumber(*host, injected < 0 ? EIO : injected));
  int fd;
  do {
    fd = open(host->c_str(), flags | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw RunTimeError(OpenErrorNumber(*host, errno));
  return fd;
}

void Fail(int err) { throw RunTimeError(ErrorNumberForErrno(err)); }

}  // namespace platform::hostfile
