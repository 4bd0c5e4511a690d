/*
 * Opens, reads, writes and creates files named by DOS paths, with an explicit offset for each read
 * and write, so no call relies on a file position left by another. CreateNew fills and syncs a
 * temporary file before it takes the real name, while WriteAt and Truncate change the open file in
 * place and DataSync flushes it. System errors go to hostfile::Fail as errno values.
 */
#include "platform/byte_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "platform/host_file.h"
#include "platform/link_rule.h"
#include "platform/new_file.h"

namespace platform {

ByteFile ByteFile::OpenExisting(std::string_view dosPath) {
  return ByteFile(hostfile::OpenExisting(dosPath, O_RDWR));
}

ByteFile ByteFile::OpenForReadingIfThere(std::string_view dosPath) {
  return ByteFile(hostfile::OpenForReadingIfThere(dosPath));
}

bool ByteFile::CreateNew(std::string_view dosPath, std::string_view bytes, std::string_view protectedLike) {
  auto path = ResolveDosPath(dosPath);
  if (!path) throw RunTimeError(kPathNotFound);
  newfile::PathParts parts = newfile::SplitPath(*path);
  FileDescriptor dir(OpenDirectoryForWriting(parts.directory));
  if (!dir.ok()) {
    if (errno == ENOENT || errno == ENOTDIR) throw RunTimeError(kPathNotFound);
    hostfile::Fail(errno);
  }
  newfile::TempFile tmp(dir.get(), parts.name);
  // Private until it has the permission bits and the group of the file it
  // is protected like; a file that cannot be looked at leaves it private.
  if (int err = tmp.Create(0600)) hostfile::Fail(err);
  struct stat like;
  auto likePath = ResolveDosPath(protectedLike);
  if (likePath && ::stat(likePath->c_str(), &like) == 0)
    if (int err = newfile::ProtectLike(tmp.fd(), like)) hostfile::Fail(err);
  hostfile::WriteOutcome out = hostfile::WriteAt(tmp.fd(), bytes.data(), bytes.size(), 0);
  // A short write that reports no error of its own counts as a full disk.
  if (out.stored != bytes.size()) hostfile::Fail(out.err != 0 ? out.err : ENOSPC);
  if (int err = hostfile::SyncFile(tmp.fd())) hostfile::Fail(err);
  if (int err = tmp.Close()) hostfile::Fail(err);
  // The name is given last, after the sync, so it never stands for half-written bytes. If the name
  // is already taken, that file stays as it is and the caller gets false.
  int placed = newfile::PlaceWithoutReplacing(dir.get(), tmp, parts.name);
  if (placed == EEXIST) return false;
  if (placed != 0) hostfile::Fail(placed);
  tmp.Drop();
  // The new name is an entry in the directory, which syncing the file itself need not store.
  newfile::SyncDirectory(dir.get());
  return true;
}

int64_t ByteFile::Length() const {
  struct stat info;
  if (::fstat(fd_.get(), &info) != 0) hostfile::Fail(errno);
  return static_cast<int64_t>(info.st_size);
}

std::string ByteFile::ReadAll() const { return ReadAt(0, static_cast<size_t>(Length())); }

std::string ByteFile::ReadAt(int64_t offset, size_t size) const {
  if (int injected = faults::Take(faults::Op::Read)) hostfile::Fail(injected < 0 ? EIO : injected);
  std::string bytes(size, '\0');
  size_t got = 0;
  // pread may return less than asked, so it repeats until the end of the file: 256 bytes asked at
  // offset 512 of a 600-byte file give 88, then 0, and the result is cut to 88.
  while (got < bytes.size()) {
    ssize_t r = ::pread(fd_.get(), bytes.data() + got, bytes.size() - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) hostfile::Fail(errno);
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  bytes.resize(got);
  return bytes;
}

void ByteFile::WriteAt(int64_t offset, std::string_view bytes) {
  hostfile::WriteOutcome out = hostfile::WriteAt(fd_.get(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
  if (out.stored != bytes.size()) hostfile::Fail(out.err != 0 ? out.err : ENOSPC);
}

// A length beyond the end extends the file with zero bytes.
void ByteFile::Truncate(int64_t length) {
  while (::ftruncate(fd_.get(), static_cast<off_t>(length)) != 0)
    if (errno != EINTR) hostfile::Fail(errno);
}

void ByteFile::DataSync() {
  if (int injected = faults::Take(faults::Op::Sync)) hostfile::Fail(injected < 0 ? EIO : injected);
  while (::fdatasync(fd_.get()) != 0)
    if (errno != EINTR) hostfile::Fail(errno);
}

}  // namespace platform
