/*
 * Opens and locks the user file before a command touches it, turning a missing file, a failed open
 * or a lock held elsewhere into one line on err and an empty result.
 */
#include "admin/held_user_file.h"

#include <ostream>

#include "admin/messages.h"
#include "platform/errors.h"
#include "shared/errhndl.h"
#include "shared/file_tests.h"

namespace boardusers {

namespace {
constexpr std::string_view kInUse =
    "the board is in use by another program (the editor, the fixer or boardusers); try again when it has finished";
}  // namespace

void ReportFault(std::ostream& err, std::string_view path, std::string_view text) { Complain(err, path, text); }

std::string FaultText(int runTimeError) {
  return shared::ERRHNDL(runTimeError) + " (run-time error " + std::to_string(runTimeError) + ")";
}

std::optional<shared::UserFile> HoldUserFile(const Board& board, platform::FileAccess access, std::ostream& err) {
  if (!shared::FileExists(board.userFile)) {
    ReportFault(err, board.userFile, shared::ERRHNDL(platform::kFileNotFound));
    return std::nullopt;
  }
  // TryLock is inside the try as well, so a RunTimeError it throws is also reported as "cannot
  // open"; other exceptions pass to the caller. Returning nullopt destroys the local file object,
  // so a refused command keeps no handle.
  try {
    shared::UserFile file(board.userFile, access);
    if (file.TryLock() == platform::LockOutcome::InUse) {
      ReportFault(err, board.userFile, kInUse);
      return std::nullopt;
    }
    // A file system that keeps no locks leaves nothing to hold: the
    // command goes on, as the editor does there.
    return file;
  } catch (const platform::RunTimeError& e) {
    ReportFault(err, board.userFile, "cannot open the user file: " + FaultText(e.number()));
    return std::nullopt;
  }
}

}  // namespace boardusers
