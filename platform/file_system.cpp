#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/file_descriptor.h"
#include "platform/host_file.h"

namespace platform {

bool CanOpenForReading(std::string_view dosPath) {
  // The same open as the one that would follow, so that whatever this
  // answers yes for, that open takes.
  return FileDescriptor(hostfile::OpenForReadingIfThere(dosPath)).ok();
}

bool IsDirectory(std::string_view dosPath) {
  auto host = ResolveDosPath(dosPath);
  if (!host || host->empty()) return false;
  struct stat st;
  return stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
