#include "platform/replace_file.h"

// Replacing a whole file (the user name index) without ever leaving half of
// it, and without taking it away from the accounts that could use it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "platform/file_descriptor.h"
#include "platform/host_file.h"
#include "platform/new_file.h"
#include "platform/slow_operation.h"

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

// The file that a name stands for: the name itself, or the file its
// symbolic links lead to, so that the link stays a link.
std::string FileNamedBy(const std::string& host) {
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return host;
  char* real = ::realpath(host.c_str(), nullptr);
  if (!real) throw RunTimeError(hostfile::OpenErrorNumber(host, errno));
  std::string file(real);
  std::free(real);
  return file;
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
// crash in between leaves every new entry and at worst an old tail.
void RewriteInPlace(const std::string& path, std::string_view bytes) {
  if (int injected = faults::Take(faults::Op::Open))
    throw RunTimeError(hostfile::OpenErrorNumber(path, injected < 0 ? EIO : injected));
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.ok()) throw RunTimeError(hostfile::OpenErrorNumber(path, errno));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) hostfile::Fail(errno);
  if (!S_ISREG(st.st_mode)) throw RunTimeError(kPathFileAccessError);
  WriteAll(fd.get(), bytes);
  Flush(fd.get());
  if (static_cast<size_t>(st.st_size) > bytes.size()) {
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) hostfile::Fail(errno);
    Flush(fd.get());
  }
  if (fd.Close() != 0) hostfile::Fail(errno);
}

}  // namespace

void ReplaceFile(std::string_view dosPath, std::string_view bytes) {
  BeforeSlowOperation();
  auto resolved = ResolveDosPath(dosPath);
  if (!resolved) throw RunTimeError(kPathNotFound);
  if (resolved->empty()) throw RunTimeError(kBadFileName);
  std::string target = FileNamedBy(*resolved);

  struct stat old;
  bool hadOld = ::stat(target.c_str(), &old) == 0;
  if (hadOld && !S_ISREG(old.st_mode)) throw RunTimeError(kPathFileAccessError);

  newfile::PathParts parts = newfile::SplitPath(target);
  FileDescriptor dir(::open(parts.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) throw RunTimeError(hostfile::OpenErrorNumber(target, errno));
  newfile::RemoveLeftovers(dir.get(), parts.name);

  newfile::TempFile tmp(dir.get(), parts.name);
  // A file that did not exist gets the usual permission bits.
  if (int err = tmp.Create(hadOld ? 0600 : 0666)) throw RunTimeError(hostfile::OpenErrorNumber(target, err));
  if (hadOld && !TakeOver(tmp.fd(), old)) {
    tmp.Drop();
    return RewriteInPlace(target, bytes);
  }
  WriteAll(tmp.fd(), bytes);
  Flush(tmp.fd());
  if (int err = tmp.Close()) hostfile::Fail(err);
  if (int injected = faults::Take(faults::Op::Rename)) hostfile::Fail(injected < 0 ? EIO : injected);
  if (::renameat(dir.get(), tmp.name().c_str(), dir.get(), parts.name.c_str()) != 0) hostfile::Fail(errno);
  tmp.Keep();
  newfile::SyncDirectory(dir.get());
}

}  // namespace platform
