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

Presence FindReadableFile(std::string_view dosPath) {
  // The same open as the one that would follow, so that whatever this
  // answers There for, that open takes.
  FileDescriptor fd(hostfile::OpenForReadingIfThere(dosPath));
  return fd.ok() ? Presence::There : PresenceAfter(errno);
}

Presence FindDirectory(std::string_view dosPath) {
  auto host = ResolveDosPath(dosPath);
  if (!host || host->empty()) return Presence::Missing;
  struct stat st;
  if (stat(host->c_str(), &st) != 0) return PresenceAfter(errno);
  return S_ISDIR(st.st_mode) ? Presence::There : Presence::Missing;
}

Presence PresenceAfter(int err) { return err == EACCES || err == EPERM ? Presence::Refused : Presence::Missing; }

}  // namespace platform
