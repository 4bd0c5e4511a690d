// undo: entries of the board's journal taken back, all of them or none.
#include <algorithm>
#include <ostream>

#include "admin/board.h"
#include "admin/command_line.h"
#include "admin/commands.h"
#include "admin/history_words.h"
#include "admin/journal_board.h"
#include "admin/messages.h"
#include "admin/user_choice.h"
#include "shared/journal_undo.h"
#include "shared/quoted_text.h"

namespace boardusers {

namespace {

// Takes journal entries back, chosen either by their ids or as the newest N, optionally of one
// user. The command line is checked in full before the user file is opened for writing; then the
// journal is read, the entries are gathered newest first, and they go to shared::UndoEntries in
// one call. A bad id, an unknown user or an empty choice ends the run before that call, so nothing
// has been written by then.
std::optional<uint64_t> EntryNumber(const std::string& text) {
  // Only digits pass, since std::stoull would also take a sign or leading blanks. At most 18
  // digits are let through, so the largest, 999999999999999999, fits 64 bits and the conversion
  // cannot throw.
  if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoull(text);
}

}  // namespace

int RunUndo(const Board& board, const Args& args, std::ostream& out, std::ostream& err) {
  auto options = ParseCommandOptions("undo", args, {"--last"}, err);
  if (!options) return kExitRefused;
  const bool last = options->values.count("--last") != 0;
  std::optional<uint64_t> lastCount;
  std::vector<uint64_t> ids;
  if (last) {
    lastCount = EntryNumber(options->Last("--last", ""));
    // With --last the one operand allowed is a user, not an entry id.
    if (!lastCount || *lastCount == 0 || options->operands.size() > 1) {
      ComplainOfUsage(err, "undo: --last takes a number of entries from 1, and at most one user");
      return kExitRefused;
    }
  } else {
    if (options->operands.empty()) {
      ComplainOfUsage(err, "undo: name the entries to take back by their ids, or --last N");
      return kExitRefused;
    }
    for (const std::string& text : options->operands) {
      auto id = EntryNumber(text);
      if (!id) {
        ComplainOfUsage(err, "undo: an entry is named by its id from history, not " + shared::QuotedWhereNeeded(text));
        return kExitRefused;
      }
      ids.push_back(*id);
    }
  }
  return WithUserFile(board, platform::FileAccess::ReadWrite, err, [&](shared::UserFile& users) {
    shared::Journal* journal = shared::ActiveJournal();
    if (!journal) {
      Complain(err, JournalFileName(board), "no journal can be written on this board; nothing is taken back");
      return kExitBoardFault;
    }
    auto read = ReadBoardJournal(board, err);
    if (!read) return kExitBoardFault;
    std::vector<shared::JournalEntry> chosen;
    if (last) {
      std::optional<int64_t> record;
      // A name that several records hold is refused here, as the count must run over the entries
      // of one record.
      if (!options->operands.empty()) {
        record = ChooseOneUser(users, board.userFile, options->operands[0], err);
        if (!record) return kExitRefused;
      }
      // Only entries that match count towards N: with entries of records 4, 9 and 4, --last 2 for
      // record 4 takes the third and the first. When fewer match, all of those are taken.
      for (auto it = read->entries.rbegin(); it != read->entries.rend() && chosen.size() < *lastCount; ++it)
        if (!record || it->record == *record) chosen.push_back(*it);
    } else {
      // The newest first, so that each finds the bytes it wrote.
      std::sort(ids.begin(), ids.end(), std::greater<>());
      // An id typed twice is taken once: 5 7 7 becomes 7, 5. std::unique drops only neighbours, so
      // it needs the sort before it.
      ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
      for (uint64_t id : ids) {
        auto it = std::find_if(read->entries.begin(), read->entries.end(),
                               [&](const shared::JournalEntry& e) { return e.id == id; });
        if (it == read->entries.end()) {
          Complain(err, JournalFileName(board), "no entry " + std::to_string(id) + "; nothing is taken back");
          return kExitRefused;
        }
        chosen.push_back(*it);
      }
    }
    // Reached only with --last, when the journal has no entries or none of that user; the other
    // way has at least one id, and an unknown one has already returned.
    if (chosen.empty()) {
      Complain(err, JournalFileName(board), "no entry to take back");
      return kExitRefused;
    }
    try {
      auto refused = shared::UndoEntries(*journal, chosen, static_cast<int16_t>(users.Count()));
      if (refused) {
        const std::string why = refused->change ? ChangedPlace(*refused->change, refused->offset) + " has changed since"
                                                : "none of it is in the files (taken back already, or never made)";
        Complain(err, JournalFileName(board),
                 "entry " + std::to_string(refused->id) + " cannot be taken back: " + why + "; nothing is taken back");
        return kExitBoardFault;
      }
    } catch (const platform::RunTimeError& e) {
      Complain(err, JournalFileName(board), "undo stopped: " + FaultText(e));
      return kExitBoardFault;
    }
    for (const shared::JournalEntry& e : chosen) out << "entry " << e.id << " taken back\n";
    return kExitOk;
  });
}

}  // namespace boardusers
