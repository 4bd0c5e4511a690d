#pragma once
// The board a command of boardusers works on: where its user file and its
// main directory are, as DOS paths (or host paths), found from --board DIR or
// from CORBIEL.CFG in the current directory as the editor finds them.
#include <string>

namespace boardusers {

struct Board {
  std::string userFile;  // MWORK\USERS.DAT under the main directory, or CORBIEL.CFG's entry 1
  std::string mainDir;   // --board DIR, or CORBIEL.CFG's entry 2
};

// Exit statuses of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBoardFault = 1;  // a fault of the board's files (or check's findings)
inline constexpr int kExitRefused = 2;     // a refused command line or value

}  // namespace boardusers
