#pragma once
// A small FAT file system of a test's own: an image made by mkfs.vfat,
// mounted with the kernel's vfat through a loop device where that works,
// else with fusefat. Boards are often kept on such a disk (a DOS machine's
// own, or one shared with an emulator): no owners, no permission bits, no
// links.
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace testsupport {

class FatMount {
 public:
  FatMount();
  ~FatMount();
  FatMount(const FatMount&) = delete;
  FatMount& operator=(const FatMount&) = delete;

  bool mounted() const { return !how_.empty(); }
  // Why it could not be mounted (for the test's skip message).
  const std::string& whyNot() const { return whyNot_; }
  // "vfat" or "fusefat".
  const std::string& how() const { return how_; }
  const std::filesystem::path& root() const { return mountPoint_; }
  // Whether a write through an open file that was read first reaches the
  // file. fusefat loses such writes, and every record change is one: on
  // such a mount only whole new files can be tested.
  bool WritesAfterReadsHold() const;

 private:
  TempDir work_;
  std::filesystem::path mountPoint_;
  std::string how_;
  std::string whyNot_;
};

}  // namespace testsupport
