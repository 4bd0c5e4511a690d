/*
 * Prepares ownership and symbolic links on disk, turning a failed system call into a gtest failure
 * with its errno text. Ownership is changed by this process, while a link is made in a child
 * through RunAs.
 */
#include "support/planted_links.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace testsupport {

namespace fs = std::filesystem;

::testing::AssertionResult GiveToBoard(const fs::path& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || ::lchown(path.c_str(), kBoardUid, kBoardGid) != 0)
    return ::testing::AssertionFailure() << path << ": " << std::strerror(errno);
  // lchown acts on the link itself, but chmod would follow it and change the target's mode.
  if (S_ISLNK(st.st_mode)) return ::testing::AssertionSuccess();
  if (::chmod(path.c_str(), S_ISDIR(st.st_mode) ? 02775 : 0660) != 0)
    return ::testing::AssertionFailure() << path << ": " << std::strerror(errno);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlantLinkAs(const Account& who, const fs::path& to, const fs::path& at) {
  const fs::path beside = at.string() + ".planted";
  // The child's errno comes back as its exit status, with 0 for success.
  int made = RunAs(who, [&] {
    return ::symlink(to.c_str(), beside.c_str()) == 0 && ::rename(beside.c_str(), at.c_str()) == 0 ? 0 : errno;
  });
  if (made != 0)
    return ::testing::AssertionFailure() << "uid " << who.uid << " could not plant " << at << ": "
                                         << (made == kNoAccount ? "no such account" : std::strerror(made));
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
