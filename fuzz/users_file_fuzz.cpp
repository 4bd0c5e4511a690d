// Whole USERS.DAT files through the editor's start-up and the record
// screen drawn for every record in turn: start-up refuses exactly the files
// the board cannot have written (empty, a partial last record, a program,
// a last record whose name does not begin with a letter); every other file
// reaches the record screen, which shows each record's own name, loads
// every name, and writes nothing. The first byte picks NOPROTO and /BBS.
#include <cstdint>
#include <string>

#include "editor/editor_state.h"
#include "platform/screen.h"
#include "shared/user_record.h"
#include "support/board.h"
#include "support/board_rules.h"
#include "support/checks.h"
#include "support/session.h"

using namespace fuzzsupport;

namespace {

bool BoardCouldHaveWritten(const std::string& users) {
  if (users.empty() || users.size() % 256 != 0 || users.size() / 256 > 32767) return false;
  if (users[0] == 'M' && users[1] == 'Z') return false;
  auto first = static_cast<uint8_t>(users[users.size() - 256]);
  return first >= 65 && first <= 122;
}

std::string NameOfRecord(const std::string& users, int record) {
  shared::UserRecord rec;
  size_t at = static_cast<size_t>(record - 1) * 256;
  for (size_t i = 0; i < 256 && at + i < users.size(); ++i) rec.data()[i] = static_cast<uint8_t>(users[at + i]);
  return rec.FieldText(shared::fields::Name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::vector<shared::UserRecord> users = {SampleUser("Alma Vesk", 'Z'), SampleUser("Bo Tran", 'Q'),
                                           SampleUser("Cyril Oduya III", 0)};
  std::string three = UserFileBytes(users);
  std::string full = three;
  full.replace(0, 31, std::string(31, 'N'));  // a name with no NUL
  std::string odd = three;
  odd[256 + 187] = 9;  // chat status nobody set
  WriteSeedsIfAsked({std::string(1, '\0') + three, std::string(1, '\1') + three, std::string(1, '\0') + full,
                     std::string(1, '\0') + odd, std::string(1, '\0') + three.substr(0, 300),
                     std::string(1, '\0') + "MZ" + three.substr(2)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string users(reinterpret_cast<const char*>(data) + 1, size - 1);
  Files board = DefaultBoard();
  board[kUsersFile] = users;
  board.erase(kBackupFile);  // start-up copies this file, not the default one
  ResetTo(board);

  int64_t records = static_cast<int64_t>(users.size() / 256);
  std::string keys(static_cast<size_t>(std::min<int64_t>(records, 200)) + 1, ']');
  keys += "[[";
  BoardWatch watch(board);
  SessionEnd end = RunSession(CommandLineOf(data[0]), keys, [&](editor::EditorState& st) {
    watch.Step(st);
    const platform::Screen& s = st.con.screen();
    if (!st.NamesLoaded || s.Text(25, 1, 9) != "Choose: [") return;
    std::string name = NameOfRecord(users, st.CurrentRecord);
    name.resize(31, ' ');
    Require(s.Text(3, 23, 53) == name, "the record screen shows another record's name");
    for (int i = 1; i <= st.UserCount; ++i)
      Require(st.UserNameTable[i] == NameOfRecord(users, i), "a name was loaded wrong");
  });
  Require(watch.last().at(kUsersFile) == users, "looking at records changed the user file");
  if (BoardCouldHaveWritten(users)) {
    Require(end.reachedRecordScreen && end.inputEnded && end.status == 0, "start-up refused a sound user file");
  } else {
    Require(!end.reachedRecordScreen && end.status == 1, "start-up took a user file the board cannot have written");
  }
  return 0;
}
