// unlock: the board's lock file removed by hand, for one that a machine
// left when it stopped in the middle of a run (a crash, a lost share). A
// lock of this host whose program is gone goes without --force, as the
// next program would take it over anyway; one of another host only with
// --force, since nothing here can tell whether its program still runs
// there; one of a program that runs on this host never.
#include <ostream>

#include "admin/board.h"
#include "admin/commands.h"
#include "admin/messages.h"
#include "platform/errors.h"
#include "platform/lock_file.h"
#include "shared/board_lock.h"
#include "shared/quoted_text.h"

namespace boardusers {

int RunUnlock(const Board& board, const Args& args, std::ostream& out, std::ostream& err) {
  bool force = false;
  for (const std::string& arg : args) {
    if (arg != "--force") {
      ComplainOfUsage(err, "unlock: takes only --force, not " + shared::Quoted(arg));
      return kExitRefused;
    }
    force = true;
  }
  const std::string name = LockFileName(board);
  try {
    std::optional<platform::LockHolder> holder = platform::ReadLockFile(name);
    if (!holder) {
      out << name << ": no lock file; the board is not locked\n";
      return kExitOk;
    }
    const bool gone = platform::HolderIsGone(*holder);
    const bool here = holder->readable && holder->host == platform::ThisHost();
    if (here && !gone) {
      Complain(err, name,
               "held by " + shared::HolderText(*holder) + ", which still runs: end that program instead");
      return kExitBoardFault;
    }
    if (!gone && !force) {
      Complain(err, name,
               "held by " + shared::HolderText(*holder) +
                   "; if that program no longer runs there, boardusers unlock --force removes the lock file");
      return kExitBoardFault;
    }
    if (!gone)
      Complain(err, name,
               "warning: removing the lock of " + shared::HolderText(*holder) +
                   ": if that program still runs, it and the next program will write over each other's changes");
    if (!platform::RemoveLockFile(name, *holder)) {
      Complain(err, name, "changed while it was looked at; nothing removed: run unlock again to see who holds it");
      return kExitBoardFault;
    }
    out << name << ": removed the lock of " << shared::HolderText(*holder) << "\n";
    return kExitOk;
  } catch (const platform::RunTimeError& e) {
    Complain(err, name, "cannot remove the lock file: " + FaultText(e));
    return kExitBoardFault;
  }
}

}  // namespace boardusers
