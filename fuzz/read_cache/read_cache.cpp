// The editor's reads of the sandbox answered from memory, for the
// key-stream targets. The editor reads a list row's access file every time
// it shows the row, and each read is an open, three checks of what was
// opened, the read and a close: on a page of a list that is sixty system
// calls, most of a key's time. The calls are taken at link time
// (-Wl,--wrap): a read-only open of a regular file under the sandbox is
// answered the first time by the kernel and kept (its bytes, its status,
// its file system), and answered from there until anything is written.
// Every call of the editor's code that can change a file (only this
// process touches the sandbox) drops all that is kept; the sandbox code,
// whose own writes pass by these calls, drops what it rewrites. Whatever
// the cache cannot answer exactly (a kept descriptor used after a write, a
// call it has no answer for) stops the target with a message, never with
// another answer.
//
// CORBIEL_FUZZ_CHECK_READS=1 makes every answer from memory also asked of
// the kernel and compared, to show that the two agree.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "support/checks.h"
#include "support/plain_compare.h"
#include "support/read_cache.h"
#include "support/sandbox.h"

extern "C" {
int __real_open(const char* path, int flags, ...);
int __real_openat(int dirfd, const char* path, int flags, ...);
int __real_close(int fd);
int __real_dup(int fd);
int __real_fstat(int fd, struct stat* st);
int __real_stat(const char* path, struct stat* st);
int __real_lstat(const char* path, struct stat* st);
int __real_fstatat(int dirfd, const char* path, struct stat* st, int flags);
int __real_fstatfs(int fd, struct statfs* fs);
int __real_fcntl(int fd, int cmd, ...);
ssize_t __real_pread(int fd, void* buf, size_t n, off_t at);
ssize_t __real_read(int fd, void* buf, size_t n);
int __real_fsync(int fd);
int __real_fdatasync(int fd);
DIR* __real_opendir(const char* path);
DIR* __real_fdopendir(int fd);
struct dirent* __real_readdir(DIR* dir);
int __real_closedir(DIR* dir);
void __real_rewinddir(DIR* dir);
ssize_t __real_pwrite(int fd, const void* buf, size_t n, off_t at);
int __real_ftruncate(int fd, off_t size);
int __real_fchmod(int fd, mode_t mode);
int __real_fchown(int fd, uid_t uid, gid_t gid);
int __real_futimens(int fd, const struct timespec times[2]);
int __real_linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags);
int __real_renameat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath);
int __real_renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned flags);
int __real_unlinkat(int dirfd, const char* path, int flags);
}

namespace fuzzsupport {

namespace {

// A regular file as a read-only open found it.
struct FileImage {
  std::string bytes;
  struct stat st;
  struct statfs fs;
  int statusFlags;  // F_GETFL of the descriptor the kernel gave
};

// What an open of a path with given flags came to: a failure's errno, or
// the file's image.
struct OpenAnswer {
  int err = 0;
  std::shared_ptr<const FileImage> image;
};

struct StatAnswer {
  int err = 0;
  struct stat st;
};

struct Listing {
  int err = 0;
  std::vector<struct dirent> entries;
};

// Descriptors the cache hands out lie far above any the kernel gives.
constexpr int kFirstFakeFd = 1 << 28;

struct FakeFd {
  std::shared_ptr<const FileImage> image;
  off_t offset = 0;
  int statusFlags = 0;
  int fdFlags = 0;
  uint64_t generation = 0;
};

struct FakeDir {
  std::shared_ptr<const Listing> listing;
  size_t next = 0;
  uint64_t generation = 0;
};

// Files larger than this are read from the kernel every time: the board's
// are a few kilobytes.
constexpr size_t kLargestKept = 4 << 20;

class ReadCache {
 public:
  // Whether reads of path are kept: relative paths (the process works in
  // the sandbox) and paths under the sandbox, once there is one.
  bool Keeps(const char* path) const {
    const std::string* dir = SandboxDirIfMade();
    if (!dir || !path || !*path) return false;
    if (path[0] != '/') return true;
    std::string_view p(path);
    return p.size() > dir->size() && SameBytes(p.substr(0, dir->size()), *dir) && p[dir->size()] == '/';
  }

  // Every call that can change a file comes here, the sandbox code's own
  // writes too.
  void Drop() {
    ++generation_;
    opens_.clear();
    stats_.clear();
    listings_.clear();
  }

  int Open(const char* path, int flags) {
    std::string key = KeyOf(flags, path);
    auto it = opens_.find(key);
    if (it == opens_.end()) {
      OpenAnswer answer;
      int fd = __real_open(path, flags);
      if (fd < 0 && errno == EINTR) return -1;  // a signal's, not the file's answer
      if (fd < 0) {
        answer.err = errno;
      } else {
        auto image = ImageOf(fd);
        if (!image) {
          // Not a regular file, or a large one: the kernel's descriptor
          // goes out as it is, and the next open asks again.
          return fd;
        }
        __real_close(fd);
        answer.image = std::move(image);
      }
      it = opens_.emplace(std::move(key), std::move(answer)).first;
    } else if (checking_) {
      CheckOpen(path, flags, it->second);
    }
    const OpenAnswer& answer = it->second;
    if (answer.err) {
      errno = answer.err;
      return -1;
    }
    int fd = NewFakeFd();
    FakeFd& f = fds_[fd];
    f.image = answer.image;
    f.statusFlags = answer.image->statusFlags;
    f.fdFlags = (flags & O_CLOEXEC) ? FD_CLOEXEC : 0;
    f.generation = generation_;
    return fd;
  }

  int Stat(const char* path, struct stat* st, int atFlags) {
    std::string key = KeyOf(atFlags, path);
    auto it = stats_.find(key);
    if (it == stats_.end()) {
      StatAnswer answer;
      if (__real_fstatat(AT_FDCWD, path, &answer.st, atFlags) != 0) answer.err = errno;
      it = stats_.emplace(std::move(key), answer).first;
    } else if (checking_) {
      StatAnswer real;
      if (__real_fstatat(AT_FDCWD, path, &real.st, atFlags) != 0) real.err = errno;
      if (real.err != it->second.err || (!real.err && !SameStatus(real.st, it->second.st)))
        Fail(std::string("the read cache's status of a path differs from the kernel's: ") + path);
    }
    if (it->second.err) {
      errno = it->second.err;
      return -1;
    }
    *st = it->second.st;
    return 0;
  }

  DIR* OpenDir(const char* path) {
    auto it = listings_.find(path);
    if (it == listings_.end()) {
      auto listing = ListingOf(path);
      it = listings_.emplace(path, std::move(listing)).first;
    } else if (checking_) {
      auto real = ListingOf(path);
      bool same = real->err == it->second->err && real->entries.size() == it->second->entries.size();
      for (size_t i = 0; same && i < real->entries.size(); ++i)
        same = std::strcmp(real->entries[i].d_name, it->second->entries[i].d_name) == 0 &&
               real->entries[i].d_ino == it->second->entries[i].d_ino &&
               real->entries[i].d_type == it->second->entries[i].d_type;
      if (!same) Fail(std::string("the read cache's listing of a directory differs from the kernel's: ") + path);
    }
    if (it->second->err) {
      errno = it->second->err;
      return nullptr;
    }
    // Only the address stands for the directory; nothing reads through it.
    DIR* dir = reinterpret_cast<DIR*>(new char);
    dirs_[dir] = {it->second, 0, generation_};
    return dir;
  }

  uint64_t generation() const { return generation_; }

  // The file is known by its inode, whatever the path it was opened by
  // spelt; a name that stands for nothing yet only has failed opens.
  void DropFile(const std::string& rel) {
    struct stat st;
    bool there = __real_lstat((*SandboxDirIfMade() + "/" + rel).c_str(), &st) == 0;
    ++generation_;
    stats_.clear();
    listings_.clear();
    std::erase_if(opens_, [&](const auto& kept) {
      const OpenAnswer& a = kept.second;
      return a.err != 0 || (there && a.image->st.st_dev == st.st_dev && a.image->st.st_ino == st.st_ino);
    });
  }

  FakeFd* Fd(int fd, const char* call) {
    if (fd < kFirstFakeFd) return nullptr;
    auto it = fds_.find(fd);
    if (it == fds_.end()) Fail(std::string("a descriptor the read cache never gave, in ") + call);
    if (it->second.generation != generation_)
      Fail(std::string("a descriptor the read cache gave was used after a write, in ") + call);
    return &it->second;
  }
  // A descriptor of the cache in a call it has no answer for.
  void RefuseFake(int fd, const char* call) {
    if (fd >= kFirstFakeFd) Fail(std::string("the read cache cannot answer ") + call + " on its own descriptor");
  }
  int Close(int fd) {
    if (!fds_.erase(fd)) {
      errno = EBADF;
      return -1;
    }
    return 0;
  }

  FakeDir* Dir(DIR* dir, const char* call) {
    auto it = dirs_.find(dir);
    if (it == dirs_.end()) return nullptr;
    if (it->second.generation != generation_)
      Fail(std::string("a directory the read cache listed was read after a write, in ") + call);
    return &it->second;
  }
  bool Holds(DIR* dir) const { return dirs_.count(dir) != 0; }
  int CloseDir(DIR* dir) {
    dirs_.erase(dir);
    delete reinterpret_cast<char*>(dir);
    return 0;
  }

 private:
  // An answer depends on the path and on the flags it was asked with.
  static std::string KeyOf(int flags, const char* path) {
    std::string key = std::to_string(flags);
    key += '\0';
    key += path;
    return key;
  }

  static bool SameStatus(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mode == b.st_mode && a.st_nlink == b.st_nlink &&
           a.st_uid == b.st_uid && a.st_gid == b.st_gid && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
  }

  // The image of an open regular file, or none for anything else.
  static std::shared_ptr<FileImage> ImageOf(int fd) {
    auto image = std::make_shared<FileImage>();
    if (__real_fstat(fd, &image->st) != 0 || !S_ISREG(image->st.st_mode) ||
        static_cast<size_t>(image->st.st_size) > kLargestKept || __real_fstatfs(fd, &image->fs) != 0)
      return nullptr;
    image->statusFlags = __real_fcntl(fd, F_GETFL);
    if (image->statusFlags < 0) return nullptr;
    char buf[65536];
    for (off_t at = 0;;) {
      ssize_t n = __real_pread(fd, buf, sizeof buf, at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return nullptr;
      if (n == 0) break;
      image->bytes.append(buf, static_cast<size_t>(n));
      at += n;
      if (image->bytes.size() > kLargestKept) return nullptr;
    }
    return image;
  }

  static std::shared_ptr<Listing> ListingOf(const char* path) {
    auto listing = std::make_shared<Listing>();
    DIR* d = __real_opendir(path);
    if (!d) {
      listing->err = errno;
      return listing;
    }
    while (struct dirent* e = __real_readdir(d)) listing->entries.push_back(*e);
    __real_closedir(d);
    return listing;
  }

  void CheckOpen(const char* path, int flags, const OpenAnswer& kept) {
    int fd = __real_open(path, flags);
    int err = fd < 0 ? errno : 0;
    bool same = err == kept.err;
    if (same && fd >= 0) {
      auto image = ImageOf(fd);
      same = image && kept.image && image->bytes == kept.image->bytes && SameStatus(image->st, kept.image->st) &&
             image->fs.f_type == kept.image->fs.f_type && image->statusFlags == kept.image->statusFlags;
    }
    if (fd >= 0) __real_close(fd);
    if (!same) Fail(std::string("the read cache's answer to an open differs from the kernel's: ") + path);
  }

  int NewFakeFd() {
    for (;;) {
      int fd = nextFd_++;
      if (nextFd_ < kFirstFakeFd) nextFd_ = kFirstFakeFd;
      if (!fds_.count(fd)) return fd;
    }
  }

  bool checking_ = std::getenv("CORBIEL_FUZZ_CHECK_READS") != nullptr;
  uint64_t generation_ = 0;
  int nextFd_ = kFirstFakeFd;
  // Keys compared without memcmp, as the sandbox code's maps of paths.
  template <typename T>
  using ByPath = std::unordered_map<std::string, T, std::hash<std::string>, SameKey>;
  ByPath<OpenAnswer> opens_;
  ByPath<StatAnswer> stats_;
  ByPath<std::shared_ptr<const Listing>> listings_;
  std::unordered_map<int, FakeFd> fds_;
  std::unordered_map<DIR*, FakeDir> dirs_;
};

ReadCache& Cache() {
  static auto* cache = new ReadCache;  // used until the very end of the process
  return *cache;
}

bool KeptOpen(int dirfd, const char* path, int flags) {
  constexpr int kNotKept = O_CREAT | O_TRUNC | O_TMPFILE | O_PATH | O_DIRECTORY;
  return dirfd == AT_FDCWD && (flags & O_ACCMODE) == O_RDONLY && !(flags & kNotKept) && Cache().Keeps(path);
}

// An open that may make or empty a file changes the sandbox.
void DropIfWriting(int flags) {
  if (flags & (O_CREAT | O_TRUNC | O_TMPFILE)) Cache().Drop();
}

mode_t ModeArgument(int flags, va_list ap) {
  return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}

}  // namespace

void DropCachedReads() { Cache().Drop(); }
void DropCachedReadsOf(const std::string& rel) { Cache().DropFile(rel); }
uint64_t WritesSeen() { return Cache().generation(); }

}  // namespace fuzzsupport

using fuzzsupport::Cache;

extern "C" {

int __wrap_open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = fuzzsupport::ModeArgument(flags, ap);
  va_end(ap);
  if (fuzzsupport::KeptOpen(AT_FDCWD, path, flags)) return Cache().Open(path, flags);
  fuzzsupport::DropIfWriting(flags);
  return __real_open(path, flags, mode);
}

int __wrap_openat(int dirfd, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = fuzzsupport::ModeArgument(flags, ap);
  va_end(ap);
  Cache().RefuseFake(dirfd, "openat");
  if (fuzzsupport::KeptOpen(dirfd, path, flags)) return Cache().Open(path, flags);
  fuzzsupport::DropIfWriting(flags);
  return __real_openat(dirfd, path, flags, mode);
}

int __wrap_close(int fd) {
  // A descriptor may be closed after a write as well: nothing is read.
  if (fd >= fuzzsupport::kFirstFakeFd) return Cache().Close(fd);
  return __real_close(fd);
}

int __wrap_dup(int fd) {
  Cache().RefuseFake(fd, "dup");
  return __real_dup(fd);
}

int __wrap_fstat(int fd, struct stat* st) {
  if (auto* f = Cache().Fd(fd, "fstat")) {
    *st = f->image->st;
    return 0;
  }
  return __real_fstat(fd, st);
}

int __wrap_stat(const char* path, struct stat* st) {
  if (Cache().Keeps(path)) return Cache().Stat(path, st, 0);
  return __real_stat(path, st);
}

int __wrap_lstat(const char* path, struct stat* st) {
  if (Cache().Keeps(path)) return Cache().Stat(path, st, AT_SYMLINK_NOFOLLOW);
  return __real_lstat(path, st);
}

int __wrap_fstatat(int dirfd, const char* path, struct stat* st, int flags) {
  if (auto* f = Cache().Fd(dirfd, "fstatat")) {
    fuzzsupport::Require(path && !*path && (flags & AT_EMPTY_PATH),
                         "the read cache cannot answer fstatat below its descriptor");
    *st = f->image->st;
    return 0;
  }
  if (dirfd == AT_FDCWD && (flags & ~AT_SYMLINK_NOFOLLOW) == 0 && Cache().Keeps(path))
    return Cache().Stat(path, st, flags);
  return __real_fstatat(dirfd, path, st, flags);
}

int __wrap_fstatfs(int fd, struct statfs* fs) {
  if (auto* f = Cache().Fd(fd, "fstatfs")) {
    *fs = f->image->fs;
    return 0;
  }
  return __real_fstatfs(fd, fs);
}

int __wrap_fcntl(int fd, int cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  auto* f = Cache().Fd(fd, "fcntl");
  if (!f) return __real_fcntl(fd, cmd, arg);
  // The status flags F_SETFL may change, as the kernel takes them.
  constexpr int kSettable = O_APPEND | O_ASYNC | O_DIRECT | O_NOATIME | O_NONBLOCK;
  int value = static_cast<int>(reinterpret_cast<intptr_t>(arg));
  switch (cmd) {
    case F_GETFL:
      return f->statusFlags;
    case F_SETFL:
      f->statusFlags = (f->statusFlags & ~kSettable) | (value & kSettable);
      return 0;
    case F_GETFD:
      return f->fdFlags;
    case F_SETFD:
      f->fdFlags = value & FD_CLOEXEC;
      return 0;
    default:
      fuzzsupport::Fail("the read cache cannot answer fcntl " + std::to_string(cmd) + " on its own descriptor");
  }
}

ssize_t __wrap_pread(int fd, void* buf, size_t n, off_t at) {
  auto* f = Cache().Fd(fd, "pread");
  if (!f) return __real_pread(fd, buf, n, at);
  if (at < 0) {
    errno = EINVAL;
    return -1;
  }
  const std::string& bytes = f->image->bytes;
  if (static_cast<size_t>(at) >= bytes.size()) return 0;
  size_t got = std::min(n, bytes.size() - static_cast<size_t>(at));
  std::memcpy(buf, bytes.data() + at, got);
  return static_cast<ssize_t>(got);
}

ssize_t __wrap_read(int fd, void* buf, size_t n) {
  auto* f = Cache().Fd(fd, "read");
  if (!f) return __real_read(fd, buf, n);
  ssize_t got = __wrap_pread(fd, buf, n, f->offset);
  if (got > 0) f->offset += got;
  return got;
}

int __wrap_fsync(int fd) {
  Cache().RefuseFake(fd, "fsync");
  return __real_fsync(fd);
}

int __wrap_fdatasync(int fd) {
  Cache().RefuseFake(fd, "fdatasync");
  return __real_fdatasync(fd);
}

DIR* __wrap_opendir(const char* path) {
  if (Cache().Keeps(path)) return Cache().OpenDir(path);
  return __real_opendir(path);
}

DIR* __wrap_fdopendir(int fd) {
  Cache().RefuseFake(fd, "fdopendir");
  return __real_fdopendir(fd);
}

struct dirent* __wrap_readdir(DIR* dir) {
  auto* d = Cache().Dir(dir, "readdir");
  if (!d) return __real_readdir(dir);
  if (d->next == d->listing->entries.size()) return nullptr;
  // The caller reads the entry before it asks for the next, as of the
  // kernel's own; it is never written through.
  return const_cast<struct dirent*>(&d->listing->entries[d->next++]);
}

int __wrap_closedir(DIR* dir) {
  // As a descriptor, a listing may be closed after a write.
  if (Cache().Holds(dir)) return Cache().CloseDir(dir);
  return __real_closedir(dir);
}

void __wrap_rewinddir(DIR* dir) {
  if (auto* d = Cache().Dir(dir, "rewinddir")) {
    d->next = 0;
    return;
  }
  __real_rewinddir(dir);
}

// Every call that can change a file drops what is kept, whether it
// succeeds or not; a descriptor of the cache is read-only, and no call
// below may write through it. These are the calls the editor's code makes
// (the linker's cross-reference shows them); an input whose changes came
// only through another stops the target, since the kernel then reports a
// change that nothing announced when the next input starts
// (support/changes).

ssize_t __wrap_pwrite(int fd, const void* buf, size_t n, off_t at) {
  Cache().RefuseFake(fd, "pwrite");
  Cache().Drop();
  return __real_pwrite(fd, buf, n, at);
}

int __wrap_ftruncate(int fd, off_t size) {
  Cache().RefuseFake(fd, "ftruncate");
  Cache().Drop();
  return __real_ftruncate(fd, size);
}

int __wrap_fchmod(int fd, mode_t mode) {
  Cache().RefuseFake(fd, "fchmod");
  Cache().Drop();
  return __real_fchmod(fd, mode);
}

int __wrap_fchown(int fd, uid_t uid, gid_t gid) {
  Cache().RefuseFake(fd, "fchown");
  Cache().Drop();
  return __real_fchown(fd, uid, gid);
}

int __wrap_futimens(int fd, const struct timespec times[2]) {
  Cache().RefuseFake(fd, "futimens");
  Cache().Drop();
  return __real_futimens(fd, times);
}

int __wrap_linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags) {
  Cache().RefuseFake(olddirfd, "linkat");
  Cache().RefuseFake(newdirfd, "linkat");
  Cache().Drop();
  return __real_linkat(olddirfd, oldpath, newdirfd, newpath, flags);
}

int __wrap_renameat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath) {
  Cache().RefuseFake(olddirfd, "renameat");
  Cache().RefuseFake(newdirfd, "renameat");
  Cache().Drop();
  return __real_renameat(olddirfd, oldpath, newdirfd, newpath);
}

int __wrap_renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned flags) {
  Cache().RefuseFake(olddirfd, "renameat2");
  Cache().RefuseFake(newdirfd, "renameat2");
  Cache().Drop();
  return __real_renameat2(olddirfd, oldpath, newdirfd, newpath, flags);
}

int __wrap_unlinkat(int dirfd, const char* path, int flags) {
  Cache().RefuseFake(dirfd, "unlinkat");
  Cache().Drop();
  return __real_unlinkat(dirfd, path, flags);
}

}  // extern "C"
