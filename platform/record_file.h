#pragma once
// Files of fixed-size records, numbered from 1, opened by DOS path. A record
// read past the end reads as zeros; a record written past the end extends
// the file where the file is one that grows so (Write), and is refused where
// it is not (Rewrite, WriteRunsWithin). Every failure throws RunTimeError
// with its run-time number.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_descriptor.h"
#include "platform/file_hooks.h"
#include "platform/file_system.h"

namespace platform {

// How a record file is opened: for reading and writing as DOS random access
// does, or for reading only, where nothing the operation does writes it.
enum class FileAccess { ReadWrite, ReadOnly };

// The outcome of asking for a file's whole-run lock.
enum class LockOutcome {
  Locked,    // held by this open file until it is closed
  InUse,     // another program (or another open of this one) holds it
  NoLocks,   // the file system keeps no locks: there is nothing to hold
};

// Adjacent records that go out together: count records from bytes, the
// first of them record number first.
struct RecordRun {
  int64_t first;
  int64_t count;
  const uint8_t* bytes;
};

class RecordFile {
 public:
  RecordFile() = default;
  // Sync, and whoever waits on the file's lock, run the hooks first.
  RecordFile(std::string_view dosPath, size_t recordSize, FileAccess access = FileAccess::ReadWrite,
             const FileHooks& hooks = {});
  // The file for reading when the existence test of file_system.h would
  // find it there (FindReadableFile), else nothing, and found (when given)
  // says what the test found instead: the test and the open are one open.
  // A list opens a file for each row it shows.
  static std::optional<RecordFile> OpenForReadingIfThere(std::string_view dosPath, size_t recordSize,
                                                         Presence* found = nullptr);
  RecordFile(RecordFile&&) noexcept = default;
  RecordFile& operator=(RecordFile&&) noexcept = default;

  bool isOpen() const { return fd_.ok(); }
  int64_t Length() const;
  size_t recordSize() const { return recordSize_; }
  bool readOnly() const { return access_ == FileAccess::ReadOnly; }
  const FileHooks& hooks() const { return hooks_; }
  // An advisory lock on the whole file for as long as this open file lasts
  // (an open file description lock, so that it holds across local file
  // systems and shares and is never lost by closing another descriptor of
  // the same file). A file opened for writing takes a write lock, which no
  // other lock may share; a read-only one takes a read lock, which keeps
  // writers out but lets other readers in. Never waits.
  LockOutcome TryLock();
  // Record n (n >= 1) into buf (recordSize bytes); zeros where the file
  // holds nothing.
  void Read(int64_t n, uint8_t* buf) const;
  // Records first to first + count - 1 into buf (count * recordSize bytes)
  // with as few read calls as the host allows, for a pass over many
  // records; zeros where the file holds nothing.
  void ReadRange(int64_t first, int64_t count, uint8_t* buf) const;
  // Record n from buf, with one positioned write; past the end it extends
  // the file, as an access file shorter than the user file grows. A file
  // that was removed, or whose name now leads to another file, is not
  // written: run-time error 75.
  void Write(int64_t n, const uint8_t* buf);
  // Like Write, for a file whose records are never added (the user file):
  // one that no longer holds all of record n, cut short by another program
  // since its records were counted, is not written either: 75.
  void Rewrite(int64_t n, const uint8_t* buf);
  // Run-time error 75 when the file was removed, its name now leads to
  // another file, or it no longer holds all of record n: for a change that
  // writes elsewhere first and record n of this file last, so that it stops
  // before it writes anything.
  void CheckStillHolds(int64_t n) const;
  // Each run in turn with one positioned write, over only the bytes the file
  // holds: a trailing partial record stays partial and the file never
  // grows. The file is looked at once for all of them: a pass writes what
  // it changed in a batch without a call per record. A run whose last
  // record no longer starts in the file (cut short meanwhile) is refused
  // with 75 before any run is written; a failed write leaves the runs
  // before it written.
  void WriteRunsWithin(std::span<const RecordRun> runs);
  // Flush what was written to the device.
  void Sync();
  void Close();

 private:
  RecordFile(FileDescriptor fd, size_t recordSize, FileAccess access)
      : fd_(std::move(fd)), recordSize_(recordSize), access_(access) {}

  FileDescriptor fd_;
  size_t recordSize_ = 0;
  FileAccess access_ = FileAccess::ReadWrite;
  FileHooks hooks_;
  std::string hostPath_;  // the name a written file was opened by
};

}  // namespace platform
