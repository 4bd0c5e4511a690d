#include "admin/board.h"

#include <algorithm>
#include <ostream>

#include "admin/messages.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/line_file.h"
#include "platform/terminal_clock.h"
#include "shared/journal.h"
#include "shared/board_lock.h"
#include "shared/board_paths.h"
#include "shared/drive_hint.h"
#include "shared/errhndl.h"
#include "shared/file_presence.h"

namespace boardusers {

namespace {
constexpr const char* kConfigFile = "CORBIEL.CFG";
constexpr std::string_view kInUse =
    "the board is in use by another program (the editor, the fixer or boardusers); try again when it has finished";

// A path without a drive letter is a host path, relative or not: it gets
// host separators all the way, so that a message names a path the sysop
// can paste. A DOS path keeps the board's own spelling. Both resolve to the
// same file.
std::string HostSpelt(std::string path) {
  if (!platform::NamesDrive(path)) std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// The open, locked file (and for a writing command the board's lock file,
// in boardLock); nothing when it is missing, cannot be opened or is in use,
// with the message (naming the file) written to err.
std::optional<shared::UserFile> HoldUserFile(const Board& board, platform::FileAccess access,
                                             platform::LockFile& boardLock, std::ostream& err) {
  try {
    // One that is there but closed to this account is not "not found".
    if (!shared::FileExists(board.userFile, shared::IfRefused::Throw)) {
      Complain(err, board.userFile, shared::ERRHNDL(platform::kFileNotFound));
      // A drive without its DOS_DRIVE_X is "not found" too; these lines
      // say which variable to set.
      for (const std::string& line : shared::UnmappedDriveLines("boardusers", board.userFile)) err << line << '\n';
      return std::nullopt;
    }
  } catch (const platform::RunTimeError& e) {
    Complain(err, board.userFile, shared::ERRHNDL(e.number()));
    return std::nullopt;
  }
  try {
    shared::UserFile file(board.userFile, access);
    // One wait for both locks: a sysop's seconds are the whole wait.
    const double until = platform::HostMonotonic() + board.waitSeconds;
    if (file.TryLockFor(board.waitSeconds) == platform::LockOutcome::InUse) {
      Complain(err, board.userFile, kInUse);
      return std::nullopt;
    }
    // A file system that keeps no locks leaves nothing to hold: the
    // command goes on, as the editor does there.
    if (access == platform::FileAccess::ReadOnly) return file;
    platform::LockFileAttempt taken =
        shared::TakeBoardLockFile(shared::BoardPaths(board.mainDir), "boardusers", boardLock,
                                  std::max(0.0, until - platform::HostMonotonic()));
    if (taken.outcome == platform::LockFileTake::HeldByOther) {
      Complain(err, board.userFile,
               std::string(kInUse) + " (" + LockFileName(board) + " names " + shared::HolderText(taken.holder) +
                   "; if that machine stopped without removing it, boardusers unlock --force removes it)");
      return std::nullopt;
    }
    if (taken.outcome == platform::LockFileTake::TookOver)
      Complain(err, LockFileName(board), shared::TookOverText(taken.holder));
    return file;
  } catch (const platform::RunTimeError& e) {
    Complain(err, board.userFile, "cannot open the user file: " + FaultText(e));
    return std::nullopt;
  }
}
}  // namespace

std::string FaultText(const platform::RunTimeError& e) {
  const auto* words = dynamic_cast<const platform::FileRefusal*>(&e);
  return (words ? std::string(words->what()) : shared::ERRHNDL(e.number())) + " (run-time error " +
         std::to_string(e.number()) + ")";
}

std::string BoardFile(std::string_view mainDir, std::string_view rel) {
  return HostSpelt(shared::JoinDosPath(mainDir, rel));
}

std::string IndexFile(const Board& board) { return BoardFile(board.mainDir, "MWORK\\USERS.IDX"); }

std::string LockFileName(const Board& board) { return BoardFile(board.mainDir, shared::kLockFile); }

std::optional<Board> FindBoard(const std::optional<std::string>& boardDir, std::ostream& err) {
  if (boardDir) return Board{BoardFile(*boardDir, shared::kUserFileInMain), *boardDir};
  try {
    // Lines are taken whole, as the editor takes them.
    auto lines = platform::ReadLines(kConfigFile, 2);
    if (lines.size() < 2 || lines[0].empty() || lines[1].empty()) {
      Complain(err, kConfigFile, "names no user file and main directory (lines 1 and 2); name the board with --board DIR");
      return std::nullopt;
    }
    return Board{HostSpelt(lines[0]), lines[1]};
  } catch (const platform::RunTimeError& e) {
    Complain(err, kConfigFile, shared::ERRHNDL(e.number()) + "; name the board with --board DIR");
    return std::nullopt;
  }
}

int WithUserFile(const Board& board, platform::FileAccess access, std::ostream& err,
                 const std::function<int(shared::UserFile&)>& work) {
  // Held for the whole command: the editor or the fixer writing under a
  // reader would leave it a mix of old and new records.
  platform::LockFile boardLock;
  std::optional<shared::UserFile> file = HoldUserFile(board, access, boardLock, err);
  if (!file) return kExitBoardFault;
  try {
    // A command that writes records its changes in the board's journal
    // first; one that only reads, or a board that may only be read, none.
    std::optional<shared::Journal> journal;
    std::optional<shared::JournalInUse> inUse;
    if (access == platform::FileAccess::ReadWrite && !file->readOnly()) {
      journal.emplace(shared::Journal::Open(shared::BoardFiles(shared::BoardPaths(board.mainDir), board.userFile),
                                            "boardusers", shared::ChangeKind::Set,
                                            [&err](const std::string& why) { err << "boardusers: " << why << "\n"; }));
      inUse.emplace(*journal);
    }
    return work(*file);
  } catch (const platform::RunTimeError& e) {
    Complain(err, board.userFile, shared::ERRHNDL(e.number()));
    return kExitBoardFault;
  }
}

void WarnOfTornLastRecord(const shared::UserFile& file, std::string_view fileName, std::ostream& err) {
  int64_t tail = file.Length() % shared::UserRecord::kSize;
  if (tail == 0) return;
  std::string have = "only " + std::to_string(tail) + " of its 256 bytes are in the file";
  int64_t count = file.Count();
  if (count * shared::UserRecord::kSize > file.Length())
    Complain(err, fileName, count, have + "; the rest are read as zeros");
  else
    Complain(err, fileName, count + 1, have + "; it is left out, as the board leaves it out");
}

}  // namespace boardusers
