#include "support/board_fixture.h"

namespace testsupport {

using namespace shared::fields;

shared::UserRecord MakeUser(const std::string& name, int16_t callCount) {
  shared::UserRecord rec;
  rec.StoreText(Name, name);
  rec.StoreText(Password, "Secret");
  rec.StoreText(Address, "Springfield, Il");
  rec.StoreText(PhoneNumber, "555-123-4567");
  rec.StoreText(BirthDate, "04/12/71");
  rec.StoreText(FirstCallDate, "01/02/93");
  rec.StoreText(LastCall, "06-14-95 14:35");
  rec.Set(SecurityLevel, 20);
  rec.Set(CallCount, callCount);
  rec.Set(TimeLeftToday, 60);
  rec.Set(Protocol, 'Z');
  rec.Set(UploadCount, 3);
  rec.Set(DownloadCount, 12);
  rec.Set(KilobytesUploaded, 150);
  rec.Set(KilobytesDownloaded, 2048);
  rec.Set(MessageCount, 42);
  // Bytes no field covers get a pattern, so a test sees that they survive.
  for (auto range : {Reserved124, Reserved139, Reserved151, Reserved189})
    for (int i = 0; i < range.size; ++i) rec.data()[range.offset + i] = static_cast<uint8_t>(0xA0 + i);
  return rec;
}

namespace {
std::string ConferenceBytes(const std::vector<Conference>& confs, size_t size, size_t flagAt, size_t nameAt) {
  std::string out;
  for (const auto& c : confs) {
    std::string rec(size, '\0');
    rec[flagAt] = c.isPrivate ? 1 : 0;
    rec.replace(nameAt, std::min<size_t>(c.name.size(), 40), c.name.substr(0, 40));
    out += rec;
  }
  return out;
}
}  // namespace

std::string FileAreaBytes(const std::vector<Conference>& areas) { return ConferenceBytes(areas, 512, 4, 6); }
std::string MsgConfBytes(const std::vector<Conference>& confs) { return ConferenceBytes(confs, 100, 10, 12); }

std::string UserFileBytes(const std::vector<shared::UserRecord>& users) {
  std::string out;
  for (const auto& u : users) out.append(reinterpret_cast<const char*>(u.data()), shared::UserRecord::kSize);
  return out;
}

Board::Board(const std::vector<shared::UserRecord>& users, const std::vector<Conference>& fileAreas,
             const std::vector<Conference>& msgConfs) {
  dir.Write("MWORK/USERS.DAT", UserFileBytes(users));
  dir.Write("MWORK/FAREA.DAT", FileAreaBytes(fileAreas));
  dir.Write("MWORK/MCONF.DAT", MsgConfBytes(msgConfs));
  dir.Write("NWORK/.keep", "");
  dir.Write("CORBIEL.CFG", userFile() + "\r\n" + mainDir() + "\r\n");
}

}  // namespace testsupport
