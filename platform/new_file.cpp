/*
 * Builds new files under a temporary name and then moves them to their final one. A TempFile is
 * created and written through its descriptor, then PlaceWithoutReplacing gives it the final name;
 * a file that still has its temporary name when the object goes is unlinked. Names are relative to
 * a directory descriptor that the caller must keep open as long as the TempFile. RemoveLeftovers
 * recognises what earlier runs left by the pattern CreateUnhooked builds, so the two must change
 * together.
 */
#include "platform/new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/dos_path.h"
#include "platform/fault_injection.h"
#include "platform/lock_file.h"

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

// The process id in entry when it is one of the temporary names TempFile
// makes for name: name + ".tmp" + digits + "-" + digits; else nothing.
std::optional<long> TemporaryNameOf(std::string_view entry, std::string_view name) {
  // For name A.DAT the entry A.DAT.tmp41-0 passes, leaves 41-0 after the mark and gives 41. The
  // length test comes first so that substr never starts beyond the end of entry, which would
  // throw.
  if (entry.size() <= name.size() + kTempMark.size() || entry.substr(0, name.size()) != name) return std::nullopt;
  std::string_view rest = entry.substr(name.size());
  if (rest.substr(0, kTempMark.size()) != kTempMark) return std::nullopt;
  rest.remove_prefix(kTempMark.size());
  size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash)) || !AllDigits(rest.substr(dash + 1)))
    return std::nullopt;
  std::string_view digits = rest.substr(0, dash);
  // Nine digits fit even a 32-bit long; a longer run could make std::stol throw. The -1 still
  // tells the caller that the entry has the pattern.
  if (digits.size() > 9) return -1;  // no process of this host has such a number
  return std::stol(std::string(digits));
}
}  // namespace

PathParts SplitPath(const std::string& hostPath) {
  size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return {".", hostPath};
  return {slash == 0 ? "/" : hostPath.substr(0, slash), hostPath.substr(slash + 1)};
}

TempFile::~TempFile() { Drop(); }

int TempFile::Create(mode_t mode) {
  if (int injected = faults::Take(faults::Op::Open)) return injected > 0 ? injected : EIO;
  return CreateUnhooked(mode);
}

int TempFile::CreateUnhooked(mode_t mode) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string candidate = final_ + std::string(kTempMark) + std::to_string(getpid()) + "-" + std::to_string(attempt);
    int fd;
    do fd = ::openat(dirFd_, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      name_ = candidate;
      fd_.Reset(fd);
      return 0;
    }
    // Only a taken name is worth the next number; any other error goes to the caller at once.
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// name_ stays set, so a file that was closed but never placed is still removed by Drop.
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

void RemoveLeftovers(int dirFd, const std::string& name, int64_t olderBy) {
  if (!HoldsLockFile()) return;
  // closedir closes the descriptor its stream was given, so the stream gets a duplicate and dirFd
  // stays open. The two share one read position, hence the rewind before reading.
  int listFd = ::dup(dirFd);
  if (listFd < 0) return;
  DIR* dir = ::fdopendir(listFd);
  if (!dir) {
    ::close(listFd);
    return;
  }
  ::rewinddir(dir);
  while (const dirent* e = ::readdir(dir)) {
    std::optional<long> pid = TemporaryNameOf(e->d_name, name);
    if (!pid) continue;
    struct stat st;
    // A link or a directory of that name is nobody's leftover of ours.
    if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        LeftoverIsOurs(*pid, st, olderBy))
      ::unlinkat(dirFd, e->d_name, 0);
  }
  ::closedir(dir);
}

namespace {
bool NoHardLinks(int err) { return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK; }
bool NoRenameFlags(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }
}  // namespace

int PlaceWithoutReplacing(int dirFd, TempFile& tmp, const std::string& to) {
  const char* from = tmp.name().c_str();
  if (::linkat(dirFd, from, dirFd, to.c_str(), 0) == 0) return 0;
  if (!NoHardLinks(errno)) return errno;
  if (::renameat2(dirFd, from, dirFd, to.c_str(), RENAME_NOREPLACE) != 0) {
    if (!NoRenameFlags(errno)) return errno;
    // A plain rename replaces a file that has the name, so O_EXCL claims it first: an existing
    // file or link ends the call here with EEXIST.
    FileDescriptor claim(::openat(dirFd, to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!claim.ok()) return errno;
    claim.Close();
    if (::renameat(dirFd, from, dirFd, to.c_str()) != 0) {
      int err = errno;
      ::unlinkat(dirFd, to.c_str(), 0);
      return err;
    }
  }
  tmp.Keep();
  return 0;
}

// A share that maps this account to one of its own answers a refused change
// of owner or group with EACCES, on a file this account just created and
// holds open for writing: the same refusal as EPERM's.
bool CannotHold(int err) { return err == EPERM || err == EACCES || err == ENOSYS || err == EOPNOTSUPP; }

void SyncDirectory(int dirFd) { (void)::fsync(dirFd); }

int ProtectLike(int fd, const struct stat& info) {
  mode_t mode = info.st_mode & 0777;
  if (::fchown(fd, static_cast<uid_t>(-1), info.st_gid) != 0 && !CannotHold(errno)) return errno;
  struct stat now;
  if (::fstat(fd, &now) != 0) return errno;
  // The group is read back because a refused fchown is let pass: a source of 0640 whose group
  // could not be given becomes 0600 here.
  if (now.st_gid != info.st_gid) mode &= ~static_cast<mode_t>(070);
  if (::fchmod(fd, mode) != 0 && !CannotHold(errno)) return errno;
  return 0;
}

}  // namespace platform::newfile
