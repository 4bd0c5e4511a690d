#pragma once
// USERS.DAT opened for record access: 256-byte records numbered from 1.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/record_file.h"
#include "shared/user_record.h"

namespace shared {

class UserFile {
 public:
  UserFile() = default;
  explicit UserFile(std::string_view dosPath, platform::FileAccess access = platform::FileAccess::ReadWrite)
      : file_(dosPath, UserRecord::kSize, access) {}

  bool isOpen() const { return file_.isOpen(); }
  bool readOnly() const { return file_.readOnly(); }
  platform::LockOutcome TryLock() { return file_.TryLock(); }
  int64_t Length() const { return file_.Length(); }
  // The record count: length / 256, rounded half to even.
  int64_t Count() const;
  // A record number below 1 is run-time error 63.
  void ReadRecord(int64_t n, UserRecord& rec) const;
  // Records first, first + 1, ... into recs, read in one call: a pass over
  // every user costs one read call per batch instead of one per record.
  void ReadRecords(int64_t first, std::span<UserRecord> recs) const;
  // One positioned write of the whole record, flushed to the device.
  void WriteRecord(int64_t n, const UserRecord& rec);
  // Without the flush and only over the bytes the file holds, for a pass
  // that writes many records and flushes once at its end.
  void WriteRecordWithin(int64_t n, const UserRecord& rec);
  void CheckNotVanished() const { file_.CheckNotVanished(); }
  void Sync() { file_.Sync(); }
  void Close() { file_.Close(); }

 private:
  platform::RecordFile file_;
};

// USERS.DAT for reading and writing where the account and the file system
// allow it, else for reading only (an archive, a read-only mount, another
// account's board), so that the board can still be looked at. Any other
// failure of the open is its run-time error, as for any open.
UserFile OpenUserFileAsAllowed(std::string_view dosPath);

}  // namespace shared
