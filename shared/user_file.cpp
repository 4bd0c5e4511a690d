#include "shared/user_file.h"

#include <type_traits>

#include "platform/errors.h"
#include "shared/number_format.h"

namespace shared {

UserFile UserFile::OpenWritableOrReadOnly(std::string_view dosPath) {
  try {
    return UserFile(dosPath);
  } catch (const platform::RunTimeError& e) {
    if (e.number() != platform::kPermissionDenied) throw;
  }
  return UserFile(dosPath, platform::FileAccess::ReadOnly);
}

int64_t UserFile::Count() const { return RoundedCount(file_.Length(), UserRecord::kSize); }

void UserFile::ReadRecord(int64_t n, UserRecord& rec) const {
  if (n < 1) throw platform::RunTimeError(63);
  file_.Read(n, rec.data());
}

// A record is its 256 bytes and nothing else, so a batch of them is the
// bytes of the file as they lie on disk.
static_assert(sizeof(UserRecord) == UserRecord::kSize && std::is_trivially_copyable_v<UserRecord>);

void UserFile::ReadRecords(int64_t first, std::span<UserRecord> recs) const {
  if (first < 1) throw platform::RunTimeError(63);
  file_.ReadRange(first, static_cast<int64_t>(recs.size()), reinterpret_cast<uint8_t*>(recs.data()));
}

void UserFile::WriteRecord(int64_t n, const UserRecord& rec) {
  if (n < 1) throw platform::RunTimeError(63);
  file_.Write(n, rec.data());
  file_.Sync();
}

void UserFile::WriteRecordWithin(int64_t n, const UserRecord& rec) {
  if (n < 1) throw platform::RunTimeError(63);
  file_.WriteWithin(n, rec.data());
}

}  // namespace shared
