#include "shared/user_file.h"

#include <algorithm>
#include <type_traits>

#include "platform/errors.h"
#include "platform/terminal_clock.h"
#include "shared/journal.h"
#include "shared/number_format.h"

namespace shared {

UserFile UserFile::OpenWritableOrReadOnly(std::string_view dosPath, const platform::FileHooks& hooks) {
  std::optional<platform::RefusedLink> refused;
  try {
    return UserFile(dosPath, platform::FileAccess::ReadWrite, hooks);
  } catch (const platform::RefusedLink& e) {
    refused = e;
  } catch (const platform::RunTimeError& e) {
    if (e.number() != platform::kPermissionDenied) throw;
  }
  UserFile file(dosPath, platform::FileAccess::ReadOnly, hooks);
  file.refusedLink_ = std::move(refused);
  return file;
}

platform::LockOutcome UserFile::TryLockFor(double seconds) {
  platform::LockOutcome got = TryLock();
  if (got != platform::LockOutcome::InUse || seconds <= 0) return got;
  // What the screen shows meanwhile ("Please Wait") is on it before the wait.
  file_.hooks().BeforeSlowWork();
  platform::StillBusyAfter(seconds, [&] { return (got = TryLock()) == platform::LockOutcome::InUse; });
  return got;
}

int64_t UserFile::Count() const { return RoundedCount(file_.Length(), UserRecord::kSize); }

void UserFile::ReadRecord(int64_t n, UserRecord& rec) const {
  if (n < 1) throw platform::RunTimeError(platform::kBadRecordNumber);
  file_.Read(n, rec.data());
}

// A record is its 256 bytes and nothing else, so a batch of them is the
// bytes of the file as they lie on disk.
static_assert(sizeof(UserRecord) == UserRecord::kSize && std::is_trivially_copyable_v<UserRecord>);

void UserFile::ReadRecords(int64_t first, std::span<UserRecord> recs) const {
  if (first < 1) throw platform::RunTimeError(platform::kBadRecordNumber);
  file_.ReadRange(first, static_cast<int64_t>(recs.size()), reinterpret_cast<uint8_t*>(recs.data()));
}

void UserFile::WriteRecord(int64_t n, const UserRecord& rec) {
  if (n < 1) throw platform::RunTimeError(platform::kBadRecordNumber);
  // Write-ahead: the change is in the journal, flushed, before the file
  // has it; a journal that cannot take it stops the write.
  if (Journal* journal = ActiveJournal(); journal && !readOnly() && !journal->TakeCovered(n, rec)) {
    UserRecord before;
    ReadRecord(n, before);
    if (before.bytes() != rec.bytes()) {
      JournalEntry entry;
      entry.kind = journal->recordKind();
      entry.record = n;
      entry.files.push_back(RecordChange(n, before, rec));
      journal->Append(std::move(entry));
    }
  }
  file_.Rewrite(n, rec.data());
  file_.Sync();
}

}  // namespace shared
