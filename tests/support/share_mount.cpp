/*
 * Builds a share in stages: the constructor checks the tools and /dev/fuse, makes the directories,
 * has Start create keys and launch sshd, then mounts the served directory twice through sshfs. A
 * stage that fails puts its reason in whyNot_, which mounted() goes by, and ends the setup. The
 * destructor undoes what was reached, going by isMounted_ and sshd_, and unmounts before it stops
 * the server.
 */
#include "support/share_mount.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// For the shell behind Run: spaces and $ stay literal between single quotes, so the path itself
// must hold no single quote.
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A port of the loopback that nothing listens on now.
int FreePort() {
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  int port = 0;
  // sin_port is still 0, so bind lets the kernel pick a free port and getsockname reads it back.
  // The socket is closed before returning so that sshd can bind the number; a result of 0 means
  // failure.
  if (::bind(s, reinterpret_cast<sockaddr*>(&addr), size) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
    port = ntohs(addr.sin_port);
  ::close(s);
  return port;
}

bool Listening(int port) {
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  bool up = ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(s);
  return up;
}

std::string IdList(const std::vector<gid_t>& groups) {
  std::string out;
  // Groups 4321 and 50 give "4321,50", the form setpriv takes.
  for (gid_t g : groups) out += (out.empty() ? "" : ",") + std::to_string(g);
  return out;
}

}  // namespace

ShareMounts::ShareMounts(std::optional<ServerAccount> as)
    : served_(work_.path() / "share"), mounts_{work_.path() / "first", work_.path() / "second"} {
  for (const char* tool : {"/usr/bin/sshfs", "/usr/sbin/sshd", "/usr/bin/ssh-keygen", "/usr/bin/fusermount"})
    if (::access(tool, X_OK) != 0) {
      whyNot_ = std::string(tool) + " is not installed (scripts/install-deps installs sshfs and openssh-server)";
      return;
    }
  if (::access("/dev/fuse", R_OK | W_OK) != 0) {
    whyNot_ = "FUSE is not available here (no /dev/fuse)";
    return;
  }
  fs::create_directories(served_);
  for (const auto& m : mounts_) fs::create_directories(m);
  if (as) {
    // The server's account must reach the share through the test's own
    // directory, and own the share's top.
    fs::permissions(work_.path(), fs::perms(0711));
    if (::chown(served_.c_str(), as->uid, as->gid) != 0) {
      whyNot_ = "cannot give the share to the server's account";
      return;
    }
  }
  if (!Start(as)) return;
  for (int i = 0; i < 2; ++i) {
    if (!Mount(mounts_[i])) return;
    // Set after each mount, so that when the second fails the destructor still unmounts the first.
    isMounted_[i] = true;
  }
}

bool ShareMounts::Start(const std::optional<ServerAccount>& as) {
  const fs::path w = work_.path();
  if (!Run("ssh-keygen -q -t ed25519 -N '' -f " + Quoted(w / "host_key")) ||
      !Run("ssh-keygen -q -t ed25519 -N '' -f " + Quoted(w / "user_key"))) {
    whyNot_ = "ssh-keygen could not make the keys";
    return false;
  }
  fs::copy_file(w / "user_key.pub", w / "authorized_keys");
  fs::permissions(w / "authorized_keys", fs::perms::owner_read | fs::perms::owner_write);
  // sshd's privilege separation wants its empty directory, which the
  // package's service would have made.
  fs::create_directories("/run/sshd");
  port_ = FreePort();
  // The server side of the share: the SFTP server, as the mapped account
  // when there is one.
  std::string sftp = "/usr/lib/openssh/sftp-server";
  // setpriv switches the ids and then becomes the SFTP server. It refuses --regid without a choice
  // of supplementary groups, so an empty list falls back to the account's own gid: 4321 gives
  // --groups=4321.
  if (as)
    sftp = "/usr/bin/setpriv --reuid=" + std::to_string(as->uid) + " --regid=" + std::to_string(as->gid) +
           " --groups=" + (as->groups.empty() ? std::to_string(as->gid) : IdList(as->groups)) + " " + sftp;
  WriteFileBytes(w / "sshd_config", "ListenAddress 127.0.0.1\nPort " + std::to_string(port_) + "\nHostKey " +
                                        (w / "host_key").string() + "\nAuthorizedKeysFile " +
                                        (w / "authorized_keys").string() +
                                        "\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                                        "PermitRootLogin prohibit-password\nStrictModes no\nUsePAM no\n"
                                        "PidFile none\nSubsystem sftp " +
                                        sftp + "\n");
  // -D keeps sshd from detaching, so sshd_ stays the pid that the destructor signals and waits
  // for.
  sshd_ = ::fork();
  if (sshd_ == 0) {
    std::string config = (w / "sshd_config").string(), log = (w / "sshd.log").string();
    ::execl("/usr/sbin/sshd", "/usr/sbin/sshd", "-D", "-f", config.c_str(), "-E", log.c_str(),
            static_cast<char*>(nullptr));
    // Reached only when execl fails; the child must not go on as a second copy of the test.
    _exit(127);
  }
  // Up to 500 tries with 10 ms between them, so about five seconds, before the last check below
  // decides.
  for (int i = 0; i < 500 && !Listening(port_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!Listening(port_)) {
    whyNot_ = "sshd did not come up on 127.0.0.1:" + std::to_string(port_) + " (see " + (w / "sshd.log").string() +
              ")";
    return false;
  }
  return true;
}

bool ShareMounts::Mount(const fs::path& at) {
  const fs::path w = work_.path();
  // BatchMode makes ssh fail where it would prompt, as nobody is there to answer. The host key is
  // new on each run, so it is accepted unseen and not recorded.
  std::string options = "IdentityFile=" + (w / "user_key").string() +
                        ",StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes,LogLevel=ERROR,port=" +
                        std::to_string(port_) +
                        ",dir_cache=no,direct_io,entry_timeout=0,attr_timeout=0,negative_timeout=0";
  if (!Run("sshfs -o " + options + " root@127.0.0.1:" + Quoted(served_) + " " + Quoted(at)) || !IsMountPoint(at)) {
    whyNot_ = "sshfs could not mount the share at " + at.string();
    return false;
  }
  return true;
}

bool ShareMounts::IsMountPoint(const fs::path& at) const {
  struct stat inside, outside;
  // A mounted file system has its own device number, so at is a mount point when its st_dev
  // differs from that of the work directory around it. A failed stat counts as not mounted.
  return ::stat(at.c_str(), &inside) == 0 && ::stat(work_.path().c_str(), &outside) == 0 &&
         inside.st_dev != outside.st_dev;
}

ShareMounts::~ShareMounts() {
  // A busy mount refuses the plain unmount, and -z then detaches it lazily. This comes before
  // work_ is destroyed, whose removal of the tree would otherwise walk into the mounts.
  for (int i = 0; i < 2; ++i)
    if (isMounted_[i] && !Run("fusermount -u " + Quoted(mounts_[i]))) Run("fusermount -u -z " + Quoted(mounts_[i]));
  // sshd_ is -1 when Start never forked or fork failed, and kill with -1 would signal every
  // process it may reach.
  if (sshd_ > 0) {
    ::kill(sshd_, SIGTERM);
    ::waitpid(sshd_, nullptr, 0);
  }
}

}  // namespace testsupport
