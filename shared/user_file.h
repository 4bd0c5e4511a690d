#pragma once
// USERS.DAT opened for record access: 256-byte records numbered from 1.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/record_file.h"
#include "shared/user_record.h"

namespace shared {

class UserFile {
 public:
  UserFile() = default;
  // hooks are those of the program's screen, if it has one (see
  // platform/file_hooks.h).
  explicit UserFile(std::string_view dosPath, platform::FileAccess access = platform::FileAccess::ReadWrite,
                    const platform::FileHooks& hooks = {})
      : file_(dosPath, UserRecord::kSize, access, hooks) {}

  // For reading and writing, or for reading only where the file may not be
  // written (an archive, a read-only mount, another account's board, a
  // symbolic link that the rule for links refuses): whoever opens it so
  // decides what to do when something needs a write.
  static UserFile OpenWritableOrReadOnly(std::string_view dosPath, const platform::FileHooks& hooks = {});

  bool isOpen() const { return file_.isOpen(); }
  bool readOnly() const { return file_.readOnly(); }
  // When a link was why OpenWritableOrReadOnly opened the file for reading
  // only: the refusal, for a program that refuses to go on without writing.
  const std::optional<platform::RefusedLink>& refusedLink() const { return refusedLink_; }
  platform::LockOutcome TryLock() { return file_.TryLock(); }
  // TryLock again every tenth of a second while another program holds the
  // lock, for up to seconds (0: once, as TryLock): a job started while the
  // editor is open goes on when the editor ends. Sleeps between the tries.
  platform::LockOutcome TryLockFor(double seconds);
  int64_t Length() const { return file_.Length(); }
  // The record count: length / 256, rounded half to even.
  int64_t Count() const;
  // A record number below 1 is run-time error 63.
  void ReadRecord(int64_t n, UserRecord& rec) const;
  // Records first, first + 1, ... into recs, read in one call: a pass over
  // every user costs one read call per batch instead of one per record.
  void ReadRecords(int64_t first, std::span<UserRecord> recs) const;
  // One positioned write of the whole record, flushed to the device. The
  // file never grows: one that no longer holds all of record n (cut short
  // by another program), or that was removed or replaced, is not written,
  // run-time error 75.
  void WriteRecord(int64_t n, const UserRecord& rec);
  // 75 as WriteRecord would give it, before a change that writes the index
  // first and record n last.
  void CheckStillHolds(int64_t n) const { file_.CheckStillHolds(n); }
  // Each run of adjacent records (their bytes from records in memory) with
  // one positioned write, over only the bytes the file holds; the file is
  // looked at once for all of them (75, nothing written, when it no longer
  // reaches a run's last record) and nothing is flushed.
  void WriteRunsWithin(std::span<const platform::RecordRun> runs) { file_.WriteRunsWithin(runs); }
  void Sync() { file_.Sync(); }
  void Close() { file_.Close(); }

 private:
  platform::RecordFile file_;
  std::optional<platform::RefusedLink> refusedLink_;
};

// Records a batch to a read call: 128 KiB, a pass over the largest board in
// 64 calls.
inline constexpr int64_t kRecordBatch = 512;

// Reads records 1 to count in batches of kRecordBatch, one read call each,
// and hands each batch to visit(first, recs) with recs[k] record first + k.
// visit may change recs; the next batch is read over them.
template <class Visit>
void ForEachBatch(const UserFile& file, int64_t count, Visit&& visit) {
  // On a page boundary: a block of this size from the heap starts 16 bytes
  // into a page, and the kernel's copy into such a buffer was measured six
  // times slower than into an aligned one (x86, a virtual machine).
  struct alignas(4096) Batch {
    std::array<UserRecord, kRecordBatch> recs;
  };
  // Fewer records than a batch go into a block of their own size: a whole
  // batch would be a fresh mapping of its pages, cleared, at every pass,
  // which costs a small board more than its reading.
  std::unique_ptr<Batch> batch;
  std::vector<UserRecord> few;
  std::span<UserRecord> recs;
  if (count < kRecordBatch) {
    few.resize(static_cast<size_t>(std::max<int64_t>(count, 0)));
    recs = few;
  } else {
    batch = std::make_unique<Batch>();
    recs = batch->recs;
  }
  for (int64_t first = 1; first <= count; first += kRecordBatch) {
    auto part = recs.first(static_cast<size_t>(std::min(kRecordBatch, count - first + 1)));
    file.ReadRecords(first, part);
    visit(first, part);
  }
}

}  // namespace shared
