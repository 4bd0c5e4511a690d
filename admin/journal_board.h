#pragma once
// The board's journal as boardusers' history and undo read it.
#include <iosfwd>
#include <optional>

#include "admin/board.h"
#include "shared/journal.h"

namespace boardusers {

shared::BoardFiles FilesOf(const Board& board);
// The journal's entries; nothing, after a message naming it, for a journal
// of another board or a file that is no journal. A board without one has
// no entries.
std::optional<shared::JournalRead> ReadBoardJournal(const Board& board, std::ostream& err);
std::string JournalFileName(const Board& board);

}  // namespace boardusers
