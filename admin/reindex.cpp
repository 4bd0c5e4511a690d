// reindex: USERS.IDX written anew from the user file, one entry per record
// under its name's key in the index's order, by the same whole-file replace
// as a rename's.
#include <ostream>

#include "admin/check.h"
#include "admin/command_line.h"
#include "admin/commands.h"
#include "admin/messages.h"
#include "platform/errors.h"
#include "shared/user_index.h"

namespace boardusers {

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
      std::string bytes = shared::EncodeIndex(shared::IndexOfUsers(users, count));
      writing = indexPath;
      shared::ReplaceIndexFile(indexPath, bytes);
      out << ShownPath(indexPath) << ": " << count << " entries written\n";
      return kExitOk;
    } catch (const platform::RunTimeError& e) {
      Complain(err, writing, "reindex stopped: " + FaultText(e));
      return kExitBoardFault;
    }
  });
}

}  // namespace boardusers
