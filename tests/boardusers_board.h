#pragma once
// A small board for the tests of boardusers' commands: five users (the
// last two of one name, so that two keys are equal) with the index the
// board builder writes for them, and the Board that names it.
#include <sstream>
#include <string>
#include <vector>

#include "admin/board.h"
#include "admin/commands.h"
#include "support/test_support.h"
#include "tools/board_builder/board_builder.h"

namespace boardusers_test {

inline const std::vector<std::string> kNames = {"Sysop", "Ann Lee", "Bob Ray", "John Smith", "John Smith"};

struct SmallBoard {
  SmallBoard() {
    std::vector<shared::UserRecord> users;
    for (const std::string& name : kNames) users.push_back(boardbuilder::SampleUser(name));
    dir.Write(boardbuilder::kUsersFile, boardbuilder::UserFile(users));
    dir.Write(boardbuilder::kIndexFile, boardbuilder::IndexFile(kNames));
    board = {dir.str() + "/MWORK/USERS.DAT", dir.str()};
  }
  // The paths as the commands name them in their messages.
  std::string usersPath() const { return board.userFile; }
  std::string indexPath() const { return dir.str() + "/MWORK/USERS.IDX"; }
  std::string Index() const { return dir.Read(boardbuilder::kIndexFile); }
  void SetIndex(const std::string& bytes) const { dir.Write(boardbuilder::kIndexFile, bytes); }
  std::string Users() const { return dir.Read(boardbuilder::kUsersFile); }
  void SetUsers(const std::string& bytes) const { dir.Write(boardbuilder::kUsersFile, bytes); }

  testsupport::TempDir dir;
  boardusers::Board board;
};

// A command's exit status and what it wrote.
struct Outcome {
  int status;
  std::string out, err;
};

template <class Command>
Outcome RunCommand(Command command, const boardusers::Board& board, const boardusers::Args& args = {}) {
  std::ostringstream out, err;
  int status = command(board, args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace boardusers_test
