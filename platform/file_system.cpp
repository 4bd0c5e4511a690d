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

}  // namespace platform
