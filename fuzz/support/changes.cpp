/*
 * Gathers inotify events from the sandbox's directories into two sets of changed paths: pending_,
 * which Take hands out and empties, and sinceForget_, which grows until Forget. Each public call
 * first drains the kernel's queue through Poll, which adds the same events to both. One Watcher
 * serves the whole process and starts at the first call, so earlier changes go unseen.
 */
#include "support/changes.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <utility>

#include "support/checks.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace fuzzsupport {

void ChangedPaths::Add(const ChangedPaths& other) {
  paths.insert(other.paths.begin(), other.paths.end());
  all = all || other.all;
}

namespace {

constexpr uint32_t kEvents = IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                             IN_DELETE_SELF | IN_MOVE_SELF;

class Watcher {
 public:
  Watcher() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    Require(fd_ >= 0, "cannot watch the sandbox (inotify)");
    WatchAll();
  }

  void Poll() {
    ChangedPaths got;
    char* buf = buffer_;
    for (;;) {
      ssize_t n = read(fd_, buf, sizeof buffer_);
      if (n < 0 && errno == EINTR) continue;
      // The descriptor does not block, so EAGAIN means that the queue is empty and the report
      // complete.
      if (n < 0) {
        Require(errno == EAGAIN, "cannot read the sandbox's changes");
        break;
      }
      for (char* p = buf; p < buf + n;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        // Events vary in length, as the name follows the header. Stepping on before the tests lets
        // each continue below reach the next event.
        p += sizeof(inotify_event) + e->len;
        // The kernel has dropped this watch, for instance because its directory was removed, so
        // the descriptor no longer stands for a path.
        if (e->mask & IN_IGNORED) {
          dirs_.erase(e->wd);
          continue;
        }
        if (e->mask & (IN_Q_OVERFLOW | IN_ISDIR | IN_DELETE_SELF | IN_MOVE_SELF)) {
          got.all = true;
          continue;
        }
        auto dir = dirs_.find(e->wd);
        // Without a known directory and a name no path can be formed, so everything counts as
        // changed.
        if (dir == dirs_.end() || e->len == 0) {
          got.all = true;
          continue;
        }
        got.paths.insert(dir->second.empty() ? std::string(e->name) : dir->second + "/" + e->name);
      }
    }
    // A new directory is watched before anyone rereads the sandbox for
    // this report, so nothing written into it afterwards goes unseen.
    if (got.all) WatchAll();
    pending_.Add(got);
    sinceForget_.Add(got);
  }

  ChangedPaths Take() {
    Poll();
    return std::exchange(pending_, {});
  }
  ChangedPaths SinceForget() {
    Poll();
    return sinceForget_;
  }
  void Forget() {
    // A directory made or removed since is reported here, and watched.
    Poll();
    pending_ = {};
    sinceForget_ = {};
  }

 private:
  void WatchAll() {
    const std::string& root = SandboxDir();
    Add(root, "");
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_directory() && !e.is_symlink()) Add(e.path().string(), e.path().string().substr(root.size() + 1));
  }
  void Add(const std::string& path, const std::string& rel) {
    // Adding a directory that is already watched returns its old descriptor, so WatchAll can be
    // repeated without doubling events.
    int wd = inotify_add_watch(fd_, path.c_str(), kEvents | IN_ONLYDIR | IN_DONT_FOLLOW);
    Require(wd >= 0, "cannot watch a sandbox directory");
    dirs_[wd] = rel;
  }

  int fd_;
  alignas(inotify_event) char buffer_[65536];
  std::map<int, std::string> dirs_;
  ChangedPaths pending_;
  ChangedPaths sinceForget_;
};

Watcher& TheWatcher() {
  static Watcher* w = new Watcher;  // lives as long as the sandbox
  return *w;
}

}  // namespace

ChangedPaths TakeChanges() { return TheWatcher().Take(); }
ChangedPaths SinceForget() { return TheWatcher().SinceForget(); }
void ForgetChanges() { TheWatcher().Forget(); }

}  // namespace fuzzsupport
