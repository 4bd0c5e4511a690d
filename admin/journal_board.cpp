/*
 * Reads a board's journal through the shared reader and turns two outcomes, another board's
 * journal and a file that is no journal, into a message on err and an empty result. Any other
 * state goes back to the caller inside the JournalRead.
 */
#include "admin/journal_board.h"

#include "admin/messages.h"

namespace boardusers {

shared::BoardFiles FilesOf(const Board& board) {
  return shared::BoardFiles(shared::BoardPaths(board.mainDir), board.userFile);
}

std::string JournalFileName(const Board& board) { return BoardFile(board.mainDir, shared::kJournalFile); }

std::optional<shared::JournalRead> ReadBoardJournal(const Board& board, std::ostream& err) {
  shared::JournalRead read = shared::ReadJournal(FilesOf(board));
  using State = shared::JournalRead::State;
  if (read.state == State::OtherBoard) {
    Complain(err, JournalFileName(board), "the journal of another board (" + ShownPath(read.board) + ")");
    return std::nullopt;
  }
  if (read.state == State::NotAJournal) {
    Complain(err, JournalFileName(board), "no journal of changes");
    return std::nullopt;
  }
  return read;
}

}  // namespace boardusers
