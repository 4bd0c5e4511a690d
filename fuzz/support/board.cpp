/*
 * Turns a handful of sample users, file areas and conferences into a map from sandbox path to file
 * bytes. The layouts come from boardbuilder; the contents, and the places where the files disagree
 * with one another, are chosen here. The area and conference lists are built first, since their
 * flags decide which access files follow. Change reporting stands apart from this and only filters
 * what TakeChanges returns.
 */
#include "support/board.h"

#include "shared/namecas2.h"
#include "shared/user_index.h"

namespace fuzzsupport {

using namespace shared::fields;

// The protocol is stored as a number, so a letter goes in as its character code: 'Z' becomes 90.
shared::UserRecord SampleUser(const std::string& name, int16_t protocol) {
  shared::UserRecord rec = boardbuilder::SampleUser(name);
  rec.Set(Protocol, protocol);
  return rec;
}

ChangedPaths BoardChanges() {
  ChangedPaths changed = TakeChanges();
  // rfind with position 0 matches only at the start, so this is a prefix test: a path that merely
  // continues the lock or journal name is dropped too.
  std::erase_if(changed.paths, [](const std::string& rel) {
    return rel.rfind(kLockFile, 0) == 0 || rel.rfind(kJournalFile, 0) == 0;
  });
  return changed;
}

std::string UserFileBytes(const std::vector<shared::UserRecord>& users) { return boardbuilder::UserFile(users); }

namespace {

// The key is the CRC of the name after NAMECAS2, so both Alma Vesk entries carry the same key and
// differ only in their record number.
std::string IndexEntry(const std::string& name, int16_t record) {
  return boardbuilder::IndexEntry(shared::CRC32STR(shared::NAMECAS2(name)), record);
}

Files MakeDefaultBoard() {
  Files f;
  // Order matters: records count from 1, so users[3], Dana Fell, is the record 4 that the index
  // leaves out.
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
    // Only flag 1 gets an access file below, so areas 2, 20 and 21 have none.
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
    // Two bytes per user, low byte first: area 1 gives users 1 to 6 the states 0, 1, 0, 1, 0, 1.
    // The 6 must follow the size of the user list.
    for (int u = 1; u <= 6; ++u) bytes += std::string{static_cast<char>((k + u) % 2), '\0'};
    if (k == 3) bytes.resize(2);                    // only the first user's record
    // Offset 2 is where user 2 starts, whose state was (5 + 2) % 2 = 1. The explicit length keeps
    // the NUL; without it the file would shrink by a byte and shift the later users.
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
  f[kConfigFile] = boardbuilder::ConfigFile("F:\\Board\\MWORK\\USERS.DAT", kMainDirDos);
  return f;
}

}  // namespace

std::string FileAreaBytes(const std::vector<ConfDef>& defs) {
  return boardbuilder::DefinitionFile(boardbuilder::Kind::FileArea, defs);
}
std::string MsgConfBytes(const std::vector<ConfDef>& defs) {
  return boardbuilder::DefinitionFile(boardbuilder::Kind::MsgConf, defs);
}

std::string AccessFile(bool fileKind, int number) {
  return kBoardDir + boardbuilder::AccessFilePath(fileKind ? boardbuilder::Kind::FileArea : boardbuilder::Kind::MsgConf,
                                                  number);
}

// Built once, on the first call, and shared from then on; a target that wants a file gone erases
// it from its own copy.
const Files& DefaultBoard() {
  static const Files board = MakeDefaultBoard();
  return board;
}

}  // namespace fuzzsupport
