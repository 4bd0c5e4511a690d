#pragma once
// The board the key-stream targets start from, kept in memory and written
// into the sandbox afresh for every input, and the builders of its files.
#include <cstdint>
#include <string>
#include <vector>

#include "shared/user_record.h"
#include "support/changes.h"
#include "support/sandbox.h"
#include "tools/board_builder/board_builder.h"

namespace fuzzsupport {

// Where the board's files stand in the sandbox. CORBIEL.CFG names them by
// drive F: as the directories spell them, so that the files every start-up
// and every list row open are found as written, without a scan of a
// directory each time; names in other cases, as a DOS sysop writes them,
// are left to the targets of the paths and the configuration.
inline const std::string kConfigFile = boardbuilder::kConfigFile;
inline const std::string kBoardDir = "Board/";
inline const std::string kUsersFile = kBoardDir + boardbuilder::kUsersFile;
inline const std::string kBackupFile = kBoardDir + boardbuilder::kBackupFile;
inline const std::string kIndexFile = kBoardDir + boardbuilder::kIndexFile;
inline const std::string kFileAreasFile = kBoardDir + boardbuilder::kFileAreasFile;
inline const std::string kMsgConfsFile = kBoardDir + boardbuilder::kMsgConfsFile;
inline const std::string kMenuFile = kBoardDir + boardbuilder::kMenuFile;
// The editor's lock file comes with every run and goes at its end, and its
// temporary file with it: no file of the board.
inline const std::string kLockFile = kBoardDir + "MWORK/CORBIEL.LCK";
// The journal of changes, which every change adds to: no board file to
// judge here (the journal's own tests judge it).
inline const std::string kJournalFile = kBoardDir + "MWORK/CORBIEL.JNL";

// What changed on the board since the last look (TakeChanges), less the
// editor's lock file.
ChangedPaths BoardChanges();
// The main directory and the board's MWORK as a DOS program names them.
inline constexpr const char* kMainDirDos = "f:\\Board\\";
inline constexpr const char* kMworkDos = "F:\\board\\mwork";

shared::UserRecord SampleUser(const std::string& name, int16_t protocol);
std::string UserFileBytes(const std::vector<shared::UserRecord>& users);

using ConfDef = boardbuilder::Conference;
std::string FileAreaBytes(const std::vector<ConfDef>& defs);
std::string MsgConfBytes(const std::vector<ConfDef>& defs);
// "Board/MWORK/F0007.USR" / "Board/MWORK/M0007.LMR".
std::string AccessFile(bool fileKind, int number);

// Six users (one with an editor value the board does not know, two of the
// same name) and the backup of their file, an index missing one user and holding a duplicate, 23 file
// areas and 12 message conferences of which most are private (more than a
// page of each), their access files with one missing, one short and one
// holding an unknown state, and a protocol menu.
const Files& DefaultBoard();

}  // namespace fuzzsupport
