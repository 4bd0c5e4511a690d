#include "platform/replace_file.h"

// Replacing a whole file (the user name index) without ever leaving half of
// it, and without taking it away from the accounts that could use it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "platform/file_descriptor.h"
#include "platform/host_file.h"
#include "platform/link_rule.h"
#include "platform/new_file.h"

namespace platform {

namespace {

// Writes bytes from the start of the file. Throws RunTimeError.
void WriteAll(int fd, std::string_view bytes) {
  hostfile::WriteOutcome out = hostfile::WriteAt(fd, bytes.data(), bytes.size(), 0);
  if (out.err != 0) hostfile::Fail(out.err);
  if (out.stored < bytes.size()) throw RunTimeError(kDiskFull);
}

void Flush(int fd) {
  if (int err = hostfile::SyncFile(fd)) hostfile::Fail(err);
}

// Gives the new file the old one's owner, group and permission bits. False
// when it cannot carry them: a file system without owners gives every file
// the same ones, so only what the file then shows counts.
bool TakeOver(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 && !newfile::CannotHold(errno)) hostfile::Fail(errno);
  // After the owner: a change of owner clears the set-id bits.
  if (::fchmod(fd, old.st_mode & 07777) != 0 && !newfile::CannotHold(errno)) hostfile::Fail(errno);
  struct stat now;
  if (::fstat(fd, &now) != 0) hostfile::Fail(errno);
  return now.st_uid == old.st_uid && now.st_gid == old.st_gid && (now.st_mode & 07777) == (old.st_mode & 07777);
}

// The new bytes over the old file itself: its owner, group, mode and links
// stay as they are. Shortened only once the new bytes are on the disk, so a
// crash in between leaves every new entry and at worst an old tail. old is
// the file the rule judged at that name: another one put there since is not
// written.
void RewriteInPlace(const WritePlace& place, const struct stat& old, const std::string& path,
                    std::string_view bytes) {
  if (int injected = faults::Take(faults::Op::Open))
    throw RunTimeError(hostfile::OpenErrorNumber(path, injected < 0 ? EIO : injected));
  FileDescriptor fd(
      ::openat(place.dir(), place.name().c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.ok()) throw RunTimeError(hostfile::OpenErrorNumber(path, errno));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) hostfile::Fail(errno);
  if (!S_ISREG(st.st_mode) || st.st_dev != old.st_dev || st.st_ino != old.st_ino)
    throw RunTimeError(kPathFileAccessError);
  WriteAll(fd.get(), bytes);
  Flush(fd.get());
  if (static_cast<size_t>(st.st_size) > bytes.size()) {
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) hostfile::Fail(errno);
    Flush(fd.get());
  }
  if (fd.Close() != 0) hostfile::Fail(errno);
}

// After the rename the name must hold the file that was written: another
// account that may write in the directory could have renamed something of
// its own (a link, say) over the temporary name after the flush, and the
// rename would then have put that in the file's place.
void CheckRenamedIn(int dirFd, const std::string& name, const struct stat& written, const std::string& path) {
  struct stat now;
  if (::fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == written.st_dev &&
      now.st_ino == written.st_ino)
    return;
  throw FileRefusal(kPathFileAccessError,
                    path + " was replaced by another file while it was written: the new file is not in its place");
}

}  // namespace

void ReplaceFile(std::string_view dosPath, std::string_view bytes, const FileHooks& hooks) {
  hooks.BeforeSlowWork();
  auto resolved = ResolveDosPath(dosPath);
  if (!resolved) throw RunTimeError(kPathNotFound);
  if (resolved->empty()) throw RunTimeError(kBadFileName);
  const std::string& path = *resolved;
  WritePlace place;
  if (int err = ReachForWriting(path, place)) throw RunTimeError(hostfile::OpenErrorNumber(path, err));

  struct stat old;
  bool hadOld = ::fstatat(place.dir(), place.name().c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!hadOld && (errno != ENOENT || place.throughLink()))
    throw RunTimeError(hostfile::OpenErrorNumber(path, errno));
  if (hadOld && !S_ISREG(old.st_mode)) throw RunTimeError(kPathFileAccessError);
  if (hadOld) place.CheckTarget(old);

  FileDescriptor dir(place.OpenDirectory());
  if (!dir.ok()) throw RunTimeError(hostfile::OpenErrorNumber(path, errno));
  newfile::RemoveLeftovers(dir.get(), place.name());

  newfile::TempFile tmp(dir.get(), place.name());
  // A file that did not exist gets the usual permission bits.
  if (int err = tmp.Create(hadOld ? 0600 : 0666)) throw RunTimeError(hostfile::OpenErrorNumber(path, err));
  if (hadOld && !TakeOver(tmp.fd(), old)) {
    tmp.Drop();
    return RewriteInPlace(place, old, path, bytes);
  }
  WriteAll(tmp.fd(), bytes);
  Flush(tmp.fd());
  struct stat written;
  if (::fstat(tmp.fd(), &written) != 0) hostfile::Fail(errno);
  if (int err = tmp.Close()) hostfile::Fail(err);
  if (int injected = faults::Take(faults::Op::Rename)) hostfile::Fail(injected < 0 ? EIO : injected);
  if (::renameat(dir.get(), tmp.name().c_str(), dir.get(), place.name().c_str()) != 0) hostfile::Fail(errno);
  // The temporary name is gone: whatever held it has the file's name now.
  tmp.Keep();
  CheckRenamedIn(dir.get(), place.name(), written, path);
  newfile::SyncDirectory(dir.get());
}

}  // namespace platform
