/*
 * Creates new files under temporary names and clears away those left behind. TempFile::Create
 * picks and opens a name beside the final one, and the caller writes through fd(). After the
 * rename Keep empties name_, so that Drop, which the destructor also runs, has nothing to unlink.
 * RemoveLeftovers matches the names Create builds, so the two must change together.
 */
#include "platform/new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_path.h"
#include "platform/fault_injection.h"

namespace platform::newfile {

namespace {
constexpr std::string_view kTempMark = ".tmp";
constexpr int kAttempts = 100;

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// True when entry is one of the temporary names TempFile makes for name:
// name + ".tmp" + digits + "-" + digits.
bool IsTemporaryNameOf(std::string_view entry, std::string_view name) {
  if (entry.size() <= name.size() + kTempMark.size() || entry.substr(0, name.size()) != name) return false;
  std::string_view rest = entry.substr(name.size());
  if (rest.substr(0, kTempMark.size()) != kTempMark) return false;
  rest.remove_prefix(kTempMark.size());
  // For the name A.DAT, the entry A.DAT.tmp812-0 leaves 812-0 here, and both sides of the dash
  // must be digits.
  size_t dash = rest.find('-');
  return dash != std::string_view::npos && AllDigits(rest.substr(0, dash)) && AllDigits(rest.substr(dash + 1));
}
}  // namespace

// A bare name gets the directory ".", and /A.DAT gets "/", not an empty string.
PathParts SplitPath(const std::string& hostPath) {
  size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return {".", hostPath};
  return {slash == 0 ? "/" : hostPath.substr(0, slash), hostPath.substr(slash + 1)};
}

TempFile::~TempFile() { Drop(); }

int TempFile::Create(mode_t mode) {
  if (int injected = faults::Take(faults::Op::Open)) return injected > 0 ? injected : EIO;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // The process id keeps running programs apart; the attempt number steps past a name that
    // already exists, the one failure that is tried again.
    std::string candidate = final_ + std::string(kTempMark) + std::to_string(getpid()) + "-" + std::to_string(attempt);
    int fd;
    do fd = ::openat(dirFd_, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      name_ = candidate;
      fd_.Reset(fd);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int TempFile::Close() { return fd_.Close() == 0 ? 0 : errno; }

void TempFile::Drop() {
  if (fd_.ok()) fd_.Close();
  if (!name_.empty()) ::unlinkat(dirFd_, name_.c_str(), 0);
  name_.clear();
}

bool NameTaken(std::string_view dosPath) {
  auto host = ResolveDosPath(dosPath);
  if (!host || host->empty()) return false;
  struct stat st;
  return ::lstat(host->c_str(), &st) == 0;
}

void RemoveLeftovers(int dirFd, const std::string& name) {
  // closedir closes the descriptor it was given, so the listing takes a duplicate and dirFd stays
  // open for the caller. The two share one read position, hence the rewind.
  int listFd = ::dup(dirFd);
  if (listFd < 0) return;
  DIR* dir = ::fdopendir(listFd);
  if (!dir) {
    ::close(listFd);
    return;
  }
  ::rewinddir(dir);
  while (const dirent* e = ::readdir(dir)) {
    if (!IsTemporaryNameOf(e->d_name, name)) continue;
    struct stat st;
    // A link or a directory of that name is nobody's leftover of ours.
    if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(dirFd, e->d_name, 0);
  }
  ::closedir(dir);
}

bool CannotHold(int err) { return err == EPERM || err == ENOSYS || err == EOPNOTSUPP; }

void SyncDirectory(int dirFd) { (void)::fsync(dirFd); }

}  // namespace platform::newfile
