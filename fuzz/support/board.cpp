#include "support/board.h"

#include <cstdio>

#include "editor/namecas2.h"
#include "editor/user_index.h"

namespace fuzzsupport {

using namespace shared::fields;

shared::UserRecord SampleUser(const std::string& name, int16_t protocol) {
  shared::UserRecord rec;
  rec.StoreText(Name, name);
  rec.StoreText(Password, "Secret");
  rec.StoreText(Address, "Springfield, Il");
  rec.StoreText(PhoneNumber, "555-123-4567");
  rec.StoreText(BirthDate, "04/12/71");
  rec.StoreText(FirstCallDate, "01/02/93");
  rec.StoreText(LastCall, "06-14-95 14:35");
  rec.Set(SecurityLevel, 20);
  rec.Set(CallCount, 5);
  rec.Set(TimeLeftToday, 60);
  rec.Set(Protocol, protocol);
  rec.Set(UploadCount, 3);
  rec.Set(DownloadCount, 12);
  rec.Set(KilobytesUploaded, 150);
  rec.Set(KilobytesDownloaded, 2048);
  rec.Set(MessageCount, 42);
  for (auto range : {Reserved124, Reserved139, Reserved151, Reserved189})
    for (int i = 0; i < range.size; ++i) rec.data()[range.offset + i] = static_cast<uint8_t>(0xA0 + i);
  return rec;
}

std::string UserFileBytes(const std::vector<shared::UserRecord>& users) {
  std::string out;
  for (const auto& u : users) out.append(reinterpret_cast<const char*>(u.data()), shared::UserRecord::kSize);
  return out;
}

namespace {

std::string DefinitionBytes(const std::vector<ConfDef>& defs, size_t size, size_t flagAt, size_t nameAt) {
  std::string out;
  for (const auto& d : defs) {
    std::string rec(size, '\0');
    rec[flagAt] = static_cast<char>(d.flag & 0xFF);
    rec[flagAt + 1] = static_cast<char>((d.flag >> 8) & 0xFF);
    rec.replace(nameAt, std::min<size_t>(d.name.size(), 41), d.name.substr(0, 41));
    out += rec;
  }
  return out;
}

std::string IndexEntry(const std::string& name, int16_t record) {
  auto crc = static_cast<uint32_t>(editor::CRC32STR(editor::NAMECAS2(name)));
  std::string e;
  for (int k = 0; k < 4; ++k) e.push_back(static_cast<char>(crc >> (8 * k)));
  e.push_back(static_cast<char>(record & 0xFF));
  e.push_back(static_cast<char>(record >> 8));
  return e;
}

Files MakeDefaultBoard() {
  Files f;
  std::vector<shared::UserRecord> users = {SampleUser("Alma Vesk", 'Z'),     SampleUser("Bo Tran", 'Q'),
                                           SampleUser("Cyril Oduya III", 0), SampleUser("Dana Fell", 75),
                                           SampleUser("Alma Vesk", 'A'),     SampleUser("Zed Quorn", 'X')};
  users[0].Set(DefaultEditor, 7);
  users[2].Set(DefaultEditor, 2);
  f[kUsersFile] = UserFileBytes(users);
  // The backup a first run made: start-up copies the user file only once,
  // and that copy would cost each key-stream run more than its keys.
  f[kBackupFile] = f[kUsersFile];
  // Unsorted, record 4 without an entry, record 2 twice and a stray 0.
  f[kIndexFile] = IndexEntry("Zed Quorn", 6) + IndexEntry("Alma Vesk", 1) + IndexEntry("Bo Tran", 2) +
                  IndexEntry("Cyril Oduya III", 3) + IndexEntry("Alma Vesk", 5) + IndexEntry("Bo Tran", 2) +
                  IndexEntry("Nobody", 0);

  std::vector<ConfDef> areas;
  for (int k = 1; k <= 23; ++k) {
    int16_t flag = (k == 2 || k == 20) ? 0 : (k == 21 ? 2 : 1);
    areas.push_back({flag, "File Area " + std::to_string(k)});
  }
  areas[6].name = std::string(41, 'W');  // a name without its NUL
  f[kFileAreasFile] = FileAreaBytes(areas);
  std::vector<ConfDef> confs;
  for (int k = 1; k <= 12; ++k) confs.push_back({static_cast<int16_t>(k == 1 || k == 4 ? 0 : 1), "Conference " + std::to_string(k)});
  f[kMsgConfsFile] = MsgConfBytes(confs);

  for (int k = 1; k <= 23; ++k) {
    if (areas[k - 1].flag != 1 || k == 4) continue;  // F0004 is missing
    std::string bytes;
    for (int u = 1; u <= 6; ++u) bytes += std::string{static_cast<char>((k + u) % 2), '\0'};
    if (k == 3) bytes.resize(2);                    // only the first user's record
    if (k == 5) bytes.replace(2, 2, "\x02\x00", 2);  // the second user's state is unknown
    f[AccessFile(true, k)] = bytes;
  }
  for (int k = 1; k <= 12; ++k) {
    if (confs[k - 1].flag != 1 || k == 3) continue;  // M0003 is missing
    std::string bytes;
    for (int u = 1; u <= 6; ++u) {
      std::string rec = "\x11\x22\x00\x00\x33\x44\x55\x66";
      rec[2] = static_cast<char>((k * u) % 3);  // 2 reads as no access
      bytes += rec;
    }
    f[AccessFile(false, k)] = bytes;
  }
  f[kMenuFile] = "Q Quick Send,qs.bat\r\nA Alpha Protocol,ap.bat\r\n\r\nZ Never Reached,z.bat\r\n";
  f[kConfigFile] = std::string("F:\\board\\MWORK\\users.dat\r\n") + kMainDirDos + "\r\n";
  return f;
}

}  // namespace

std::string FileAreaBytes(const std::vector<ConfDef>& defs) { return DefinitionBytes(defs, 512, 4, 6); }
std::string MsgConfBytes(const std::vector<ConfDef>& defs) { return DefinitionBytes(defs, 100, 10, 12); }

std::string AccessFile(bool fileKind, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "BOARD/MWORK/%c%04d.%s", fileKind ? 'F' : 'M', number, fileKind ? "USR" : "LMR");
  return name;
}

const Files& DefaultBoard() {
  static const Files board = MakeDefaultBoard();
  return board;
}

}  // namespace fuzzsupport
