#pragma once
// The board a command of boardusers works on: where its user file and its
// main directory are, as DOS paths (or host paths), found from --board DIR or
// from CORBIEL.CFG in the current directory as the editor finds them.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/record_file.h"
#include "shared/user_file.h"

namespace boardusers {

struct Board {
  // MWORK\USERS.DAT under the main directory, or CORBIEL.CFG's entry 1,
  // spelt as BoardFile spells a path
  std::string userFile;
  std::string mainDir;  // --board DIR, or CORBIEL.CFG's entry 2
  // How long a command waits for the lock of a board in use (--wait); 0
  // refuses such a board at once.
  double waitSeconds = 0;
};

// Exit statuses of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBoardFault = 1;  // a fault of the board's files (or check's findings)
inline constexpr int kExitRefused = 2;     // a refused command line or value

// A file under the main directory, spelt for messages and opens alike:
// with "/" between its components unless the main directory begins with a
// drive letter, when it keeps the DOS spelling (C:\DUNVIK\MWORK\USERS.IDX).
std::string BoardFile(std::string_view mainDir, std::string_view rel);
// The board's user index, MWORK\USERS.IDX under its main directory.
std::string IndexFile(const Board& board);
// The board's lock file, MWORK\CORBIEL.LCK under its main directory.
std::string LockFileName(const Board& board);

// The board from --board DIR (its MWORK\USERS.DAT), else from CORBIEL.CFG
// in the current directory (entry 1 the user file, entry 2 the main
// directory); nothing, after a message to err, when neither names one.
std::optional<Board> FindBoard(const std::optional<std::string>& boardDir, std::ostream& err);

// The message of a run-time error, as the board's programs word it, or in
// the file layer's own words where it has them (a refused link names the
// link, its owner and the rule).
std::string FaultText(const platform::RunTimeError& e);

// Opens the board's user file with access, takes its lock (a read lock on a
// read-only open, a write lock otherwise; waiting for it up to the board's
// waitSeconds; and then, for a writing command, the board's lock file too)
// and runs work on it. A board in use, a file that will not open and a
// failure while work reads or writes it are each a message naming the file
// and status kExitBoardFault.
int WithUserFile(const Board& board, platform::FileAccess access, std::ostream& err,
                 const std::function<int(shared::UserFile&)>& work);

// A user file whose length is no whole number of records: the board counts
// a last part of 128 bytes or more as a record (read with zeros for what
// is missing) and drops a shorter one. Says which to err; nothing for a
// sound file.
void WarnOfTornLastRecord(const shared::UserFile& file, std::string_view fileName, std::ostream& err);

}  // namespace boardusers
