#pragma once
// One directory served over SSH and mounted twice with sshfs, as two
// machines see one share: an sshd of the test's own on the loopback (host
// and user keys made in a temporary directory, stopped at the end), each
// mount a client of its own. The kernel keeps a lock for one mount only,
// as a share's client does. Both mounts see each other's writes at once:
// no directory cache, no attribute or name cache in the kernel, and file
// data read from the server at every read (direct_io), since a program
// that holds a file open would otherwise read its own mount's old pages.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace testsupport {

// The account the server acts as for both mounts, as a share maps its
// users: root when none is given.
struct ServerAccount {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;
};

class ShareMounts {
 public:
  explicit ShareMounts(std::optional<ServerAccount> as = std::nullopt);
  ~ShareMounts();
  ShareMounts(const ShareMounts&) = delete;
  ShareMounts& operator=(const ShareMounts&) = delete;

  bool mounted() const { return whyNot_.empty(); }
  // Why not (for the test's skip message).
  const std::string& whyNot() const { return whyNot_; }
  // The directory as the server holds it, and as each machine sees it.
  const std::filesystem::path& served() const { return served_; }
  const std::filesystem::path& first() const { return mounts_[0]; }
  const std::filesystem::path& second() const { return mounts_[1]; }

 private:
  bool Start(const std::optional<ServerAccount>& as);
  bool Mount(const std::filesystem::path& at);
  bool IsMountPoint(const std::filesystem::path& at) const;

  TempDir work_;
  std::filesystem::path served_;
  std::filesystem::path mounts_[2];
  bool isMounted_[2] = {false, false};
  pid_t sshd_ = -1;
  int port_ = 0;
  std::string whyNot_;
};

}  // namespace testsupport
