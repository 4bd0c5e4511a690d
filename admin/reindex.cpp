#include "admin/reindex.h"

#include <ostream>
#include <vector>

#include "admin/check.h"
#include "admin/command_line.h"
#include "admin/commands.h"
#include "admin/messages.h"
#include "admin/record_batches.h"
#include "platform/errors.h"
#include "platform/replace_file.h"
#include "shared/user_index.h"

namespace boardusers {

std::string IndexBytes(const shared::UserFile& users, int64_t count) {
  // A name's key costs more than reading its record: the keys are made on
  // the batch workers, each into its record's place, and sorted here into
  // the board's order.
  std::vector<shared::UserIndexEntry> entries(static_cast<size_t>(count));
  struct Nothing {};
  ForEachBatchOnWorkers<Nothing>(
      users, count, [](Nothing&) {},
      [&](RecordBatch<Nothing>& batch) {
        for (size_t k = 0; k < batch.recs.size(); ++k) {
          const int64_t n = batch.first + static_cast<int64_t>(k);
          entries[static_cast<size_t>(n - 1)] = {shared::NameKey(batch.recs[k]), static_cast<int16_t>(n)};
        }
      },
      [](const RecordBatch<Nothing>&) {});
  return shared::EncodeIndex(shared::SortedIndex(std::move(entries)));
}

int RunReindex(const Board& board, const Args& args, std::ostream& out, std::ostream& err) {
  if (!TakesNoArguments("reindex", args, err)) return kExitRefused;
  // The write lock: nobody may change a name while the index is rebuilt.
  return WithUserFile(board, platform::FileAccess::ReadWrite, err, [&](shared::UserFile& users) {
    const std::string indexPath = IndexFile(board);
    std::string_view writing = board.userFile;  // the file a fault is about
    try {
      // No index is written for a file the board would not take (a program,
      // a torn copy) or whose records it cannot number.
      if (ComplainOfFileFindings(users, board.userFile, "; the index is left as it is", false, err))
        return kExitBoardFault;
      const int64_t count = users.Count();
      std::string bytes = IndexBytes(users, count);
      writing = indexPath;
      platform::ReplaceFile(indexPath, bytes);
      out << indexPath << ": " << count << " entries written\n";
      return kExitOk;
    } catch (const platform::RunTimeError& e) {
      Complain(err, writing, "reindex stopped: " + FaultText(e.number()));
      return kExitBoardFault;
    }
  });
}

}  // namespace boardusers
