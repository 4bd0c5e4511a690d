#include "platform/errors.h"

#include <cerrno>

namespace platform {

int ErrorNumberForErrno(int err, bool inDirectoryPart) {
  switch (err) {
    case ENOENT:
      return inDirectoryPart ? 76 : 53;
    case ENOTDIR:
      // Some component before the last is a plain file: the path is wrong,
      // not the file's name.
      return 76;
    case EACCES:
    case EPERM:
    case EROFS:
      return 70;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // the file cannot grow any more: to the program, a full disk
      return 61;
    case EIO:
      return 57;
    case EMFILE:
    case ENFILE:
      return 67;
    case ENAMETOOLONG:
    case EINVAL:
      return 64;
    default:
      return 75;
  }
}

}  // namespace platform
