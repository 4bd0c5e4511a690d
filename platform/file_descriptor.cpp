/*
 * Closes held descriptors; Close releases first, so the destructor will not repeat it.
 */
#include "platform/file_descriptor.h"

#include <unistd.h>

namespace platform {

int FileDescriptor::Close() { return ::close(Release()); }

void FileDescriptor::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

}  // namespace platform
