#pragma once
// The board's user file opened and locked for one command, with the same
// lock the editor and the fixer take: a command that only reads opens it
// for reading (a read lock beside other readers), one that writes opens it
// for writing (a write lock that nobody else may share).
#include <iosfwd>
#include <optional>

#include "admin/board.h"
#include "platform/record_file.h"
#include "shared/user_file.h"

namespace boardusers {

// The open, locked file; nothing when it is missing, cannot be opened or
// is in use, with the message (naming the file) written to err.
std::optional<shared::UserFile> HoldUserFile(const Board& board, platform::FileAccess access, std::ostream& err);

// One line on err naming the file: "boardusers: PATH: text".
void ReportFault(std::ostream& err, std::string_view path, std::string_view text);
// The message of a run-time error, as the board's programs word it.
std::string FaultText(int runTimeError);

}  // namespace boardusers
