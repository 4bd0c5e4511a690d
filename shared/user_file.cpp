#include "shared/user_file.h"

#include "platform/errors.h"
#include "shared/number_format.h"

namespace shared {

int64_t UserFile::Count() const { return RoundedCount(file_.Length(), UserRecord::kSize); }

void UserFile::ReadRecord(int64_t n, UserRecord& rec) const {
  if (n < 1) throw platform::RunTimeError(63);
  file_.Read(n, rec.data());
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
