/*
 * Scoped ways to take write access away, each undone by its destructor. The constructors do not
 * throw when the system refuses: they record how far they got, and the destructors undo just that
 * much.
 */
#include "support/permissions.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace testsupport {

WithoutPermissionOverride::WithoutPermissionOverride() {
  if (geteuid() != 0) {
    works_ = true;
    return;
  }
  if (syscall(SYS_capget, &header_, saved_) != 0) return;
  __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
  // Only the effective set is cut. The permitted set keeps both capabilities, which is what lets
  // the destructor raise them again.
  reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  dropped_ = works_ = syscall(SYS_capset, &header_, reduced) == 0;
}

WithoutPermissionOverride::~WithoutPermissionOverride() {
  if (dropped_) syscall(SYS_capset, &header_, saved_);
}

ImmutableFile::ImmutableFile(std::filesystem::path path) : path_(std::move(path)) { set_ = SetFlag(true); }

ImmutableFile::~ImmutableFile() {
  if (set_) SetFlag(false);
}

bool ImmutableFile::SetFlag(bool on) {
  // Reading is enough for the flag calls, and an immutable file could not be opened for writing
  // when the flag is to be cleared.
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why_ = std::string("open: ") + std::strerror(errno);
    return false;
  }
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    // The other attributes are read first and written back unchanged.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  if (!ok) why_ = std::string("the file system keeps no immutable flag here: ") + std::strerror(errno);
  ::close(fd);
  return ok;
}

ReadOnlyMount::ReadOnlyMount(std::filesystem::path dir) : dir_(std::move(dir)) {
  const char* d = dir_.c_str();
  // Two calls are needed, as Linux ignores the read-only flag while making a bind mount. The
  // remount then affects this mount alone, not the whole file system beneath.
  mounted_ = ::mount(d, d, nullptr, MS_BIND, nullptr) == 0;
  if (!mounted_) {
    why_ = std::string("cannot bind-mount here: ") + std::strerror(errno);
    return;
  }
  readOnly_ = ::mount(nullptr, d, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  if (!readOnly_) why_ = std::string("cannot remount read-only: ") + std::strerror(errno);
}

ReadOnlyMount::~ReadOnlyMount() {
  // Tests mounted_, not readOnly_, so a bind whose remount failed is removed too. Detaching works
  // even while something below is still open.
  if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
}

}  // namespace testsupport
