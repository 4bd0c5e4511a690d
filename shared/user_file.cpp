#include "shared/user_file.h"

#include <cstring>
#include <vector>

#include "platform/errors.h"
#include "shared/number_format.h"

namespace shared {

int64_t UserFile::Count() const { return RoundedCount(file_.Length(), UserRecord::kSize); }

void UserFile::ReadRecord(int64_t n, UserRecord& rec) const {
  if (n < 1) throw platform::RunTimeError(63);
  file_.Read(n, rec.data());
}

void UserFile::ReadRecords(int64_t first, std::span<UserRecord> recs) const {
  if (first < 1) throw platform::RunTimeError(63);
  std::vector<uint8_t> bytes(recs.size() * UserRecord::kSize);
  file_.ReadRange(first, static_cast<int64_t>(recs.size()), bytes.data());
  for (size_t k = 0; k < recs.size(); ++k)
    std::memcpy(recs[k].data(), bytes.data() + k * UserRecord::kSize, UserRecord::kSize);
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

UserFile OpenUserFileAsAllowed(std::string_view dosPath) {
  try {
    return UserFile(dosPath, platform::FileAccess::ReadWrite);
  } catch (const platform::RunTimeError& e) {
    if (e.number() != platform::kPermissionDenied) throw;
  }
  return UserFile(dosPath, platform::FileAccess::ReadOnly);
}

}  // namespace shared
