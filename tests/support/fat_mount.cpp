#include "support/fat_mount.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace testsupport {

namespace {

std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// mkfs.vfat and mount live in sbin, which an ordinary account's PATH may
// leave out.
bool Run(const std::string& command) {
  return std::system(("PATH=\"$PATH:/usr/sbin:/sbin\" " + command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

FatMount::FatMount() : mountPoint_(work_.path() / "mnt") {
  std::filesystem::create_directories(mountPoint_);
  std::filesystem::path image = work_.path() / "fat.img";
  if (!Run("truncate -s 16M " + Quoted(image)) || !Run("mkfs.vfat " + Quoted(image))) {
    whyNot_ = "cannot make a FAT image (mkfs.vfat from dosfstools missing?)";
    return;
  }
  if (Run("mount -t vfat -o loop " + Quoted(image) + " " + Quoted(mountPoint_))) {
    how_ = "vfat";
    return;
  }
  if (Run("fusefat -o rw+ " + Quoted(image) + " " + Quoted(mountPoint_))) {
    how_ = "fusefat";
    return;
  }
  whyNot_ = "neither the kernel's vfat (mount -o loop) nor fusefat can mount a FAT image here";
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
  if (how_ == "vfat")
    Run("umount " + Quoted(mountPoint_));
  else if (how_ == "fusefat")
    Run("fusermount -u " + Quoted(mountPoint_));
}

}  // namespace testsupport
