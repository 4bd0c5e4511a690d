#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "platform/host_file.h"

namespace platform {

namespace {
off_t RecordOffset(int64_t n, size_t recordSize) {
  if (n < 1) throw RunTimeError(kBadRecordNumber);
  return static_cast<off_t>((n - 1) * static_cast<int64_t>(recordSize));
}

struct stat StatOf(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) hostfile::Fail(errno);
  return st;
}

// The file as it stands right before a write, which decides whether the
// write may go.
struct stat LookBeforeWrite(int fd) {
  if (int injected = faults::Take(faults::Op::Look)) hostfile::Fail(injected < 0 ? EIO : injected);
  return StatOf(fd);
}

// A file removed, or another renamed over its name, while it is held open
// still takes writes, and they go where nobody will ever read them: the
// change would count as made and be lost. The file the program opened is
// no longer the board's file, which is an access error, not a file that
// was never found. A directory on the way that is gone is a path that
// leads nowhere, as for an open. hostPath is the name the file was opened
// by; a name that cannot be looked up for another reason (a directory
// closed to this account) says nothing about the file, and the write goes
// on.
void RefuseVanishedFile(const struct stat& st, const std::string& hostPath) {
  if (st.st_nlink == 0) throw RunTimeError(kPathFileAccessError);
  if (hostPath.empty()) return;
  struct stat named;
  if (stat(hostPath.c_str(), &named) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return;
    int number = hostfile::OpenErrorNumber(hostPath, errno);
    throw RunTimeError(number == kPathNotFound ? kPathNotFound : kPathFileAccessError);
  }
  if (named.st_dev != st.st_dev || named.st_ino != st.st_ino) throw RunTimeError(kPathFileAccessError);
}

// A file that no longer reaches `end` (a byte count) was cut short by
// another program since this one counted its records. A record written
// past the new end would make it grow again, with zeros for every record
// in between, which the board then takes for users: it is no longer the
// file that was counted, an access error as for a file replaced. The look
// and the write that follows are two calls of this process under its lock;
// a program that ignores the lock and cuts the file between the two still
// wins that race, and only the board's own cooperation could close it.
void RefuseShrunkFile(const struct stat& st, off_t end) {
  if (st.st_size < end) throw RunTimeError(kPathFileAccessError);
}

// A positioned write of the whole span: one that could store only part of
// it is a full disk, whatever the call after the part said.
void WriteOnce(int fd, const uint8_t* buf, size_t size, off_t offset) {
  if (size == 0) return;
  hostfile::WriteOutcome out = hostfile::WriteAt(fd, buf, size, offset);
  if (out.stored == 0 && out.err != 0) hostfile::Fail(out.err);
  if (out.stored < size) throw RunTimeError(kDiskFull);
}
}  // namespace

RecordFile::RecordFile(std::string_view dosPath, size_t recordSize, FileAccess access, const FileHooks& hooks)
    : recordSize_(recordSize), access_(access), hooks_(hooks) {
  // Only a file that is written keeps the name it was opened by, to tell at
  // each write that the name still leads to it.
  const bool written = access_ == FileAccess::ReadWrite;
  fd_ = FileDescriptor(
      hostfile::OpenExisting(dosPath, written ? O_RDWR : O_RDONLY, written ? &hostPath_ : nullptr));
}

std::optional<RecordFile> RecordFile::OpenForReadingIfThere(std::string_view dosPath, size_t recordSize,
                                                           Presence* found) {
  FileDescriptor fd(hostfile::OpenForReadingIfThere(dosPath));
  if (found) *found = fd.ok() ? Presence::There : PresenceAfter(errno);
  if (!fd.ok()) return std::nullopt;
  return RecordFile(std::move(fd), recordSize, FileAccess::ReadOnly);
}

int64_t RecordFile::Length() const {
  if (!fd_.ok()) throw RunTimeError(kBadFileNameOrNumber);  // no file open
  return static_cast<int64_t>(StatOf(fd_.get()).st_size);
}

void RecordFile::Read(int64_t n, uint8_t* buf) const { ReadRange(n, 1, buf); }

void RecordFile::ReadRange(int64_t first, int64_t count, uint8_t* buf) const {
  if (!fd_.ok()) throw RunTimeError(kBadFileNameOrNumber);
  off_t offset = RecordOffset(first, recordSize_);
  if (count <= 0) return;
  if (int injected = faults::Take(faults::Op::Read)) hostfile::Fail(injected < 0 ? EIO : injected);
  const size_t size = static_cast<size_t>(count) * recordSize_;
  size_t got = 0;
  while (got < size) {
    ssize_t r = pread(fd_.get(), buf + got, size - got, offset + static_cast<off_t>(got));
    if (r < 0) {
      if (errno == EINTR) continue;
      hostfile::Fail(errno);
    }
    if (r == 0) break;  // the end of the file: the rest reads as zeros
    got += static_cast<size_t>(r);
  }
  std::memset(buf + got, 0, size - got);
}

void RecordFile::Write(int64_t n, const uint8_t* buf) {
  if (!fd_.ok()) throw RunTimeError(kBadFileNameOrNumber);
  off_t offset = RecordOffset(n, recordSize_);
  RefuseVanishedFile(LookBeforeWrite(fd_.get()), hostPath_);
  WriteOnce(fd_.get(), buf, recordSize_, offset);
}

void RecordFile::Rewrite(int64_t n, const uint8_t* buf) {
  CheckStillHolds(n);
  WriteOnce(fd_.get(), buf, recordSize_, RecordOffset(n, recordSize_));
}

void RecordFile::CheckStillHolds(int64_t n) const {
  if (!fd_.ok()) throw RunTimeError(kBadFileNameOrNumber);
  off_t offset = RecordOffset(n, recordSize_);
  struct stat st = LookBeforeWrite(fd_.get());
  RefuseVanishedFile(st, hostPath_);
  RefuseShrunkFile(st, offset + static_cast<off_t>(recordSize_));
}

void RecordFile::WriteRunsWithin(std::span<const RecordRun> runs) {
  if (!fd_.ok()) throw RunTimeError(kBadFileNameOrNumber);
  if (runs.empty()) return;
  for (const RecordRun& run : runs) RecordOffset(run.first, recordSize_);  // a bad number writes nothing
  struct stat st = LookBeforeWrite(fd_.get());
  RefuseVanishedFile(st, hostPath_);
  // Each run's last record must still start in the file; the part of a
  // trailing partial record that the file never held is left out below.
  for (const RecordRun& run : runs) RefuseShrunkFile(st, RecordOffset(run.first + run.count - 1, recordSize_) + 1);
  const int64_t length = static_cast<int64_t>(st.st_size);
  for (const RecordRun& run : runs) {
    off_t offset = RecordOffset(run.first, recordSize_);
    int64_t size = run.count * static_cast<int64_t>(recordSize_);
    WriteOnce(fd_.get(), run.bytes, static_cast<size_t>(std::min<int64_t>(size, length - offset)), offset);
  }
}

void RecordFile::Sync() {
  if (!fd_.ok()) throw RunTimeError(kBadFileNameOrNumber);
  hooks_.BeforeSlowWork();
  if (int injected = faults::Take(faults::Op::Sync)) hostfile::Fail(injected < 0 ? EIO : injected);
  if (fdatasync(fd_.get()) != 0) hostfile::Fail(errno);
}

LockOutcome RecordFile::TryLock() {
  if (!fd_.ok()) throw RunTimeError(kBadFileNameOrNumber);
  struct flock lk {};
  lk.l_type = access_ == FileAccess::ReadOnly ? F_RDLCK : F_WRLCK;
  lk.l_whence = SEEK_SET;
  lk.l_start = 0;
  lk.l_len = 0;  // to the end of the file, however far it grows
  int r;
  if (int injected = faults::Take(faults::Op::Lock)) {
    r = -1;
    errno = injected < 0 ? ENOLCK : injected;
  } else {
    do {
      r = fcntl(fd_.get(), F_OFD_SETLK, &lk);
    } while (r != 0 && errno == EINTR);
  }
  if (r == 0) return LockOutcome::Locked;
  if (errno == EAGAIN || errno == EACCES) return LockOutcome::InUse;
  // Shares mounted without a lock service and file systems that keep no
  // locks answer so; the program then works as it would without locks.
  if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return LockOutcome::NoLocks;
  hostfile::Fail(errno);
}

void RecordFile::Close() {
  // Every write went out with its own call and is flushed where it has to
  // be; a close has nothing left that could fail to reach the file.
  fd_.Reset();
}

}  // namespace platform
