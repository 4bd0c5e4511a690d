#include "support/fat_mount.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

namespace {

std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// mkfs, mount and losetup live in sbin, which an ordinary account's PATH may
// leave out.
std::string InSbin(const std::string& command) { return "PATH=\"$PATH:/usr/sbin:/sbin\" " + command; }

bool Run(const std::string& command) { return std::system((InSbin(command) + " >/dev/null 2>&1").c_str()) == 0; }

// The first line the command prints; empty when it fails.
std::string FirstLineOf(const std::string& command) {
  FILE* out = ::popen((InSbin(command) + " 2>/dev/null").c_str(), "r");
  if (!out) return {};
  char line[256] = {};
  bool got = std::fgets(line, sizeof line, out) != nullptr;
  if (::pclose(out) != 0 || !got) return {};
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

// How one kind of disk is made and mounted: the kernel's driver first,
// else the one in user space.
struct FatDriver {
  std::string disk;     // "a FAT image"
  std::string mkfs;     // the command that makes it
  std::string package;  // where that command comes from
  std::string kernel;   // the kernel's file system type
  std::string fuse;     // the user-space driver
  std::string mounter;  // its command, up to the image
  // Run by root, exfat-fuse insists on a block device: a loop device then.
  bool wantsBlockDevice;
};

namespace {

const FatDriver& DriverFor(FatKind kind) {
  static const FatDriver fat{"a FAT image", "mkfs.vfat", "dosfstools", "vfat", "fusefat", "fusefat -o rw+", false};
  static const FatDriver exfat{"an exFAT image", "mkfs.exfat", "exfatprogs", "exfat", "exfat-fuse",
                               "mount.exfat-fuse", true};
  return kind == FatKind::Fat ? fat : exfat;
}

}  // namespace

FatMount::FatMount(FatKind kind) : mountPoint_(work_.path() / "mnt") {
  std::filesystem::create_directories(mountPoint_);
  std::filesystem::path image = work_.path() / "disk.img";
  if (!Run("truncate -s 16M " + Quoted(image))) {
    whyNot_ = "cannot make a disk image";
    return;
  }
  if (Mount(DriverFor(kind), image) && !IsMountPoint()) {
    whyNot_ = how_ + " reported a mount, but " + mountPoint_.string() + " is no mount point";
    how_.clear();
  }
}

bool FatMount::Mount(const FatDriver& d, const std::filesystem::path& image) {
  if (!Run(d.mkfs + " " + Quoted(image))) {
    whyNot_ = "cannot make " + d.disk + " (" + d.mkfs + " from " + d.package + " missing?)";
    return false;
  }
  std::string at = " " + Quoted(mountPoint_);
  if (Run("mount -t " + d.kernel + " -o loop " + Quoted(image) + at)) {
    how_ = d.kernel;
    return true;
  }
  std::string fuse = d.mounter + " ";
  if (Run(fuse + Quoted(image) + at)) {
    how_ = d.fuse;
    return true;
  }
  if (d.wantsBlockDevice) {
    loopDevice_ = FirstLineOf("losetup -f --show " + Quoted(image));
    if (!loopDevice_.empty() && Run(fuse + Quoted(loopDevice_) + at)) {
      how_ = d.fuse;
      return true;
    }
  }
  whyNot_ = "neither the kernel's " + d.kernel + " (mount -o loop) nor " + d.fuse + " can mount " + d.disk + " here";
  return false;
}

bool FatMount::IsMountPoint() const {
  struct stat inside, outside;
  return ::stat(mountPoint_.c_str(), &inside) == 0 && ::stat(work_.path().c_str(), &outside) == 0 &&
         inside.st_dev != outside.st_dev;
}

bool FatMount::WritesAfterReadsHold() const {
  std::filesystem::path probe = mountPoint_ / "PROBE.DAT";
  WriteFileBytes(probe, std::string(512, 'a'));
  int fd = ::open(probe.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[256];
  bool wrote = ::pread(fd, buf, sizeof buf, 0) == sizeof buf && ::pwrite(fd, "b", 1, 0) == 1;
  ::close(fd);
  bool held = wrote && ReadFileBytes(probe)[0] == 'b';
  std::filesystem::remove(probe);
  return held;
}

FatMount::~FatMount() {
  if (how_ == "vfat" || how_ == "exfat")
    Run("umount " + Quoted(mountPoint_));
  else if (!how_.empty() && !Run("fusermount -u " + Quoted(mountPoint_)))
    Run("umount " + Quoted(mountPoint_));
  if (!loopDevice_.empty()) Run("losetup -d " + Quoted(loopDevice_));
}

}  // namespace testsupport
