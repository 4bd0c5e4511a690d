#pragma once
// A small disk of the FAT family of a test's own, mounted on a directory.
// Boards are often kept on such a disk (a DOS machine's own, a memory card,
// one shared with an emulator): no owners, no permission bits, no links.
//   Fat:   an image made by mkfs.vfat, mounted with the kernel's vfat
//          through a loop device where that works, else with fusefat.
//   ExFat: an image made by mkfs.exfat, mounted with the kernel's exfat
//          where that works, else with exfat-fuse.
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace testsupport {

enum class FatKind { Fat, ExFat };
struct FatDriver;
inline std::string KindName(FatKind kind) { return kind == FatKind::Fat ? "Fat" : "ExFat"; }

class FatMount {
 public:
  explicit FatMount(FatKind kind = FatKind::Fat);
  ~FatMount();
  FatMount(const FatMount&) = delete;
  FatMount& operator=(const FatMount&) = delete;

  bool mounted() const { return !how_.empty(); }
  // Why it could not be mounted (for the test's skip message).
  const std::string& whyNot() const { return whyNot_; }
  // The driver: "vfat", "fusefat", "exfat" or "exfat-fuse".
  const std::string& how() const { return how_; }
  const std::filesystem::path& root() const { return mountPoint_; }
  // Whether a write through an open file that was read first reaches the
  // file. fusefat loses such writes, and every record change is one: on
  // such a mount only whole new files can be tested.
  bool WritesAfterReadsHold() const;

 private:
  bool Mount(const FatDriver& driver, const std::filesystem::path& image);
  // True once the mount point is a file system of its own: a mounter that
  // reports success without mounting would have the test write to the
  // directory beneath.
  bool IsMountPoint() const;

  TempDir work_;
  std::filesystem::path mountPoint_;
  std::string how_;
  std::string whyNot_;
  // The loop device exfat-fuse was given (as root it takes only a block
  // device); detached when the test is done.
  std::string loopDevice_;
};

}  // namespace testsupport
