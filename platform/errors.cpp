#include "platform/errors.h"

#include <cerrno>

namespace platform {

int ErrorNumberForErrno(int err, bool inDirectoryPart) {
  switch (err) {
    case ENOENT:
      return inDirectoryPart ? kPathNotFound : kFileNotFound;
    case ENOTDIR:
      // Some component before the last is a plain file: the path is wrong,
      // not the file's name.
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // the file cannot grow any more: to the program, a full disk
      return kDiskFull;
    case EIO:
      return kDeviceIoError;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
      return kBadFileName;
    default:
      return kPathFileAccessError;
  }
}

}  // namespace platform
