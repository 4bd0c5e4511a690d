#pragma once
// Taking entries of the journal back: the old bytes go back where the
// files still hold the entry's new bytes. An entry whose bytes were changed
// since is refused, and then no entry of the command is taken back. Each
// undo is itself an entry of the journal, written before its change.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/journal.h"

namespace shared {

// Why an entry cannot be taken back: the file, and where its bytes differ
// from the entry's new bytes (the first such byte); offset is -1 for a
// file written whole, and for an entry nothing of which is in the files.
struct UndoRefusal {
  uint64_t id = 0;
  const FileChange* change = nullptr;
  int64_t offset = -1;
};

// Takes back entries in the order given (newest first, so that each finds
// the bytes it made), each judged on the files as the ones before it left
// them. userCount is the user file's record count, for an index brought in
// step with a name taken back. Throws RunTimeError for a failed write.
std::optional<UndoRefusal> UndoEntries(Journal& journal, const std::vector<JournalEntry>& entries, int16_t userCount);

}  // namespace shared
